#include "result_output.h"

#include <cstdio>

#include "json_output.h"
#include "symbol_text.h"
#include "text_escape.h"

namespace ecc200cli {

namespace {

// Writes by length, since a message may contain zero bytes that would end a C string early.
void writeBytes(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// A list of numbers as "1, 3, 4".
std::string numberList(const std::vector<int>& numbers) {
    std::string out;
    for (size_t k = 0; k < numbers.size(); ++k) {
        if (k > 0) out += ", ";
        out += std::to_string(numbers[k]);
    }
    return out;
}

std::string eciList(const SymbolInfo& symbol) {
    std::vector<int> ecis;
    for (const auto& designator : symbol.ecis) ecis.push_back(designator.second);
    return ecis.empty() ? std::string() : " (ECI " + numberList(ecis) + ")";
}

// One message of the plain output: "LABEL: message" lines with several
// files, escaped so that the line stays one line; the message alone with one.
// subject names the symbol in the note when bytes stand in for its text.
void writeMessage(const std::string& label, const std::string& subject, const SymbolInfo& symbol,
                  const Options& options, bool several) {
    const PrintedMessage printed = printedMessage(symbol, options.bytes || options.exact);
    if (several) {
        // A file name keeps its backslashes (Windows paths); its control
        // characters are escaped like the message's.
        writeBytes(lineEscaped(label, false) + ": ");
    }
    if (options.position && symbol.positionKnown) writeBytes(positionText(symbol) + ": ");
    writeBytes(several ? lineEscaped(printed.content, true) : printed.content);
    writeBytes("\n");
    // Its own line after the message, so that the message line stays the
    // message alone: "quality: B (modulation)".
    if (symbol.hasQuality) {
        if (several) writeBytes(lineEscaped(label, false) + ": ");
        writeBytes("quality: " + lineEscaped(qualitySummary(symbol.quality), true) + "\n");
    }
    if (printed.bytesForText) {
        std::fflush(stdout);
        std::fprintf(stderr, "ecc200: %s: message not text in its character set%s, printed as bytes\n",
                     subject.c_str(), eciList(symbol).c_str());
    }
    if (!printed.gs1Fault.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "ecc200: %s: GS1 data not valid: %s\n", subject.c_str(), printed.gs1Fault.c_str());
    }
}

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
            std::fprintf(stderr, "ecc200: %s: %s\n", path.c_str(), result.reason.c_str());
            return;
    }
}

void reportAnnotation(const FileResult& result, const Options& options) {
    const char* out = options.annotatePath.c_str();
    switch (result.annotation) {
        case Annotation::none:
        case Annotation::written:
            return;
        case Annotation::writtenWithoutSymbols:
            std::fprintf(stderr, "ecc200: %s: the picture written with no symbol marked\n", out);
            return;
        case Annotation::failed:
            std::fprintf(stderr, "ecc200: cannot write the annotated picture %s: %s\n", out,
                         result.annotationReason.c_str());
            return;
    }
}

}  // namespace

void writeResult(const std::string& path, const FileResult& result, const Options& options,
                 bool several) {
    if (options.json) {
        writeBytes(jsonResultLine(path, result));
    } else if (result.outcome == Outcome::decoded) {
        for (const SymbolInfo& symbol : result.symbols) writeMessage(path, path, symbol, options, several);
    }
    std::fflush(stdout);
    reportFailure(path, result);
    reportAnnotation(result, options);
    std::fflush(stderr);
}

void writeSequences(const std::vector<JoinedSequence>& sequences, const Options& options,
                    bool several) {
    for (const JoinedSequence& sequence : sequences) {
        const std::string name = "structured append " + std::to_string(sequence.fileId);
        if (options.json) writeBytes(jsonSequenceLine(sequence));
        else if (sequence.complete()) writeMessage(name, name, sequence.message, options, several);
        std::fflush(stdout);
        if (!sequence.missing.empty())
            std::fprintf(stderr, "ecc200: %s: %s %s of %d found; missing %s\n", name.c_str(),
                         sequence.positions.size() == 1 ? "part" : "parts",
                         numberList(sequence.positions).c_str(), sequence.count,
                         numberList(sequence.missing).c_str());
        if (!sequence.conflicting.empty())
            std::fprintf(stderr, "ecc200: %s: %s %s found more than once with different data\n",
                         name.c_str(), sequence.conflicting.size() == 1 ? "part" : "parts",
                         numberList(sequence.conflicting).c_str());
    }
    std::fflush(stderr);
}

}  // namespace ecc200cli
