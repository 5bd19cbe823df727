#include "reader/quality_annotation.h"

#include <algorithm>
#include <cmath>

#include "reader/picture_drawing.h"

namespace ecc200 {
namespace {

constexpr Bgr kDamagedSegment{0, 220, 255};  // yellow
constexpr Bgr kWrongModule{230, 0, 230};     // magenta
constexpr Bgr kLowModulation{0, 150, 255};   // orange

bool finite(const ecc200_point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A square frame of side around centre, lines of width.
void drawFrame(PixelImage& picture, const ecc200_point& centre, double side, double width, Bgr colour) {
    const double h = side / 2;
    const ecc200_point c[4] = {{centre.x - h, centre.y - h},
                               {centre.x + h, centre.y - h},
                               {centre.x + h, centre.y + h},
                               {centre.x - h, centre.y + h}};
    for (int k = 0; k < 4; ++k) drawSegment(picture, c[k], c[(k + 1) % 4], width, colour);
}

// Whether the segment's ends lie as far apart as a straight run of its
// modules would (module pixels a module, within a tenth).
bool straightRun(const ecc200_quality_segment& s, double module) {
    const double run = (s.modules - 1) * module;
    return s.modules > 1 && std::fabs(std::hypot(s.to.x - s.from.x, s.to.y - s.from.y) - run) <= 0.1 * run;
}

}  // namespace

void annotateQuality(PixelImage& picture, const QualityRecord& quality) {
    const ecc200_quality& record = *quality.record();
    const double module = std::isfinite(record.module_size) && record.module_size > 0
                              ? std::min(record.module_size, 200.0)
                              : 4.0;
    const double line = std::clamp(module / 4, 1.0, 6.0);
    for (int k = 0; k < record.segment_count; ++k) {
        const ecc200_quality_segment& s = record.segments[k];
        // A segment is damaged when it lost a grade to its wrong modules.
        if (s.grade < 0 || s.grade >= 4 || !finite(s.from) || !finite(s.to)) continue;
        // Only a straight run of modules is drawn as the line between its
        // ends; the others (the clock tracks of several regions, their
        // alignment patterns) show through their damaged modules' marks.
        if (!straightRun(s, module)) continue;
        drawSegment(picture, s.from, s.to, line, kDamagedSegment);
    }
    int drawn = 0;
    for (const QualityMark& mark : quality.marks()) {
        if (drawn == kMostQualityMarks) break;
        if (!finite(mark.centre)) continue;
        ++drawn;
        const double h = module * 0.35;
        switch (mark.kind) {
            case QualityModuleMark::Kind::wrongModule:
            case QualityModuleMark::Kind::fixedPatternDamage:
                fillRect(picture, mark.centre.x - h, mark.centre.y - h, mark.centre.x + h, mark.centre.y + h,
                         mark.kind == QualityModuleMark::Kind::wrongModule ? kWrongModule : kDamagedSegment);
                break;
            case QualityModuleMark::Kind::lowModulation:
                drawFrame(picture, mark.centre, 2 * h, std::max(1.0, line / 2), kLowModulation);
                break;
        }
    }
}

}  // namespace ecc200
