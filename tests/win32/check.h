// A minimal checker for the Windows test program: every check prints one line,
// and the run ends with "N passed, M failed".
#pragma once

#include <string>

namespace ecc200::wintest {

// Records one check and prints "ok   what" or "FAIL what".
bool check(bool ok, const std::string& what);

// Prints "skip what: why" for a check that does not apply to this build; it
// counts neither as passed nor as failed.
void skip(const std::string& what, const std::string& why);

// Prints the closing count line; returns the process exit code (0 when no check failed).
int finishChecks();

}  // namespace ecc200::wintest
