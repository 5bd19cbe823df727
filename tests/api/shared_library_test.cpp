// The shared library's dynamic symbol table holds exactly the functions that
// the public header declares (the five exports, and on this platform the
// bitmap helpers) and none of the internals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace {

std::set<std::string> dynamicSymbols(const std::string& library) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run nm";
        return names;
    }
    std::string listing;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) listing.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0) << "nm failed on " << library;
    // Each line: address, type letter, name.
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(name);
    }
    return names;
}

// Names of the functions that include/ecc200.h declares for export.
std::set<std::string> declaredExports() {
    std::ifstream header(ecc200::testing::sourcePath("include/ecc200.h"));
    std::stringstream text;
    text << header.rdbuf();
    const std::string source = text.str();
    std::set<std::string> names;
    const std::regex declaration(R"(ECC200_API\s+[A-Za-z_][A-Za-z0-9_\s\*]*?ECC200_CALL\s+([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(SharedLibrary, ExportsWhatThePublicHeaderDeclaresAndNothingElse) {
    // The build tree's library when the environment names none.
    const char* fromEnvironment = std::getenv("ECC200_SHARED");
    const std::string library = fromEnvironment != nullptr
                                    ? std::string(fromEnvironment)
                                    : std::string(ECC200_BINARY_DIR) + "/libecc200.so";
    const std::set<std::string> declared = declaredExports();
    for (const char* name : {"DataMatrixDecodeBitmap", "DataMatrixDecodeBitmapFile",
                             "DataMatrixDecodeImageFile", "GetFixedError", "LoadImageEx"})
        EXPECT_EQ(declared.count(name), 1u) << name << " is not declared for export";
    EXPECT_EQ(dynamicSymbols(library), declared);
}

}  // namespace
