// What the message's AIs ask of each other: AIs that must not appear
// together (ex=), AIs that must appear with another (req=), and one AI twice
// with different values.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gs1/gs1_errors.h"
#include "gs1/split_element.h"

namespace ecc200::gs1 {

struct AssociationFault {
    size_t element;  // the index of the element the fault is told of
    Gs1ErrorCode code;
    std::string detail;  // the other AI, or the requirement not met
};

// One fault per pair of elements whose AIs exclude each other, told of the
// element whose exclusions name the other, the lower AI first. Faults come
// in the order of the AIs.
void findExclusions(const std::vector<SplitElement>& elements, std::vector<AssociationFault>& out);

// One fault per AI whose requirement no alternative meets, told of its first
// element; in the order of the AIs.
void findMissingRequirements(const std::vector<SplitElement>& elements, std::vector<AssociationFault>& out);

// One fault per AI given again with a different value, told of that element.
void findRepeats(const std::vector<SplitElement>& elements, std::vector<AssociationFault>& out);

}  // namespace ecc200::gs1
