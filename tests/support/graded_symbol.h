// Test helpers for the print-quality grading: a zint symbol rendered with
// known geometry and damage, with what gradeSymbol needs of it (the corners
// where the renderer put them, the size and the codewords read from the
// undamaged zint matrix).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quality/symbol_quality.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200::testing {

struct GradedRendering {
    ModuleMatrix matrix;
    RenderedSymbol rendered;  // geometry; the picture is owned by image
    OwnedImage image;
    int sizeIdx = -1;
    std::vector<uint8_t> codewords;  // data then error correction, as placed by zint

    GradedSymbolInput input() const;
};

// The codewords of an undamaged zint matrix (read by placement from its
// mapping matrix) and its size index; false when it is no ECC 200 symbol.
bool codewordsOfMatrix(const ModuleMatrix& matrix, int& sizeIdx, std::vector<uint8_t>& codewords);

// Renders matrix with options; false when the rendering or the codewords fail.
bool renderForGrading(const ModuleMatrix& matrix, const RenderOptions& options, GradedRendering& out);

// The same for zint's symbol of data with extraArgs (e.g. {"--vers=7"}).
bool renderZintForGrading(const std::string& data, const std::vector<std::string>& extraArgs,
                          const RenderOptions& options, GradedRendering& out);

// Corner offsets that stretch the symbol along its solid row by factor
// (module size moduleSize, cols columns), the finder corner fixed.
void stretchAlongRow(RenderOptions& options, int cols, double factor);

// Symbol cells that make count codeword errors: one module (bit 3) of each
// of the codewords first, first + step, ... of the size, found through the
// placement's module map.
std::vector<ModuleCell> codewordErrorCells(int sizeIdx, int count, int first = 1, int step = 3);

// The grades of every graded parameter in a fixed order, for tables:
// decode, contrast, modulation, margin, fixed pattern, axial, grid, unused EC.
std::vector<int> parameterGrades(const SymbolQuality& q);
extern const char* const kParameterNames[8];

}  // namespace ecc200::testing
