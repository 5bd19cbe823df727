// The outline tests behind the reader's duplicate handling and its reading
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reader/symbol_outline.h"

namespace ecc200 {
namespace {

// An axis-aligned square of side s with its top-left corner at (x, y), y
// downward, corners in the order the reader keeps them (either turn works).
SymbolOutline square(double x, double y, double s, bool clockwise = true) {
    SymbolOutline o{{{x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}}};
    if (!clockwise) std::swap(o.corners[1], o.corners[3]);
    return o;
}

// A square of side s centred on (cx, cy), turned by degrees.
SymbolOutline turned(double cx, double cy, double s, double degrees) {
    const double a = degrees * std::acos(-1.0) / 180;
    SymbolOutline o{};
    const double h = s / 2;
    const Vec2 offsets[4] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
    for (int i = 0; i < 4; ++i) {
        o.corners[i] = Vec2{cx + offsets[i].x * std::cos(a) - offsets[i].y * std::sin(a),
                            cy + offsets[i].x * std::sin(a) + offsets[i].y * std::cos(a)};
    }
    return o;
}

TEST(SymbolOutline, ContainsWithAMarginInEitherTurn) {
    for (bool clockwise : {true, false}) {
        const SymbolOutline o = square(10, 10, 20, clockwise);
        EXPECT_TRUE(outlineContains(o, {20, 20}, 0));
        EXPECT_TRUE(outlineContains(o, {10, 10}, 0));  // a corner
        EXPECT_FALSE(outlineContains(o, {9.5, 20}, 0));
        EXPECT_TRUE(outlineContains(o, {9.5, 20}, 1));
        EXPECT_FALSE(outlineContains(o, {8.9, 20}, 1));
        EXPECT_FALSE(outlineContains(o, {20, 31.5}, 1));
    }
    // A degenerate outline contains nothing.
    const SymbolOutline point{{{5, 5}, {5, 5}, {5, 5}, {5, 5}}};
    EXPECT_FALSE(outlineContains(point, {5, 5}, 3));
}

TEST(SymbolOutline, OverlapNeedsMoreThanASliver) {
    struct Case {
        const char* name;
        SymbolOutline a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"the same outline", square(0, 0, 30), square(0, 0, 30), true},
        {"the same outline, other turn", square(0, 0, 30), square(0, 0, 30, false), true},
        {"shifted by a third", square(0, 0, 30), square(10, 5, 30), true},
        {"one inside the other", square(0, 0, 60), square(20, 20, 10), true},
        {"a turned copy", square(0, 0, 30), turned(15, 15, 30, 37), true},
        {"side by side, touching", square(0, 0, 30), square(30, 0, 30), false},
        {"side by side, one pixel into each other", square(0, 0, 30), square(29, 0, 30), false},
        {"side by side, two pixels into each other", square(0, 0, 30), square(28, 0, 30), true},
        {"apart", square(0, 0, 30), square(100, 100, 30), false},
        // Their bounding boxes meet, the diamonds do not.
        {"two diamonds corner to corner", turned(0, 0, 30, 45), turned(30, 30, 30, 45), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outlinesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(outlinesOverlap(c.b, c.a), c.overlap) << c.name << ", the other way round";
    }
}

// Names of the outlines in reading order.
std::string orderOf(const std::vector<SymbolOutline>& outlines, const std::vector<std::string>& names) {
    std::string out;
    for (const SymbolOutline* o : readingOrder(outlines)) out += names[static_cast<size_t>(o - outlines.data())];
    return out;
}

TEST(SymbolOutline, ReadingOrderIsRowsFromTheTopEachFromTheLeft) {
    struct Case {
        const char* name;
        std::vector<SymbolOutline> outlines;
        std::vector<std::string> names;
        const char* order;
    };
    const Case cases[] = {
        {"two by two", {square(200, 200, 50), square(0, 210, 50), square(210, 0, 50), square(0, 0, 50)},
         {"d", "c", "b", "a"}, "abcd"},
        // The middle one sits lower, with its centre within the height of the first.
        {"a staggered row", {square(300, 10, 50), square(150, 20, 50), square(0, 0, 50)}, {"c", "b", "a"}, "abc"},
        // Lower by more than half its height: the next row.
        {"a lower one", {square(150, 30, 50), square(0, 0, 50)}, {"b", "a"}, "ab"},
        {"a lower one on the left", {square(0, 30, 50), square(150, 0, 50)}, {"b", "a"}, "ab"},
        {"a column", {square(0, 300, 40), square(5, 0, 40), square(2, 150, 40)}, {"c", "a", "b"}, "abc"},
        {"a row of turned symbols", {turned(300, 100, 60, 30), turned(100, 110, 60, -20), turned(200, 90, 60, 45)},
         {"c", "a", "b"}, "abc"},
        {"small ones beside a tall one", {square(0, 0, 200), square(300, 150, 30), square(300, 20, 30)},
         {"a", "c", "b"}, "abc"},
        {"none", {}, {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(orderOf(c.outlines, c.names), c.order) << c.name;
}

}  // namespace
}  // namespace ecc200
