// The shared library's dynamic symbol table holds exactly the functions that
// the public header declares (the five exports, and on this platform the
// bitmap helpers) and none of the internals.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Names of the functions that include/ecc200.h declares for export: the
// identifier after ECC200_CALL in every declaration that starts with
// ECC200_API (the macro definitions themselves have no ECC200_CALL).
std::set<std::string> declaredExports() {
    std::ifstream header(ecc200::testing::sourcePath("include/ecc200.h"));
    std::stringstream text;
    text << header.rdbuf();
    const std::string source = text.str();
    std::set<std::string> names;
    const std::string api = "ECC200_API ";
    const std::string call = "ECC200_CALL ";
    for (size_t at = source.find(api); at != std::string::npos; at = source.find(api, at + 1)) {
        const size_t end = source.find_first_of(";{", at);
        const size_t c = source.find(call, at);
        if (c == std::string::npos || c > end) continue;
        size_t first = c + call.size();
        size_t last = first;
        while (last < source.size() && (std::isalnum(static_cast<unsigned char>(source[last])) ||
                                        source[last] == '_'))
            ++last;
        if (last > first && source[last] == '(') names.insert(source.substr(first, last - first));
    }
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
