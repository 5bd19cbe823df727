// A GS1 reading as the public ecc200_gs1_data record, with the storage its
// pointers point into.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ecc200.h"
#include "gs1/gs1_data.h"

namespace ecc200 {

class Gs1Record {
public:
    // Throws std::bad_alloc when memory runs out.
    explicit Gs1Record(const gs1::Gs1Data& data);
    Gs1Record(const Gs1Record&) = delete;
    Gs1Record& operator=(const Gs1Record&) = delete;

    const ecc200_gs1_data* record() const { return &record_; }

    // The record that holds a public struct of record(), or null for null.
    static Gs1Record* owning(ecc200_gs1_data* data);

private:
    // First, so that the record's address is the public struct's.
    ecc200_gs1_data record_{};

    const char* keep(const std::string& text);

    std::deque<std::string> strings_;  // a deque: its strings never move
    std::vector<ecc200_gs1_element> elements_;
    std::vector<ecc200_gs1_error> errors_;
};

// The public category of an error code.
int publicErrorCode(gs1::Gs1ErrorCode code);

}  // namespace ecc200
