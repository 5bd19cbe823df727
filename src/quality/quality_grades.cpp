#include "quality/quality_grades.h"

namespace ecc200 {

namespace {

// Grade of a value where more is better: the number of thresholds reached,
// A at the first of four (best first).
int gradeFromAbove(double value, double a, double b, double c, double d) {
    if (!(value == value)) return 0;  // not a number
    if (value >= a) return 4;
    if (value >= b) return 3;
    if (value >= c) return 2;
    if (value >= d) return 1;
    return 0;
}

// Grade of a value where less is better.
int gradeFromBelow(double value, double a, double b, double c, double d) {
    if (!(value == value)) return 0;
    if (value <= a) return 4;
    if (value <= b) return 3;
    if (value <= c) return 2;
    if (value <= d) return 1;
    return 0;
}

}  // namespace

int gradeSymbolContrast(double percent) { return gradeFromAbove(percent, 70.0, 55.0, 40.0, 20.0); }

int gradeModuleModulation(double modulation) {
    return gradeFromAbove(modulation, 0.50, 0.40, 0.30, 0.20);
}

int gradeUnusedErrorCorrection(double unused) {
    return gradeFromAbove(unused, 0.62, 0.50, 0.37, 0.25);
}

int gradeAxialNonuniformity(double value) { return gradeFromBelow(value, 0.06, 0.08, 0.10, 0.12); }

int gradeGridNonuniformity(double modules) {
    return gradeFromBelow(modules, 0.38, 0.50, 0.63, 0.75);
}

int gradeDamagedShare(double share) {
    if (!(share == share)) return 0;
    if (share <= 0.0) return 4;
    return gradeFromBelow(share, 0.0, 0.09, 0.13, 0.17);
}

int gradeCellContrast(double contrast) { return gradeFromAbove(contrast, 0.30, 0.25, 0.20, 0.15); }

int gradeMinimumReflectance(double percent) { return percent >= 5.0 ? 4 : 0; }

char gradeLetter(int grade) {
    switch (grade) {
        case 4: return 'A';
        case 3: return 'B';
        case 2: return 'C';
        case 1: return 'D';
        case 0: return 'F';
        default: return '-';
    }
}

}  // namespace ecc200
