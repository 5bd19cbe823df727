/*
 * Reports one finished file: the result goes to standard output, then any failure to standard
 * error. In JSON mode every outcome yields an object; in text mode only decoded symbols are
 * printed, one after another with optional file and position prefixes. Failure messages appear in
 * both modes.
 */
#include "result_output.h"

#include <cstdio>

#include "json_output.h"
#include "symbol_text.h"

namespace ecc200cli {

namespace {

// Writes by length, since a message may contain zero bytes that would end a C string early.
void writeBytes(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

void reportFailure(const std::string& path, const FileResult& result) {
    switch (result.outcome) {
        case Outcome::decoded:
            return;
        case Outcome::notDecoded:
            // "no symbol found in FILE", or why the search ended without one.
            std::fprintf(stderr, "ecc200: %s in %s\n",
                         result.reason.empty() ? "no symbol found" : result.reason.c_str(),
                         path.c_str());
            return;
        case Outcome::unreadable:
            if (result.reported) return;  // the library's "can't open" is already there
            // rfind with position 0 can match only at the start, which makes this a prefix test.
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
        for (const SymbolInfo& symbol : result.symbols) {
            if (several) writeBytes(path + ": ");
            if (options.position && symbol.positionKnown) writeBytes(positionText(symbol) + ": ");
            writeBytes(symbol.data);
            writeBytes("\n");
        }
    }
    // Flushed before the messages below so that the two streams keep their order when they share a
    // terminal.
    std::fflush(stdout);
    reportFailure(path, result);
    if (result.annotationFailed)
        std::fprintf(stderr, "ecc200: cannot write the annotated picture %s\n",
                     options.annotatePath.c_str());
    std::fflush(stderr);
}

}  // namespace ecc200cli
