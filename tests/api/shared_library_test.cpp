// The shared library's dynamic symbol table holds the five exports, the
// bitmap helpers of this platform, and no internals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(SharedLibrary, ExportsThePublicFunctionsOnly) {
    // The build tree's library when the environment names none.
    const char* fromEnvironment = std::getenv("ECC200_SHARED");
    const std::string library = fromEnvironment != nullptr
                                    ? std::string(fromEnvironment)
                                    : std::string(ECC200_BINARY_DIR) + "/libecc200.so";
    const std::string command = std::string("nm -D --defined-only '") + library + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) listing.append(chunk, n);
    ASSERT_EQ(pclose(pipe), 0) << "nm failed on " << library;

    // Each line: address, type letter, name.
    std::set<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        names.insert(name);
    }
    const std::set<std::string> expected = {"DataMatrixDecodeBitmap", "DataMatrixDecodeBitmapFile",
                                            "DataMatrixDecodeImageFile", "GetFixedError",
                                            "LoadImageEx",
                                            // Outside Windows: make, describe and delete a bitmap.
                                            "DataMatrixCreateBitmap", "DataMatrixDeleteBitmap",
                                            "DataMatrixGetBitmapInfo"};
    EXPECT_EQ(names, expected) << listing;
}

}  // namespace
