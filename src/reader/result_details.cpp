#include "reader/result_details.h"

#include <algorithm>
#include <utility>

#include "reader/reader_memory.h"

namespace ecc200 {
namespace {

bool isSequencePart(const FoundSymbol& s) { return s.hasContent && s.content.structuredAppend; }

bool sameSequence(const FoundSymbol& a, const FoundSymbol& b) {
    return a.content.saFileId == b.content.saFileId && a.content.saCount == b.content.saCount;
}

void fillSymbol(ecc200_symbol_details& record, const FoundSymbol& s) {
    record.size = sizeof record;
    record.text_encoding = s.hasText ? s.textEncoding.name : nullptr;
    record.text_encoding_guessed = s.hasText && s.textEncoding.guessed ? 1 : 0;
}

// Joins the parts (indexes into symbols, in any order) of one sequence.
void fillSequence(SequenceDetails& sequence, const std::vector<FoundSymbol>& symbols, std::vector<int> parts) {
    std::stable_sort(parts.begin(), parts.end(), [&](int a, int b) {
        return symbols[size_t(a)].content.saPosition < symbols[size_t(b)].content.saPosition;
    });
    const FoundSymbol& first = symbols[size_t(parts.front())];
    const int count = first.content.saCount;
    // Each position joins once; a second copy of a part stays in parts only.
    bool inOrder = true;
    bool hasText = true;
    int previous = 0;
    for (const int index : parts) {
        const FoundSymbol& part = symbols[size_t(index)];
        const int position = part.content.saPosition;
        if (position == previous) continue;
        if (position != previous + 1) inOrder = false;
        previous = position;
        sequence.data.insert(sequence.data.end(), part.content.data.begin(), part.content.data.end());
        if (part.hasText) sequence.text += part.text;
        hasText = hasText && part.hasText;
    }
    const bool complete = inOrder && count > 0 && previous == count;
    sequence.data.push_back(0);
    if (!hasText) sequence.text.clear();
    sequence.parts = std::move(parts);

    ecc200_sequence& record = sequence.record;
    record.size = sizeof record;
    record.file_id = first.content.saFileId;
    record.count = count;
    record.part_count = int(sequence.parts.size());
    record.parts = sequence.parts.data();
    record.complete = complete ? 1 : 0;
    record.data = sequence.data.data();
    record.length = int(sequence.data.size()) - 1;
    record.text = hasText ? sequence.text.c_str() : nullptr;
    record.text_length = hasText ? int(sequence.text.size()) : 0;
}

}  // namespace

ResultDetails::ResultDetails(const std::vector<FoundSymbol>& symbols) {
    readerAllocationPoint();
    record_.size = sizeof record_;
    symbolCount_ = int(symbols.size());
    symbols_.reset(new SymbolDetails[symbols.size()]);
    for (size_t i = 0; i < symbols.size(); ++i) fillSymbol(symbols_[i].record, symbols[i]);

    // Sequences in the order of their first part.
    std::vector<std::vector<int>> groups;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (!isSequencePart(symbols[i])) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<int>& g) {
            return sameSequence(symbols[size_t(g.front())], symbols[i]);
        });
        if (group != groups.end()) {
            group->push_back(int(i));
        } else {
            groups.emplace_back(1, int(i));
        }
    }
    if (groups.empty()) return;
    readerAllocationPoint();
    sequences_.reset(new SequenceDetails[groups.size()]);
    for (size_t g = 0; g < groups.size(); ++g) fillSequence(sequences_[g], symbols, std::move(groups[g]));
    record_.sequence_count = int(groups.size());
}

ResultDetails::~ResultDetails() = default;

const ecc200_symbol_details* ResultDetails::symbol(int index) const {
    if (index < 0 || index >= symbolCount_) return nullptr;
    return &symbols_[size_t(index)].record;
}

const ecc200_sequence* ResultDetails::sequence(int index) const {
    if (index < 0 || index >= record_.sequence_count) return nullptr;
    return &sequences_[size_t(index)].record;
}

}  // namespace ecc200
