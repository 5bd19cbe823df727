// Command-line options of the reader, parsed apart from any decoding.
#pragma once

#include <string>
#include <vector>

namespace ecc200cli {

struct Options {
    int timeoutMs = 5000;
    bool useBmpReader = false;  // -T given: the library's own BMP reader
    int threshold = 0;          // > 0 fixed grey threshold, <= 0 adaptive
    bool json = false;          // one JSON object per line per file
    bool help = false;
    bool version = false;
    std::vector<std::string> files;  // in the order given
};

// false with a one-line reason in error when the arguments are not usable.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

const char* usageText();

}  // namespace ecc200cli
