// Structured Append across the files of one call: the symbols of a sequence
// (the same file id and count) are gathered wherever they were found and
// joined in position order once every position is there.
#pragma once

#include <string>
#include <vector>

#include "decode_file.h"

namespace ecc200cli {

struct SequencePart {
    std::string file;  // as given on the command line
    int position = 0;
};

struct JoinedSequence {
    int fileId = 0;
    int count = 0;
    std::vector<int> positions;    // found, ascending, each once
    std::vector<int> missing;      // of 1..count, not found
    std::vector<int> conflicting;  // found more than once with different data
    std::vector<SequencePart> parts;  // every part found, in position order, then as found
    // When complete: the parts' data in position order, and their text when
    // every part has one.
    SymbolInfo message;

    bool complete() const { return missing.empty() && conflicting.empty(); }
};

class SequenceCollector {
public:
    // Takes the symbol when it names its place in a sequence: a position
    // from 1 to a count of 2 or more.
    void add(const std::string& file, const SymbolInfo& symbol);
    // Every sequence met, in the order its first part was found.
    std::vector<JoinedSequence> sequences() const;

private:
    struct Found {
        std::string file;
        SymbolInfo symbol;
    };
    std::vector<Found> found_;
};

}  // namespace ecc200cli
