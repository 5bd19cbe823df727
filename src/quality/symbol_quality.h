// Print-quality figures of one decoded symbol, measured on the picture as
// given: the parameters and grades of ISO/IEC 15415 for two-dimensional
// matrix symbols (and, as a second method, the lighting-independent figures
// of ISO/IEC TR 29158 for direct part marks). The grading stands on the
// decoded symbol alone (its corners, its size and its corrected codewords),
// not on how the reader found it.
//
// The picture's grey levels stand in for reflectance: without calibrated
// lighting and optics the figures are an estimate, not a certified
// verification.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/vec2.h"
#include "image/pixel_image.h"

namespace ecc200 {

enum class QualityMethod {
    iso15415,  // ISO/IEC 15415: symbol contrast, modulation, reflectance margin, ...
    dpm29158,  // ISO/IEC TR 29158: cell contrast, cell modulation, minimum reflectance
};

// What the grading needs of a decoded symbol.
struct GradedSymbolInput {
    const PixelImage* picture = nullptr;  // the picture the caller gave, unchanged
    // In the picture's locator coordinates (y upward), as the reader's
    // outlines give them: the finder corner, the far end of the solid row,
    // the timing corner, the far end of the solid column.
    Vec2 corners[4];
    int32_t sizeIdx = -1;  // index into the size table
    bool mirrored = false;
    // The corrected data and error-correction codewords in symbol order
    // (what the decoder's message holds in `code`).
    const uint8_t* codewords = nullptr;
    int32_t codewordCount = 0;
};

// One parameter's measured value and grade.
struct QualityParameter {
    double value = 0.0;
    int grade = -1;  // 4 (A) ... 0 (F); -1: reported, not graded
};

// One segment of the fixed pattern (a stretch of the solid L, of the
// timing pattern or of the quiet zone next to them) as it was graded.
struct FixedPatternSegment {
    std::string name;          // "L1", "L2", "QZL1", "QZL2", "clock track", ...
    int32_t modules = 0;       // modules in the segment
    int32_t damagedModules = 0;
    int grade = -1;
    Vec2 from;                 // the segment's ends, picture locator coordinates
    Vec2 to;
};

// A module worth showing a person: where the print fails most.
struct QualityModuleMark {
    enum class Kind { wrongModule, lowModulation, fixedPatternDamage };
    Kind kind = Kind::wrongModule;
    int32_t row = 0;  // module row from the top of the symbol, column from the left
    int32_t col = 0;
    Vec2 centre;      // picture locator coordinates
};

struct SymbolQuality {
    // False when the figures cannot be measured reliably (modules of under
    // 3 pixels, a symbol that leaves the picture, ...); reason says why and
    // no grade is given.
    bool measured = false;
    std::string reason;
    // What the figures cannot claim, set with every measured result: the
    // grey levels of an uncalibrated picture stand in for reflectance.
    std::string limitation;
    QualityMethod method = QualityMethod::iso15415;

    double moduleSize = 0.0;        // pixels per module, the mean of both axes
    double apertureDiameter = 0.0;  // pixels, the synthetic aperture used
    double reflectanceMax = 0.0;    // percent (grey 255 = 100 %)
    double reflectanceMin = 0.0;
    double globalThreshold = 0.0;

    QualityParameter decode;
    QualityParameter symbolContrast;       // percent; cell contrast for the DPM method
    QualityParameter modulation;           // cell modulation for the DPM method
    QualityParameter reflectanceMargin;
    QualityParameter fixedPatternDamage;
    QualityParameter axialNonuniformity;
    QualityParameter gridNonuniformity;    // modules
    QualityParameter unusedErrorCorrection;
    QualityParameter minimumReflectance;   // the DPM method only
    QualityParameter printGrowthHorizontal;  // modules; not graded
    QualityParameter printGrowthVertical;

    int overallGrade = -1;          // the lowest grade of the graded parameters
    std::string overallParameter;   // the parameter that set it ("modulation", ...)

    std::vector<FixedPatternSegment> segments;
    std::vector<QualityModuleMark> marks;  // the costliest modules first
};

// The figures of the symbol in input by method. Never throws on a bad input:
// it answers measured = false with the reason.
SymbolQuality gradeSymbol(const GradedSymbolInput& input, QualityMethod method);

}  // namespace ecc200
