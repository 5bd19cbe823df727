#include "reader/result_details.h"

#include <algorithm>
#include <utility>

#include "gs1/gs1_data.h"
#include "reader/gs1_record.h"
#include "reader/quality_record.h"
#include "reader/reader_memory.h"

namespace ecc200 {
namespace {

bool isSequencePart(const FoundSymbol& s) { return s.hasContent && s.content.structuredAppend; }

bool sameSequence(const FoundSymbol& a, const FoundSymbol& b) {
    return a.content.saFileId == b.content.saFileId && a.content.saCount == b.content.saCount;
}

// The GS1 reading of data: element strings after FNC1 in the first position,
// or a Digital Link URI in any symbol; null for other data. Required and
// excluded AIs are checked only over a whole message.
std::unique_ptr<Gs1Record> gs1Reading(const std::vector<unsigned char>& data, bool gs1, bool wholeMessage) {
    if (gs1) return std::make_unique<Gs1Record>(gs1::readElementString(data.data(), data.size(), wholeMessage));
    if (gs1::looksLikeDigitalLink(data.data(), data.size()))
        return std::make_unique<Gs1Record>(gs1::readDigitalLink(data.data(), data.size(), wholeMessage));
    return nullptr;
}

void fillSymbol(SymbolDetails& details, const FoundSymbol& s, int32_t pictureHeight) {
    ecc200_symbol_details& record = details.record;
    record.size = sizeof record;
    record.text_encoding = s.hasText ? s.textEncoding.name : nullptr;
    record.text_encoding_guessed = s.hasText && s.textEncoding.guessed ? 1 : 0;
    // The exact path's plain bytes carry no content flags: nothing to read there.
    if (s.hasContent) {
        details.gs1 = gs1Reading(s.content.data, s.content.gs1, !s.content.structuredAppend);
        record.gs1 = details.gs1 ? details.gs1->record() : nullptr;
    }
    if (s.quality) {
        details.quality = std::make_unique<QualityRecord>(*s.quality, pictureHeight);
        record.quality = details.quality->record();
    }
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
    // Element strings start in part 1: without it the joined data is read as
    // no GS1 message. Required and excluded AIs only over a whole message: a
    // missing part may hold them.
    if (first.content.saPosition == 1) sequence.gs1 = gs1Reading(sequence.data, first.content.gs1, complete);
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
    record.gs1 = sequence.gs1 ? sequence.gs1->record() : nullptr;
}

}  // namespace

SymbolDetails::SymbolDetails() = default;
SymbolDetails::~SymbolDetails() = default;
SequenceDetails::SequenceDetails() = default;
SequenceDetails::~SequenceDetails() = default;

ResultDetails::ResultDetails(const std::vector<FoundSymbol>& symbols, int32_t pictureHeight) {
    readerAllocationPoint();
    record_.size = sizeof record_;
    symbolCount_ = int(symbols.size());
    symbols_.reset(new SymbolDetails[symbols.size()]);
    for (size_t i = 0; i < symbols.size(); ++i) fillSymbol(symbols_[i], symbols[i], pictureHeight);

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

const QualityRecord* ResultDetails::quality(int index) const {
    if (index < 0 || index >= symbolCount_) return nullptr;
    return symbols_[size_t(index)].quality.get();
}

const ecc200_sequence* ResultDetails::sequence(int index) const {
    if (index < 0 || index >= record_.sequence_count) return nullptr;
    return &sequences_[size_t(index)].record;
}

}  // namespace ecc200
