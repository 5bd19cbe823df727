// The groups of checks in the Windows test program; each is one CTest test.
#pragma once

namespace ecc200::wintest {

void runDllExportChecks();
void runCaptureChecks();
void runPictureLoadChecks();
void runImageContextChecks();
void runReaderChecks();
void runTextConversionChecks();
void runThreadChecks();

}  // namespace ecc200::wintest
