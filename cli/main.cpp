// Command-line reader: decodes the symbols in each picture file and prints
// their messages, as text or as JSON lines, then the Structured Append
// sequences the files hold together.
#include <cstdio>
#include <string>
#include <vector>

#include "ecc200.h"

#include "decode_file.h"
#include "options.h"
#include "progress.h"
#include "result_output.h"
#include "stdin_spool.h"
#include "stream_control.h"
#include "structured_append.h"

#ifndef ECC200_VERSION
// Used when the build defines no version. It must be a string literal, because run joins it to
// "ecc200 " at compile time.
#define ECC200_VERSION "0.2.0"
#endif

namespace {

// The values rise with severity; run relies on this when it keeps the largest one.
constexpr int kExitDecoded = 0;
constexpr int kExitNotDecoded = 1;
constexpr int kExitUsageOrUnreadable = 2;

int exitStatusOf(ecc200cli::Outcome outcome) {
    switch (outcome) {
        case ecc200cli::Outcome::decoded: return kExitDecoded;
        case ecc200cli::Outcome::notDecoded: return kExitNotDecoded;
        case ecc200cli::Outcome::unreadable: return kExitUsageOrUnreadable;
    }
    return kExitNotDecoded;
}

int run(int argc, const char* const* argv) {
    ecc200cli::setBinaryStdout();
    ecc200cli::Options options;
    std::string error;
    if (!ecc200cli::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "ecc200: %s\nTry 'ecc200 --help'.\n", error.c_str());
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

    const size_t total = options.files.size();
    ecc200cli::ProgressLine progress(total > 1 && ecc200cli::stderrIsTerminal(), total);
    int status = kExitDecoded;
    size_t decoded = 0;
    ecc200cli::StdinSpool stdinSpool;
    ecc200cli::SequenceCollector sequences;
    for (size_t i = 0; i < total; ++i) {
        const std::string& path = options.files[i];
        progress.clear();
        ecc200cli::FileResult result;
        std::string readPath = path;
        if (path == "-" && !stdinSpool.path(readPath, result.reason)) {
            result.outcome = ecc200cli::Outcome::unreadable;
            result.status = ecc200_status_text(ECC200_STATUS_CANNOT_LOAD);
        } else {
            result = ecc200cli::decodeFile(readPath, options);
        }
        ecc200cli::writeResult(path, result, options, total > 1);
        if (result.outcome == ecc200cli::Outcome::decoded) ++decoded;
        for (const ecc200cli::SymbolInfo& symbol : result.symbols) sequences.add(path, symbol);
        int fileStatus = exitStatusOf(result.outcome);
        if (result.annotation == ecc200cli::Annotation::failed) fileStatus = kExitUsageOrUnreadable;
        if (fileStatus > status) status = fileStatus;
        progress.show(i + 1, decoded);
    }
    progress.clear();
    const std::vector<ecc200cli::JoinedSequence> joined = sequences.sequences();
    ecc200cli::writeSequences(joined, options, total > 1);
    for (const ecc200cli::JoinedSequence& sequence : joined)
        if (!sequence.complete() && status < kExitNotDecoded) status = kExitNotDecoded;
    if (std::ferror(stdout) != 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "ecc200: cannot write to standard output\n");
        return kExitUsageOrUnreadable;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
