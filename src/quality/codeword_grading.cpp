#include "quality/codeword_grading.h"

#include <algorithm>
#include <cmath>

#include "decode/symbol_size.h"
#include "quality/quality_grades.h"

namespace ecc200 {

namespace {

double unusedFor(int errors, int capacity) {
    if (capacity <= 0) return errors == 0 ? 1.0 : 0.0;
    return std::max(0.0, 1.0 - 2.0 * errors / capacity);
}

}  // namespace

double moduleModulation(double reflectance, const ModuleReflectances& m) {
    if (!(m.contrast > 0) || reflectance < 0) return 0.0;
    return 2.0 * std::fabs(reflectance - m.threshold) / m.contrast;
}

double moduleMargin(double reflectance, bool idealDark, const ModuleReflectances& m) {
    if (reflectance < 0) return 0.0;
    const bool readDark = reflectance < m.threshold;
    return readDark == idealDark ? moduleModulation(reflectance, m) : 0.0;
}

int gradeWithSpareCorrection(const std::vector<int>& unitGrades, int capacity) {
    int best = 0;
    for (int level = 4; level >= 1; --level) {
        int below = 0;
        for (int g : unitGrades) {
            if (g < level) ++below;
        }
        // Units below the level taken as errors, each costing two erasures.
        const int notional = gradeUnusedErrorCorrection(unusedFor(below, capacity));
        best = std::max(best, std::min(level, notional));
    }
    return best;
}

CodewordFigures gradeCodewords(const IdealSymbol& symbol, int sizeIdx, const uint8_t* codewords,
                               const ModuleReflectances& modules) {
    CodewordFigures out;
    const int count = symbolAttribute(attrDataWords, sizeIdx) + symbolAttribute(attrEccWords, sizeIdx);
    const int blocks = symbolAttribute(attrBlocks, sizeIdx);
    const int capacity = 2 * symbolAttribute(attrBlockMaxCorrectable, sizeIdx);
    if (count < 1 || blocks < 1 || modules.reflectance == nullptr) return out;
    const std::vector<double>& r = *modules.reflectance;

    std::vector<int> modulationGrade(static_cast<size_t>(count), 4);
    std::vector<int> marginGrade(static_cast<size_t>(count), 4);
    std::vector<uint8_t> read(static_cast<size_t>(count), 0);
    double modulationSum = 0.0;
    double marginSum = 0.0;
    int dataModules = 0;
    for (size_t i = 0; i < symbol.codewordBit.size(); ++i) {
        const int32_t bit = symbol.codewordBit[i];
        if (bit < 0) continue;
        const int k = bit / 8;
        const double mod = moduleModulation(r[i], modules);
        const double margin = moduleMargin(r[i], symbol.dark[i] != 0, modules);
        modulationGrade[k] = std::min(modulationGrade[k], gradeModuleModulation(mod));
        marginGrade[k] = std::min(marginGrade[k], gradeModuleModulation(margin));
        if (r[i] >= 0 && r[i] < modules.threshold) read[k] = static_cast<uint8_t>(read[k] | (0x80 >> (bit % 8)));
        modulationSum += mod;
        marginSum += margin;
        ++dataModules;
    }
    out.meanModulation = dataModules > 0 ? modulationSum / dataModules : 0.0;
    out.meanMargin = dataModules > 0 ? marginSum / dataModules : 0.0;

    // Codeword k belongs to block k mod blocks (data and checks interleaved alike).
    out.modulationGrade = 4;
    out.marginGrade = 4;
    out.unusedErrorCorrection = 1.0;
    for (int b = 0; b < blocks; ++b) {
        std::vector<int> mod;
        std::vector<int> margin;
        int errors = 0;
        for (int k = b; k < count; k += blocks) {
            mod.push_back(modulationGrade[k]);
            margin.push_back(marginGrade[k]);
            if (read[k] != codewords[k]) ++errors;
        }
        out.wrongCodewords += errors;
        if (2 * errors > capacity) out.correctable = false;
        out.modulationGrade = std::min(out.modulationGrade, gradeWithSpareCorrection(mod, capacity));
        out.marginGrade = std::min(out.marginGrade, gradeWithSpareCorrection(margin, capacity));
        out.unusedErrorCorrection = std::min(out.unusedErrorCorrection, unusedFor(errors, capacity));
    }
    out.unusedGrade = gradeUnusedErrorCorrection(out.unusedErrorCorrection);
    return out;
}

}  // namespace ecc200
