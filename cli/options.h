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
    bool exact = false;         // the five exports' path (one symbol, plain bytes)
    bool bytes = false;         // the plain output writes the data bytes, not the text
    int maxSymbols = 1;         // symbols per file; 0 = all
    bool position = false;      // corners and size in the plain output
    std::string annotatePath;   // PNG with each symbol outlined; empty = none
    int threads = 0;            // threads for one picture; 0 = the machine's cores
    int effort = 0;             // ECC200_EFFORT_*; 0 = the library's default
    int quality = 0;            // ECC200_QUALITY_*; 0 = no print-quality figures
    bool help = false;
    bool version = false;
    std::vector<std::string> files;  // in the order given
};

// Parses the arguments as getopt_long would: short options bundled and
// with values attached ("-jn0", "-t500") or apart ("-t 500"), long ones
// with "--name=VALUE" or "--name VALUE", "--" ending the options, "-" a
// FILE. False with a one-line reason in error when the arguments are not
// usable.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The --help text (cli/help.txt, which the man page is also made from).
const char* usageText();

}  // namespace ecc200cli
