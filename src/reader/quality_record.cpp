#include "reader/quality_record.h"

#include "reader/found_symbols.h"

namespace ecc200 {
namespace {

ecc200_quality_parameter publicParameter(const QualityParameter& p) { return ecc200_quality_parameter{p.value, p.grade}; }

ecc200_point publicPoint(const Vec2& locatorPoint, int32_t pictureHeight) {
    const Vec2 p = topLeftOrigin(locatorPoint, pictureHeight);
    return ecc200_point{p.x, p.y};
}

}  // namespace

const char* const kQualityNotice =
    "nothing measured; the figures are an estimate from the picture's grey levels, not a certified "
    "verification";

int publicQualityMethod(QualityMethod method) {
    return method == QualityMethod::dpm29158 ? ECC200_QUALITY_DPM : ECC200_QUALITY_ISO15415;
}

const char* QualityRecord::keep(const std::string& text) {
    strings_.push_back(text);
    return strings_.back().c_str();
}

QualityRecord::QualityRecord(const SymbolQuality& q, int32_t height) {
    segments_.reserve(q.segments.size());
    for (const FixedPatternSegment& s : q.segments) {
        ecc200_quality_segment segment{};
        segment.name = keep(s.name);
        segment.modules = s.modules;
        segment.damaged_modules = s.damagedModules;
        segment.grade = q.measured ? s.grade : -1;
        segment.from = publicPoint(s.from, height);
        segment.to = publicPoint(s.to, height);
        segments_.push_back(segment);
    }
    marks_.reserve(q.marks.size());
    for (const QualityModuleMark& m : q.marks) marks_.push_back(QualityMark{m.kind, publicPoint(m.centre, height)});

    ecc200_quality& r = record_;
    r.size = sizeof r;
    r.method = publicQualityMethod(q.method);
    r.measured = q.measured ? 1 : 0;
    r.reason = q.measured ? nullptr : keep(q.reason.empty() ? std::string("not measured") : q.reason);
    // The grading's own words where it gave them (with every measured
    // result), the same point where it measured nothing.
    r.notice = q.limitation.empty() ? kQualityNotice : keep(q.limitation);
    // Grades only where the figures were measured.
    r.overall_grade = q.measured ? q.overallGrade : -1;
    r.overall_parameter = nullptr;
    r.module_size = q.moduleSize;
    r.aperture = q.apertureDiameter;
    r.reflectance_max = q.reflectanceMax;
    r.reflectance_min = q.reflectanceMin;
    r.global_threshold = q.globalThreshold;
    // The parameters by their public names, in the order the overall grade
    // takes the first of the lowest.
    const struct {
        const char* name;
        const QualityParameter& from;
        ecc200_quality_parameter& to;
    } parameters[] = {{"decode", q.decode, r.decode},
                      {"symbol_contrast", q.symbolContrast, r.symbol_contrast},
                      {"modulation", q.modulation, r.modulation},
                      {"reflectance_margin", q.reflectanceMargin, r.reflectance_margin},
                      {"fixed_pattern_damage", q.fixedPatternDamage, r.fixed_pattern_damage},
                      {"axial_nonuniformity", q.axialNonuniformity, r.axial_nonuniformity},
                      {"grid_nonuniformity", q.gridNonuniformity, r.grid_nonuniformity},
                      {"unused_error_correction", q.unusedErrorCorrection, r.unused_error_correction},
                      {"minimum_reflectance", q.minimumReflectance, r.minimum_reflectance},
                      {"print_growth_horizontal", q.printGrowthHorizontal, r.print_growth_horizontal},
                      {"print_growth_vertical", q.printGrowthVertical, r.print_growth_vertical}};
    for (const auto& p : parameters) {
        p.to = publicParameter(p.from);
        if (!q.measured) p.to.grade = -1;
        // The field's name, so that a caller finds the parameter by it.
        if (r.overall_grade >= 0 && r.overall_parameter == nullptr && p.to.grade == r.overall_grade)
            r.overall_parameter = p.name;
    }
    r.segment_count = static_cast<int>(segments_.size());
    r.segments = segments_.empty() ? nullptr : segments_.data();
}

}  // namespace ecc200
