#include "options.h"

#include "ecc200.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace ecc200cli {

namespace {

#include "help_text.inc"

enum class OptionId {
    timeout, max, all, bytes, exact, threshold, position, annotate, threads, effort, quality, json,
    help, version
};

struct OptionEntry {
    char shortName;        // '\0' for a long option only
    const char* longName;
    bool takesValue;
    OptionId id;
    // A long option whose value may be left out; given, it is attached
    // ("--name=VALUE"), as getopt_long's optional arguments are.
    bool valueOptional = false;
};

constexpr OptionEntry kOptions[] = {
    {'t', "timeout", true, OptionId::timeout},
    {'n', "max", true, OptionId::max},
    {'\0', "all", false, OptionId::all},
    {'\0', "bytes", false, OptionId::bytes},
    {'\0', "exact", false, OptionId::exact},
    {'T', "threshold", true, OptionId::threshold},
    {'\0', "position", false, OptionId::position},
    {'\0', "annotate", true, OptionId::annotate},
    {'\0', "threads", true, OptionId::threads},
    {'\0', "effort", true, OptionId::effort},
    {'\0', "quality", false, OptionId::quality, true},
    {'j', "json", false, OptionId::json},
    {'h', "help", false, OptionId::help},
    {'\0', "version", false, OptionId::version},
};

const OptionEntry* findShort(char name) {
    for (const OptionEntry& option : kOptions)
        if (option.shortName != '\0' && option.shortName == name) return &option;
    return nullptr;
}

const OptionEntry* findLong(const std::string& name) {
    for (const OptionEntry& option : kOptions)
        if (name == option.longName) return &option;
    return nullptr;
}

// Accepts a whole decimal number that fits an int, and leaves value alone otherwise.
bool parseInt(const char* text, int& value) {
    if (text == nullptr || *text == '\0') return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // The end test rejects trailing characters, as in "12x", and text without digits. The range
    // test matters where long is wider than int.
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// An integer of at least minimum into out, or false with the reason in error.
bool takeInt(const char* value, const char* what, const char* rule, int minimum, int& out,
             std::string& error) {
    int parsed = 0;
    if (!parseInt(value, parsed) || parsed < minimum) {
        error = std::string("invalid ") + what + " '" + value + "' (" + rule + ")";
        return false;
    }
    out = parsed;
    return true;
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 5) return false;  // a name before ".png"
    std::string suffix = path.substr(path.size() - 4);
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".png";
}

// Applies one option with its value (null when it takes none).
bool apply(const OptionEntry& option, const char* value, Options& options, std::string& error) {
    switch (option.id) {
        case OptionId::timeout:
            return takeInt(value, "time limit", "milliseconds, 0 or more", 0, options.timeoutMs,
                           error);
        case OptionId::max:
            return takeInt(value, "symbol count", "0 or more; 0 = all", 0, options.maxSymbols,
                           error);
        case OptionId::threads:
            return takeInt(value, "thread count", "0 or more; 0 = the machine's cores", 0,
                           options.threads, error);
        case OptionId::threshold:
            options.useBmpReader = true;
            options.exact = true;
            return takeInt(value, "threshold", "a whole number", INT_MIN, options.threshold,
                           error);
        case OptionId::all: options.maxSymbols = 0; return true;
        case OptionId::bytes: options.bytes = true; return true;
        case OptionId::exact: options.exact = true; return true;
        case OptionId::position: options.position = true; return true;
        case OptionId::json: options.json = true; return true;
        case OptionId::help: options.help = true; return true;
        case OptionId::version: options.version = true; return true;
        case OptionId::effort:
            if (std::strcmp(value, "fast") == 0) options.effort = ECC200_EFFORT_FAST;
            else if (std::strcmp(value, "balanced") == 0) options.effort = ECC200_EFFORT_BALANCED;
            else if (std::strcmp(value, "thorough") == 0) options.effort = ECC200_EFFORT_THOROUGH;
            else {
                error = std::string("unknown effort '") + value + "' (fast, balanced or thorough)";
                return false;
            }
            return true;
        case OptionId::quality:
            if (value == nullptr || std::strcmp(value, "iso15415") == 0) options.quality = ECC200_QUALITY_ISO15415;
            else if (std::strcmp(value, "dpm") == 0) options.quality = ECC200_QUALITY_DPM;
            else {
                error = std::string("unknown quality method '") + value + "' (iso15415 or dpm)";
                return false;
            }
            return true;
        case OptionId::annotate:
            // The library writes PNG only; any other name is refused before a file is read.
            if (!endsWithPng(value)) {
                error = std::string("--annotate '") + value +
                        "': the annotated picture is a PNG file, its name must end in .png";
                return false;
            }
            options.annotatePath = value;
            return true;
    }
    return false;
}

// "--name" or "--name=VALUE" at argv[i]; a value may also be the next argument.
bool takeLong(int argc, const char* const* argv, int& i, Options& options, std::string& error) {
    const std::string arg = argv[i] + 2;
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionEntry* option = findLong(name);
    if (option == nullptr) {
        error = "unknown option '--" + name + "'";
        return false;
    }
    const char* value = nullptr;
    if (equals != std::string::npos) {
        if (!option->takesValue && !option->valueOptional) {
            error = "option '--" + name + "' takes no value";
            return false;
        }
        value = argv[i] + 2 + equals + 1;
    } else if (option->takesValue) {
        if (i + 1 >= argc) {
            error = "option '--" + name + "' needs a value";
            return false;
        }
        value = argv[++i];
    }
    return apply(*option, value, options, error);
}

// A cluster of short options at argv[i] ("-j", "-jn0", "-t500", "-t 500").
bool takeShort(int argc, const char* const* argv, int& i, Options& options, std::string& error) {
    const char* cluster = argv[i];
    for (const char* c = cluster + 1; *c != '\0'; ++c) {
        const OptionEntry* option = findShort(*c);
        if (option == nullptr) {
            error = std::string("unknown option '-") + *c + "'";
            return false;
        }
        if (!option->takesValue) {
            if (!apply(*option, nullptr, options, error)) return false;
            continue;
        }
        // The rest of the cluster is the value, or else the next argument.
        const char* value = c + 1;
        if (*value == '\0') {
            if (i + 1 >= argc) {
                error = std::string("option '-") + *c + "' needs a value";
                return false;
            }
            value = argv[++i];
        }
        return apply(*option, value, options, error);
    }
    return true;
}

// Combinations that cannot be served, told once every option is known.
bool checkCombinations(const Options& options, std::string& error) {
    if (options.files.empty()) {
        error = "no FILE given";
        return false;
    }
    const bool several = options.files.size() > 1;
    if (!options.annotatePath.empty() && several) {
        error = "--annotate takes one FILE";
        return false;
    }
    if (options.bytes && several) {
        error = "--bytes takes one FILE (with several, --json gives each message's bytes in hex)";
        return false;
    }
    if (options.bytes && options.json) {
        error = "--bytes is for the plain output; --json gives the bytes in hex";
        return false;
    }
    if (options.useBmpReader && (options.position || !options.annotatePath.empty())) {
        // The exports tell no position.
        error = "--position and --annotate need the picture decoder, not -T";
        return false;
    }
    if (options.useBmpReader && options.quality != 0) {
        error = "--quality needs the picture decoder, not -T";
        return false;
    }
    return true;
}

}  // namespace

const char* usageText() { return kHelpText; }

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            options.files.emplace_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (arg[1] == '-') {
            if (!takeLong(argc, argv, i, options, error)) return false;
        } else if (!takeShort(argc, argv, i, options, error)) {
            return false;
        }
    }
    if (options.help || options.version) return true;
    return checkCombinations(options, error);
}

}  // namespace ecc200cli
