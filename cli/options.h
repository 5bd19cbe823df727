// Command-line options of the reader, parsed apart from any decoding.
#pragma once

#include <string>
#include <vector>

namespace ecc200cli {

struct Options {
    int timeoutMs = 5000;
    bool useBmpReader = false;  // -T given: the library's own BMP reader
    int threshold = 0;          // > 0 fixed grey threshold, <= 0 adaptive
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

// false with a one-line reason in error when the arguments are not usable.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

const char* usageText();

}  // namespace ecc200cli
