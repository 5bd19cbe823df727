// The public result record: allocated on the reader's allocator, filled from
// the found symbols, freed with everything it points to.
#pragma once

#include <cstdint>
#include <vector>

#include "ecc200.h"
#include "reader/found_symbol.h"

namespace ecc200 {

// A result with the status and no symbols, or null when memory runs out. The
// record sits at the start of a larger block that also holds its details.
ecc200_result* newResult(int status);

// Gives the result one record per symbol, in order, corners in top-left
// picture coordinates of a picture of that height. False when memory runs
// out: the result then holds no symbols.
bool fillResult(ecc200_result& result, const std::vector<FoundSymbol>& symbols,
                int32_t pictureHeight);

class ResultDetails;

// The details of a result that fillResult filled, or null.
const ResultDetails* resultDetails(const ecc200_result& result);

// The details of any record a caller hands in (one of its own making too)
// when it is a live result of a read call that graded print quality, else
// null: only such a result is looked into.
const ResultDetails* gradedResultDetails(const ecc200_result* result);

// Frees the symbols' buffers, the symbol array and the result; null is ignored.
void freeResult(ecc200_result* result);

}  // namespace ecc200
