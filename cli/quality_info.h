// A symbol's print-quality figures, copied from the library's record, and
// the one line the plain output gives of them.
#pragma once

#include <string>
#include <vector>

#include "ecc200.h"

namespace ecc200cli {

struct QualityParameterInfo {
    const char* name;  // snake_case, as the JSON output names it
    double value = 0.0;
    int grade = -1;    // 4 (A) ... 0 (F); -1 not graded
};

struct QualitySegmentInfo {
    std::string name;
    int modules = 0;
    int damagedModules = 0;
    int grade = -1;
    double from[2] = {};  // picture pixels, top-left origin
    double to[2] = {};
};

struct QualityInfo {
    int method = ECC200_QUALITY_ISO15415;
    bool measured = false;
    std::string reason;  // why not measured
    std::string notice;
    int overallGrade = -1;
    std::string overallParameter;
    double moduleSize = 0.0;
    double aperture = 0.0;
    double reflectanceMax = 0.0;
    double reflectanceMin = 0.0;
    double globalThreshold = 0.0;
    std::vector<QualityParameterInfo> parameters;  // in the record's order
    std::vector<QualitySegmentInfo> segments;
};

QualityInfo qualityInfoOf(const ecc200_quality& record);

// "iso15415" or "dpm", as --quality names the methods.
const char* qualityMethodName(int method);

// "A", "B", "C", "D" or "F" for 4 ... 0; "" for any other grade.
const char* gradeLetter(int grade);

// The plain output's summary: "B (modulation)", "C (symbol contrast)", or
// "not measured (REASON)".
std::string qualitySummary(const QualityInfo& quality);

}  // namespace ecc200cli
