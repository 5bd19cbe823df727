#include "quality_info.h"

namespace ecc200cli {

QualityInfo qualityInfoOf(const ecc200_quality& r) {
    QualityInfo info;
    info.method = r.method;
    info.measured = r.measured != 0;
    if (r.reason != nullptr) info.reason = r.reason;
    if (r.notice != nullptr) info.notice = r.notice;
    info.overallGrade = r.overall_grade;
    if (r.overall_parameter != nullptr) info.overallParameter = r.overall_parameter;
    info.moduleSize = r.module_size;
    info.aperture = r.aperture;
    info.reflectanceMax = r.reflectance_max;
    info.reflectanceMin = r.reflectance_min;
    info.globalThreshold = r.global_threshold;
    const struct {
        const char* name;
        const ecc200_quality_parameter& parameter;
    } parameters[] = {{"decode", r.decode},
                      {"symbol_contrast", r.symbol_contrast},
                      {"modulation", r.modulation},
                      {"reflectance_margin", r.reflectance_margin},
                      {"fixed_pattern_damage", r.fixed_pattern_damage},
                      {"axial_nonuniformity", r.axial_nonuniformity},
                      {"grid_nonuniformity", r.grid_nonuniformity},
                      {"unused_error_correction", r.unused_error_correction},
                      {"minimum_reflectance", r.minimum_reflectance},
                      {"print_growth_horizontal", r.print_growth_horizontal},
                      {"print_growth_vertical", r.print_growth_vertical}};
    for (const auto& p : parameters)
        info.parameters.push_back(QualityParameterInfo{p.name, p.parameter.value, p.parameter.grade});
    for (int k = 0; k < r.segment_count && r.segments != nullptr; ++k) {
        const ecc200_quality_segment& s = r.segments[k];
        QualitySegmentInfo segment;
        if (s.name != nullptr) segment.name = s.name;
        segment.modules = s.modules;
        segment.damagedModules = s.damaged_modules;
        segment.grade = s.grade;
        segment.from[0] = s.from.x;
        segment.from[1] = s.from.y;
        segment.to[0] = s.to.x;
        segment.to[1] = s.to.y;
        info.segments.push_back(segment);
    }
    return info;
}

const char* qualityMethodName(int method) { return method == ECC200_QUALITY_DPM ? "dpm" : "iso15415"; }

const char* gradeLetter(int grade) {
    static const char* const kLetters[] = {"F", "D", "C", "B", "A"};
    return grade >= 0 && grade <= 4 ? kLetters[grade] : "";
}

std::string qualitySummary(const QualityInfo& quality) {
    if (!quality.measured) return "not measured (" + quality.reason + ")";
    std::string line = gradeLetter(quality.overallGrade);
    // The parameter's name as words: "symbol_contrast" as "symbol contrast".
    std::string parameter = quality.overallParameter;
    for (char& c : parameter)
        if (c == '_') c = ' ';
    if (!parameter.empty()) line += " (" + parameter + ")";
    return line;
}

}  // namespace ecc200cli
