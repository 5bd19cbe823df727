#include "gs1/associations.h"

#include <algorithm>
#include <string_view>

namespace ecc200::gs1 {

namespace {

// Calls visit(part) for each part of list between separators; stops and
// answers true as soon as visit does.
template <typename Visit>
bool anyPart(std::string_view list, char separator, Visit visit) {
    while (true) {
        const size_t end = list.find(separator);
        if (visit(list.substr(0, end))) return true;
        if (end == std::string_view::npos) return false;
        list.remove_prefix(end + 1);
    }
}

bool present(const std::vector<SplitElement>& elements, std::string_view pattern) {
    for (const SplitElement& e : elements)
        if (e.entry && matchesAiPattern(pattern, e.ai)) return true;
    return false;
}

// Whether an earlier element has the same AI.
bool seenBefore(const std::vector<SplitElement>& elements, size_t index) {
    for (size_t i = 0; i < index; ++i)
        if (elements[i].ai == elements[index].ai) return true;
    return false;
}

// The indices of the elements in the order of their AIs (the dictionary's
// order), each AI once: associations are checked AI by AI, as GS1's reference
// checker does, whatever order the message has.
// (Vectors of the library's own types only: their code stays out of the
// shared library's exports.)
struct ElementIndex {
    size_t index;
};

std::vector<ElementIndex> byAi(const std::vector<SplitElement>& elements) {
    std::vector<ElementIndex> order;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].entry && !seenBefore(elements, i)) order.push_back(ElementIndex{i});
    std::sort(order.begin(), order.end(),
              [&](ElementIndex a, ElementIndex b) { return elements[a.index].ai < elements[b.index].ai; });
    return order;
}

struct AiPair {
    std::string_view first, second;
};

struct AiName {
    std::string_view ai;
};

}  // namespace

void findExclusions(const std::vector<SplitElement>& elements, std::vector<AssociationFault>& out) {
    std::vector<AiPair> told;
    for (const ElementIndex index : byAi(elements)) {
        const size_t i = index.index;
        const SplitElement& e = elements[i];
        if (e.entry->excluded[0] == '\0') continue;
        const SplitElement* other = nullptr;
        anyPart(e.entry->excluded, ',', [&](std::string_view pattern) {
            for (const SplitElement& o : elements) {
                // An AI never excludes itself, whatever pattern it matches.
                if (!o.entry || o.ai == e.ai || !matchesAiPattern(pattern, o.ai)) continue;
                bool alreadyTold = false;
                for (const auto& pair : told) alreadyTold |= pair.first == o.ai && pair.second == e.ai;
                if (alreadyTold) continue;
                other = &o;
                return true;
            }
            return false;
        });
        if (!other) continue;
        told.push_back(AiPair{e.ai, other->ai});
        out.push_back(AssociationFault{i, Gs1ErrorCode::excludedPair, other->ai});
    }
}

void findMissingRequirements(const std::vector<SplitElement>& elements, std::vector<AssociationFault>& out) {
    for (const ElementIndex index : byAi(elements)) {
        const size_t i = index.index;
        const SplitElement& e = elements[i];
        if (e.entry->required[0] == '\0') continue;
        std::string_view unmet;
        anyPart(e.entry->required, ' ', [&](std::string_view group) {
            const bool met = anyPart(group, ',', [&](std::string_view alternative) {
                return !anyPart(alternative, '+', [&](std::string_view ai) { return !present(elements, ai); });
            });
            if (!met) unmet = group;
            return !met;
        });
        if (!unmet.empty()) out.push_back(AssociationFault{i, Gs1ErrorCode::requirementMissing, std::string(unmet)});
    }
}

void findRepeats(const std::vector<SplitElement>& elements, std::vector<AssociationFault>& out) {
    std::vector<AiName> told;
    for (size_t i = 0; i < elements.size(); ++i) {
        bool alreadyTold = false;
        for (const AiName& name : told) alreadyTold |= name.ai == elements[i].ai;
        if (alreadyTold) continue;
        for (size_t j = 0; j < i; ++j) {
            if (elements[j].ai != elements[i].ai || elements[j].value == elements[i].value) continue;
            told.push_back(AiName{elements[i].ai});
            out.push_back(AssociationFault{i, Gs1ErrorCode::repeatedAi, elements[j].value});
            break;
        }
    }
}

}  // namespace ecc200::gs1
