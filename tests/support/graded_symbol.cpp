#include "support/graded_symbol.h"

#include "decode/module_placement.h"
#include "decode/symbol_size.h"
#include "support/symbol_codewords.h"
#include "support/zint_mapping.h"

namespace ecc200::testing {

const char* const kParameterNames[8] = {"decode", "contrast", "modulation", "margin",
                                        "fixed pattern", "axial", "grid", "unused EC"};

GradedSymbolInput GradedRendering::input() const {
    GradedSymbolInput in;
    in.picture = image.get();
    for (int k = 0; k < 4; ++k) in.corners[k] = rendered.corners[k];
    in.sizeIdx = sizeIdx;
    in.codewords = codewords.data();
    in.codewordCount = static_cast<int32_t>(codewords.size());
    return in;
}

bool codewordsOfMatrix(const ModuleMatrix& matrix, int& sizeIdx, std::vector<uint8_t>& codewords) {
    sizeIdx = sizeIndexOf(matrix.rows, matrix.cols);
    if (sizeIdx < 0) return false;
    std::vector<uint8_t> modules;
    if (!mappingMatrixOf(matrix, sizeIdx, modules)) return false;
    const int count = symbolAttribute(attrDataWords, sizeIdx) + symbolAttribute(attrEccWords, sizeIdx);
    codewords.assign(static_cast<size_t>(count), 0);
    return readCodewords(modules.data(), codewords.data(), sizeIdx, kModuleOnBits) == count;
}

bool renderForGrading(const ModuleMatrix& matrix, const RenderOptions& options, GradedRendering& out) {
    out.matrix = matrix;
    if (!codewordsOfMatrix(out.matrix, out.sizeIdx, out.codewords)) return false;
    out.rendered = renderSymbol(out.matrix, options);
    out.image.reset(out.rendered.image);
    out.rendered.image = nullptr;
    return out.image != nullptr;
}

bool renderZintForGrading(const std::string& data, const std::vector<std::string>& extraArgs,
                          const RenderOptions& options, GradedRendering& out) {
    ModuleMatrix matrix;
    if (!zintEncode(data, extraArgs, matrix)) return false;
    return renderForGrading(matrix, options, out);
}

void stretchAlongRow(RenderOptions& options, int cols, double factor) {
    // Before rotation the solid row runs along x: the two corners at the far
    // end of the solid row move out by the extra length.
    const double extra = (factor - 1.0) * cols * options.moduleSize;
    options.cornerOffsets[kBottomRight].x += extra;
    options.cornerOffsets[kTopRight].x += extra;
}

std::vector<ModuleCell> codewordErrorCells(int sizeIdx, int count, int first, int step) {
    const std::vector<int> map = codewordModuleMap(sizeIdx);
    const int regionRows = symbolAttribute(attrRegionRows, sizeIdx);
    const int regionCols = symbolAttribute(attrRegionCols, sizeIdx);
    const int mappingCols = symbolAttribute(attrMappingCols, sizeIdx);
    std::vector<ModuleCell> cells;
    for (int i = 0; i < count; ++i) {
        const int bit = (first + step * i) * 8 + 3;
        if (bit >= static_cast<int>(map.size())) break;
        const int mr = map[bit] / mappingCols;
        const int mc = map[bit] % mappingCols;
        // Each region adds its two border lines around its data modules.
        cells.push_back(ModuleCell{(mr / regionRows) * (regionRows + 2) + 1 + mr % regionRows,
                                   (mc / regionCols) * (regionCols + 2) + 1 + mc % regionCols});
    }
    return cells;
}

std::vector<int> parameterGrades(const SymbolQuality& q) {
    return {q.decode.grade,           q.symbolContrast.grade,    q.modulation.grade,
            q.reflectanceMargin.grade, q.fixedPatternDamage.grade, q.axialNonuniformity.grade,
            q.gridNonuniformity.grade, q.unusedErrorCorrection.grade};
}

}  // namespace ecc200::testing
