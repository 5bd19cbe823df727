#include "gs1/ai_table.h"

#include <algorithm>

namespace ecc200::gs1 {

const Component* AiEntry::components() const { return kComponents + firstComponent; }

const AiEntry* findAi(std::string_view ai) {
    const AiEntry* end = kAiEntries + kAiEntryCount;
    const AiEntry* found = std::lower_bound(kAiEntries, end, ai,
                                            [](const AiEntry& e, std::string_view key) { return e.name() < key; });
    return found != end && found->name() == ai ? found : nullptr;
}

int aiLengthFromPrefix(char first, char second) {
    if (!isDigit(first) || !isDigit(second)) return 0;
    return kAiLengthByPrefix[(first - '0') * 10 + (second - '0')];
}

bool matchesAiPattern(std::string_view pattern, std::string_view ai) {
    if (pattern.size() != ai.size()) return false;
    for (size_t i = 0; i < ai.size(); ++i) {
        if (pattern[i] == 'n' ? !isDigit(ai[i]) : pattern[i] != ai[i]) return false;
    }
    return true;
}

}  // namespace ecc200::gs1
