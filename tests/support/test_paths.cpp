/*
 * Joins names onto roots fixed at build time; the scratch variant first creates its directory,
 * keeping one that already exists.
 */
#include "support/test_paths.h"

#include <sys/stat.h>

namespace ecc200::testing {

std::string sourcePath(const std::string& relative) {
    return std::string(ECC200_SOURCE_DIR) + "/" + relative;
}

std::string scratchPath(const std::string& name) {
    const std::string dir = std::string(ECC200_BINARY_DIR) + "/test-scratch";
    mkdir(dir.c_str(), 0755);
    return dir + "/" + name;
}

}  // namespace ecc200::testing
