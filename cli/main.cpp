// Command-line reader: decodes a picture file and prints its message.
#include <cstdio>
#include <string>

#include "binary_output.h"
#include "decode_file.h"
#include "options.h"

#ifndef ECC200_VERSION
#define ECC200_VERSION "0.1.0"
#endif

namespace {

constexpr int kExitDecoded = 0;
constexpr int kExitNotDecoded = 1;
constexpr int kExitUsageOrUnreadable = 2;

int run(int argc, const char* const* argv) {
    ecc200cli::Options options;
    std::string error;
    if (!ecc200cli::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "ecc200: %s\n%s", error.c_str(), ecc200cli::usageText());
        return kExitUsageOrUnreadable;
    }
    if (options.help) {
        std::fputs(ecc200cli::usageText(), stdout);
        return kExitDecoded;
    }
    if (options.version) {
        std::puts("ecc200 " ECC200_VERSION);
        return kExitDecoded;
    }

    const std::string& path = options.files.front();
    const ecc200cli::FileResult result = ecc200cli::decodeFile(path, options);
    switch (result.outcome) {
        case ecc200cli::Outcome::decoded:
            ecc200cli::setBinaryStdout();
            std::fwrite(result.message.data(), 1, result.message.size(), stdout);
            std::fputc('\n', stdout);
            if (std::fflush(stdout) != 0) {
                std::fprintf(stderr, "ecc200: cannot write the message\n");
                return kExitNotDecoded;
            }
            return kExitDecoded;
        case ecc200cli::Outcome::notDecoded:
            std::fprintf(stderr, "ecc200: no symbol found in %s\n", path.c_str());
            return kExitNotDecoded;
        case ecc200cli::Outcome::unreadable:
            if (!result.reported) std::fprintf(stderr, "can't open %s\n", path.c_str());
            return kExitUsageOrUnreadable;
    }
    return kExitNotDecoded;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
