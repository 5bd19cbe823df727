// The figures graded codeword by codeword: modulation and reflectance margin
// (each combined with the error correction the symbol has to spare), and the
// unused error correction of the codewords as read at the measured centres.
#pragma once

#include <cstdint>
#include <vector>

#include "quality/ideal_symbol.h"

namespace ecc200 {

// The reflectance of every module at its measured centre (percent, row by
// row as in the ideal symbol), the threshold between dark and light and the
// contrast the modulation is a share of.
struct ModuleReflectances {
    const std::vector<double>* reflectance = nullptr;
    double threshold = 0.0;
    double contrast = 0.0;
};

// A module's modulation: twice its distance from the threshold as a share of the contrast.
double moduleModulation(double reflectance, const ModuleReflectances& m);
// Its margin: the modulation when the module is on the side of the threshold
// its ideal colour says, else 0 (a wrong module).
double moduleMargin(double reflectance, bool idealDark, const ModuleReflectances& m);

struct CodewordFigures {
    double meanModulation = 0.0;   // over the data modules
    int modulationGrade = 0;
    double meanMargin = 0.0;
    int marginGrade = 0;
    double unusedErrorCorrection = 0.0;  // the lowest of the blocks
    int unusedGrade = 0;
    int wrongCodewords = 0;  // codewords read otherwise than the decoder corrected them
    bool correctable = true;  // every block's wrong codewords within what it corrects
};

// Grades the codewords of the size (corrected codewords given, data then
// error correction) from the module reflectances.
CodewordFigures gradeCodewords(const IdealSymbol& symbol, int sizeIdx, const uint8_t* codewords,
                               const ModuleReflectances& modules);

// The grade of a group of units each with its own grade, combined with the
// spare error correction: at each grade level the units below it count as
// errors; the group gets the better of the level and the grade of the
// error correction left, and the best over the levels. capacity is the
// group's error correction in erasures (twice the errors it can correct).
int gradeWithSpareCorrection(const std::vector<int>& unitGrades, int capacity);

}  // namespace ecc200
