// What a result and its symbols have beyond their fixed public records: the
// details records that ecc200_get_symbol_details and ecc200_get_result_details
// hand out, with the storage they point into. A result owns one ResultDetails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ecc200.h"
#include "reader/found_symbol.h"

namespace ecc200 {

class Gs1Record;
class QualityRecord;

struct SymbolDetails {
    SymbolDetails();
    ~SymbolDetails();
    ecc200_symbol_details record{};
    std::unique_ptr<Gs1Record> gs1;
    std::unique_ptr<QualityRecord> quality;
};

// The found parts of one Structured Append sequence, joined.
struct SequenceDetails {
    SequenceDetails();
    ~SequenceDetails();
    ecc200_sequence record{};
    std::vector<int> parts;
    std::vector<unsigned char> data;  // a zero byte after the joined data
    std::string text;
    std::unique_ptr<Gs1Record> gs1;
};

class ResultDetails {
public:
    // The details of symbols, which a result holds as its records in this
    // order, points in top-left coordinates of a picture of that height.
    // Throws std::bad_alloc when memory runs out.
    ResultDetails(const std::vector<FoundSymbol>& symbols, int32_t pictureHeight);
    ~ResultDetails();
    ResultDetails(const ResultDetails&) = delete;
    ResultDetails& operator=(const ResultDetails&) = delete;

    const ecc200_symbol_details* symbol(int index) const;
    const ecc200_result_details* result() const { return &record_; }
    const ecc200_sequence* sequence(int index) const;
    // The print-quality record of symbol index, or null.
    const QualityRecord* quality(int index) const;

private:
    ecc200_result_details record_{};
    std::unique_ptr<SymbolDetails[]> symbols_;
    int symbolCount_ = 0;
    std::unique_ptr<SequenceDetails[]> sequences_;
};

}  // namespace ecc200
