#include "options.h"

#include "ecc200.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace ecc200cli {

namespace {

bool parseInt(const char* text, int& value) {
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Matches "-s VALUE", "--long VALUE" and "--long=VALUE"; advances i past the
// value. Returns 0 when arg is not this option, 1 when it took a value, -1
// when the value is missing.
int takeValue(int argc, const char* const* argv, int& i, const char* shortName,
              const char* longName, const char*& value) {
    const char* arg = argv[i];
    const size_t longLen = std::strlen(longName);
    if (std::strcmp(arg, shortName) == 0 || std::strcmp(arg, longName) == 0) {
        if (i + 1 >= argc) return -1;
        value = argv[++i];
        return 1;
    }
    if (std::strncmp(arg, longName, longLen) == 0 && arg[longLen] == '=') {
        value = arg + longLen + 1;
        return 1;
    }
    return 0;
}

// An integer option of at least minimum: 0 when arg is not this option, 1
// when its value went to out, -1 with the reason in error.
int takeIntOption(int argc, const char* const* argv, int& i, const char* shortName,
                  const char* longName, const char* what, int minimum, int& out,
                  std::string& error) {
    const char* arg = argv[i];
    const char* value = nullptr;
    const int taken = takeValue(argc, argv, i, shortName, longName, value);
    if (taken == 0) return 0;
    if (taken < 0) {
        error = std::string("option ") + arg + " needs a value";
        return -1;
    }
    int parsed = 0;
    if (!parseInt(value, parsed) || parsed < minimum) {
        error = std::string("invalid ") + what + " '" + value + "'";
        return -1;
    }
    out = parsed;
    return 1;
}

}  // namespace

const char* usageText() {
    return "usage: ecc200 [options] FILE...\n"
           "Reads the Data Matrix symbol in each picture FILE and prints its message.\n"
           "  -t, --timeout MS     time limit per file in milliseconds (default 5000)\n"
           "  -n, --max N          at most N symbols per file (default 1; 0 = all)\n"
           "      --all            every symbol in each file\n"
           "      --exact          the exact search only: one symbol, plain data bytes\n"
           "  -T, --threshold N    read FILE with the library's own BMP reader (24-bit\n"
           "                       BMP only), fixed threshold N > 0, adaptive when N <= 0;\n"
           "                       implies --exact\n"
           "      --position       each symbol's size and corners before its message\n"
           "      --annotate OUT   write OUT.png: the picture with each symbol outlined\n"
           "                       and numbered (one FILE only)\n"
           "      --threads N      threads for one picture (default: the machine's cores)\n"
           "      --effort LEVEL   fast, balanced (default) or thorough: thorough starts\n"
           "                       with the exhaustive search, so it reads whatever\n"
           "                       --exact reads; the others first search a share of\n"
           "                       the pixels and are far quicker where nothing reads\n"
           "  -j, --json           one JSON object per line per file\n"
           "  -h, --help           show this text\n"
           "      --version        show the version\n"
           "FILE may be - for standard input.\n"
           "One FILE: the message bytes, then a newline. Several: 'FILE: message' lines.\n"
           "Exit status: 0 every file decoded, 1 some file not decoded, 2 usage error\n"
           "or a file that cannot be read.\n";
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            options.files.emplace_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            options.help = true;
            continue;
        }
        if (std::strcmp(arg, "-j") == 0 || std::strcmp(arg, "--json") == 0) {
            options.json = true;
            continue;
        }
        if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
            continue;
        }
        if (std::strcmp(arg, "--exact") == 0) {
            options.exact = true;
            continue;
        }
        if (std::strcmp(arg, "--all") == 0) {
            options.maxSymbols = 0;
            continue;
        }
        if (std::strcmp(arg, "--position") == 0) {
            options.position = true;
            continue;
        }
        const char* value = nullptr;
        int taken = takeIntOption(argc, argv, i, "-t", "--timeout", "time limit", INT_MIN,
                                  options.timeoutMs, error);
        if (taken < 0) return false;
        if (taken > 0) continue;
        taken = takeIntOption(argc, argv, i, "-T", "--threshold", "threshold", INT_MIN,
                              options.threshold, error);
        if (taken < 0) return false;
        if (taken > 0) {
            options.useBmpReader = true;
            options.exact = true;
            continue;
        }
        taken = takeIntOption(argc, argv, i, "-n", "--max", "symbol count", 0, options.maxSymbols,
                              error);
        if (taken < 0) return false;
        if (taken > 0) continue;
        taken = takeIntOption(argc, argv, i, "--threads", "--threads", "thread count", 0,
                              options.threads, error);
        if (taken < 0) return false;
        if (taken > 0) continue;
        taken = takeValue(argc, argv, i, "--effort", "--effort", value);
        if (taken != 0) {
            if (taken < 0) {
                error = std::string("option ") + arg + " needs a value";
                return false;
            }
            if (std::strcmp(value, "fast") == 0) options.effort = ECC200_EFFORT_FAST;
            else if (std::strcmp(value, "balanced") == 0) options.effort = ECC200_EFFORT_BALANCED;
            else if (std::strcmp(value, "thorough") == 0) options.effort = ECC200_EFFORT_THOROUGH;
            else {
                error = std::string("unknown effort '") + value + "' (fast, balanced or thorough)";
                return false;
            }
            continue;
        }
        taken = takeValue(argc, argv, i, "--annotate", "--annotate", value);
        if (taken != 0) {
            if (taken < 0 || *value == '\0') {
                error = std::string("option ") + arg + " needs a value";
                return false;
            }
            options.annotatePath = value;
            continue;
        }
        error = std::string("unknown option '") + arg + "'";
        return false;
    }
    if (options.help || options.version) return true;
    if (options.files.empty()) {
        error = "no FILE given";
        return false;
    }
    if (!options.annotatePath.empty() && options.files.size() != 1) {
        error = "--annotate takes one FILE";
        return false;
    }
    if (options.useBmpReader && (options.position || !options.annotatePath.empty())) {
        // The exports tell no position.
        error = "--position and --annotate need the picture decoder, not -T";
        return false;
    }
    return true;
}

}  // namespace ecc200cli
