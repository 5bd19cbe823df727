// A symbol's print-quality figures as the public ecc200_quality record, with
// the storage its pointers point into, and the marks an annotated picture
// shows, all in the result's top-left picture coordinates.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ecc200.h"
#include "quality/symbol_quality.h"

namespace ecc200 {

// A module to show on an annotated picture, where the print fails most.
struct QualityMark {
    QualityModuleMark::Kind kind;
    ecc200_point centre;
};

class QualityRecord {
public:
    // quality's points converted for a picture of that height. Throws
    // std::bad_alloc when memory runs out.
    QualityRecord(const SymbolQuality& quality, int32_t pictureHeight);
    QualityRecord(const QualityRecord&) = delete;
    QualityRecord& operator=(const QualityRecord&) = delete;

    const ecc200_quality* record() const { return &record_; }
    const std::vector<QualityMark>& marks() const { return marks_; }
    double moduleSize() const { return record_.module_size; }

private:
    const char* keep(const std::string& text);

    ecc200_quality record_{};
    std::deque<std::string> strings_;  // a deque: its strings never move
    std::vector<ecc200_quality_segment> segments_;
    std::vector<QualityMark> marks_;
};

// The one-line notice of a record whose grading gave no limitation of its
// own (nothing measured): what the figures are not.
extern const char* const kQualityNotice;

// The public method value of a method.
int publicQualityMethod(QualityMethod method);

}  // namespace ecc200
