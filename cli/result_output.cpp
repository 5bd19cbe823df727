#include "result_output.h"

#include <cstdio>

#include "json_output.h"

namespace ecc200cli {

namespace {

void writeBytes(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

void reportFailure(const std::string& path, const FileResult& result) {
    switch (result.outcome) {
        case Outcome::decoded:
            return;
        case Outcome::notDecoded:
            std::fprintf(stderr, "ecc200: no symbol found in %s\n", path.c_str());
            return;
        case Outcome::unreadable:
            if (result.reported) return;  // the library's "can't open" is already there
            if (result.reason.rfind("cannot open", 0) == 0) {
                // The same words as the library's BMP reader.
                std::fprintf(stderr, "can't open %s\n", path.c_str());
            } else {
                std::fprintf(stderr, "ecc200: %s: %s\n", path.c_str(), result.reason.c_str());
            }
            return;
    }
}

}  // namespace

void writeResult(const std::string& path, const FileResult& result, const Options& options,
                 bool several) {
    if (options.json) {
        writeBytes(jsonResultLine(path, result));
    } else if (result.outcome == Outcome::decoded) {
        if (several) writeBytes(path + ": ");
        writeBytes(result.message);
        writeBytes("\n");
    }
    std::fflush(stdout);
    reportFailure(path, result);
    std::fflush(stderr);
}

}  // namespace ecc200cli
