// Paths the tests use: the source tree, the build tree and scratch files.
#pragma once

#include <string>

namespace ecc200::testing {

std::string sourcePath(const std::string& relative);
// A fresh path under the build tree for a test's own files.
std::string scratchPath(const std::string& name);

}  // namespace ecc200::testing
