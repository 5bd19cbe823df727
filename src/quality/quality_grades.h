// The grade tables: each measured value to its grade, 4 (A) ... 0 (F).
#pragma once

namespace ecc200 {

// Symbol contrast in percent: A from 70, B 55, C 40, D 20, F below.
int gradeSymbolContrast(double percent);
// Module modulation and reflectance margin (fractions of the symbol contrast):
// A from 0.50, B 0.40, C 0.30, D 0.20, F below.
int gradeModuleModulation(double modulation);
// Unused error correction (fraction): A from 0.62, B 0.50, C 0.37, D 0.25, F below.
int gradeUnusedErrorCorrection(double unused);
// Axial non-uniformity (fraction): A up to 0.06, B 0.08, C 0.10, D 0.12, F above.
int gradeAxialNonuniformity(double value);
// Grid non-uniformity in modules: A up to 0.38, B 0.50, C 0.63, D 0.75, F above.
int gradeGridNonuniformity(double modules);
// A fixed pattern segment by the share of its modules damaged at a grade
// level: none A, up to 9 % B, 13 % C, 17 % D, more F.
int gradeDamagedShare(double share);
// Cell contrast of the DPM method (fraction): A from 0.30, B 0.25, C 0.20, D 0.15, F below.
int gradeCellContrast(double contrast);
// Minimum reflectance of the DPM method, the light cells' mean in percent:
// A from 5 %, F below (no grades between).
int gradeMinimumReflectance(double percent);

// Letter of a grade ('A' ... 'F', '-' for one not graded).
char gradeLetter(int grade);

}  // namespace ecc200
