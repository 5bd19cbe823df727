#include "structured_append.h"

#include <algorithm>

namespace ecc200cli {

namespace {

bool sameSequence(const SymbolInfo& a, const SymbolInfo& b) {
    return a.saFileId == b.saFileId && a.saCount == b.saCount;
}

// The sequence that these parts, all of one file id and count, make; files[k]
// is where symbols[k] was found.
JoinedSequence join(const std::vector<const SymbolInfo*>& symbols,
                    const std::vector<std::string>& files) {
    JoinedSequence sequence;
    sequence.fileId = symbols.front()->saFileId;
    sequence.count = symbols.front()->saCount;
    // Position order; parts of one position keep the order they were found in.
    std::vector<size_t> order(symbols.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return symbols[a]->saPosition < symbols[b]->saPosition;
    });
    std::vector<const SymbolInfo*> byPosition(static_cast<size_t>(sequence.count) + 1, nullptr);
    for (size_t k : order) {
        const SymbolInfo& part = *symbols[k];
        sequence.parts.push_back({files[k], part.saPosition});
        const SymbolInfo*& first = byPosition[static_cast<size_t>(part.saPosition)];
        if (first == nullptr) {
            first = &part;
            sequence.positions.push_back(part.saPosition);
        } else if (first->data != part.data &&
                   (sequence.conflicting.empty() || sequence.conflicting.back() != part.saPosition)) {
            sequence.conflicting.push_back(part.saPosition);
        }
    }
    for (int position = 1; position <= sequence.count; ++position)
        if (byPosition[static_cast<size_t>(position)] == nullptr) sequence.missing.push_back(position);
    if (!sequence.complete()) return sequence;

    SymbolInfo& message = sequence.message;
    const SymbolInfo& head = *byPosition[1];
    message.contentKnown = true;
    message.gs1 = head.gs1;
    message.symbologyIdentifier = head.symbologyIdentifier;
    message.hasText = true;
    for (int position = 1; position <= sequence.count; ++position) {
        const SymbolInfo& part = *byPosition[static_cast<size_t>(position)];
        message.data += part.data;
        message.hasText = message.hasText && part.hasText;
        if (message.hasText) message.text += part.text;
    }
    if (!message.hasText) message.text.clear();
    // GS1 data is checked over the whole message, the AIs that require or
    // exclude others included.
    if (head.gs1 || (head.hasGs1Data && head.gs1Data.digitalLink))
        message.hasGs1Data = parseGs1(message.data, message.gs1Data);
    return sequence;
}

}  // namespace

void SequenceCollector::add(const std::string& file, const SymbolInfo& symbol) {
    if (!symbol.structuredAppend || symbol.saCount < 2 || symbol.saPosition < 1 ||
        symbol.saPosition > symbol.saCount)
        return;
    found_.push_back({file, symbol});
}

std::vector<JoinedSequence> SequenceCollector::sequences() const {
    std::vector<JoinedSequence> out;
    std::vector<bool> taken(found_.size(), false);
    for (size_t first = 0; first < found_.size(); ++first) {
        if (taken[first]) continue;
        std::vector<const SymbolInfo*> symbols;
        std::vector<std::string> files;
        for (size_t k = first; k < found_.size(); ++k) {
            if (taken[k] || !sameSequence(found_[first].symbol, found_[k].symbol)) continue;
            taken[k] = true;
            symbols.push_back(&found_[k].symbol);
            files.push_back(found_[k].file);
        }
        out.push_back(join(symbols, files));
    }
    return out;
}

}  // namespace ecc200cli
