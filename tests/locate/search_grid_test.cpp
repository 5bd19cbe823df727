/*
 * Checks the order in which a search grid hands out picture positions, mainly against a slow walk
 * that tries every position in turn. searchGridInit sets up a grid from the picture's bounds and a
 * step limit, searchGridCurrent gives the position the grid stands on, which may lie outside the
 * picture, and searchGridAdvance moves on to the next one inside. Status 0 means inside, 1 outside
 * and 2 finished, so the tests read the current position before they advance and count it only at
 * status 0. The positions form crosses: one over the whole grid, then smaller ones in the squares
 * left between, with the step halved from level to level.
 */
#include "locate/search_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ecc200 {
namespace {

using Point = std::pair<int32_t, int32_t>;

// A picture record with the given addressable bounds; the grid reads nothing else.
PixelImage boundsOnly(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
    // The bounds are inclusive, so width and height are one more than the upper bounds. No pixel
    // memory is attached, so even a picture of 100000 pixels costs nothing here.
    PixelImage image{};
    image.width = xMax + 1;
    image.height = yMax + 1;
    image.scale = 1;
    image.xMinScaled = xMin;
    image.xMaxScaled = xMax;
    image.yMinScaled = yMin;
    image.yMaxScaled = yMax;
    return image;
}

PixelImage pictureOf(int32_t width, int32_t height) {
    return boundsOnly(0, width - 1, 0, height - 1);
}

// The walk as first described: every position in turn, inside or not.
struct ReferenceWalk {
    // k counts the positions within a cell; cellX and cellY are that cell's centre in grid
    // coordinates, before the offsets are added.
    int64_t minStep = 0, extent = 1, xOffset = 0, yOffset = 0;
    int64_t xMin, xMax, yMin, yMax;
    int64_t step = 1, spacing = 0, perCell = 0, firstCentre = 0, k = 0, cellX = 0, cellY = 0;

    ReferenceWalk(int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t stepLimit)
        : xMin(x0), xMax(x1), yMin(y0), yMax(y1) {
        // The grid side n grows through 1, 3, 7, 15 ... until it is at least d, the longer
        // distance between the bounds. minStep keeps the largest value before the final side that
        // is within the limit. For 50 x 30 and limit 100, d is 49, n stops at 63 and minStep is
        // 31, so two levels are walked, 63 and 31.
        const int64_t d = std::max(xMax - xMin, yMax - yMin);
        int64_t n = 1;
        if (d > 1) {
            do {
                if (n <= stepLimit) minStep = n;
                n = 2 * n + 1;
            } while (n < d);
        }
        extent = step = n;
        xOffset = (xMax - n + xMin) / 2;  // C++ division truncates toward zero
        yOffset = (yMax - n + yMin) / 2;
        resetLevel();
    }
    void resetLevel() {
        k = 0;
        spacing = step + 1;
        perCell = 2 * step - 1;
        firstCentre = step / 2;
        cellX = cellY = firstCentre;
    }
    // Halving step 1 gives 0, which ends the walk even when minStep is 0.
    bool exhausted() const { return step == 0 || step < minStep; }
    // Returns status 0, 1 or 2 and the position.
    int current(int64_t& x, int64_t& y) const {
        if (exhausted()) {
            x = y = -1;
            return 2;
        }
        // h is the length of an arm and q half of it. Each arm runs from its low end up to the
        // centre, then from its high end back towards it, and the centre itself comes last. At
        // step 7, h is 6 and q is 3: dx takes -3, -2, -1, 3, 2, 1 for k = 0 ... 5, dy does the
        // same for k = 6 ... 11, and k = 12 is the centre.
        const int64_t h = perCell / 2, q = h / 2;
        int64_t dx = 0, dy = 0;
        if (k == perCell - 1) {
        } else if (k < h) {
            dx = k < q ? k - q : h - k;
        } else {
            const int64_t j = k - h;
            dy = j < q ? j - q : h - j;
        }
        x = cellX + dx + xOffset;
        y = cellY + dy + yOffset;
        return (x >= xMin && x <= xMax && y >= yMin && y <= yMax) ? 0 : 1;
    }
    void stepOnce() {
        // Counts like an odometer: position, cell, row of cells, level. The tests must stay in
        // this order because each acts on the carry of the one before. A centre past extent closes
        // the row: at step 7 and extent 15 the third centre would be 19.
        if (++k == perCell) {
            k = 0;
            cellX += spacing;
        }
        if (cellX > extent) {
            cellX = firstCentre;
            cellY += spacing;
        }
        if (cellY > extent) {
            step /= 2;
            resetLevel();
        }
    }
    // Passes over outside positions one by one, so the result is 0 or 2. searchGridAdvance has to
    // give the same results.
    int advance(int64_t& x, int64_t& y) {
        for (;;) {
            stepOnce();
            const int status = current(x, y);
            if (status != 1) return status;
        }
    }
};

// All positions that searchGridAdvance hands out, after the first one.
std::vector<Point> advanceAll(SearchGrid& grid) {
    // The grid advances before the first position is stored, so callers fetch the starting
    // position with searchGridCurrent beforehand. The status check is an EXPECT because ASSERT
    // needs a function that returns void.
    std::vector<Point> out;
    for (;;) {
        const GridPosition p = searchGridAdvance(grid);
        EXPECT_NE(p.status, 1);
        if (p.status == 2) break;
        out.emplace_back(p.x, p.y);
    }
    return out;
}

void expectSameWalk(const PixelImage& image, int32_t stepLimit) {
    // A failed ASSERT leaves only this helper and the caller goes on to its next size, so the
    // trace has to name the bounds and the limit. The reference steps through about extent squared
    // positions, roughly a million for 513 x 1 with its side of 1023; keep new sizes moderate.
    SCOPED_TRACE(::testing::Message()
                 << "bounds x " << image.xMinScaled << ".." << image.xMaxScaled << ", y "
                 << image.yMinScaled << ".." << image.yMaxScaled << ", step limit " << stepLimit);
    ReferenceWalk ref(image.xMinScaled, image.xMaxScaled, image.yMinScaled, image.yMaxScaled,
                      stepLimit);
    SearchGrid grid = searchGridInit(image, stepLimit);
    // The setup is compared first, so that a wrong offset shows up as such and not as two long
    // lists that differ.
    ASSERT_EQ(grid.extent, ref.extent);
    ASSERT_EQ(grid.minStep, ref.minStep);
    ASSERT_EQ(grid.xOffset, ref.xOffset);
    ASSERT_EQ(grid.yOffset, ref.yOffset);

    int64_t rx = 0, ry = 0;
    // The starting position must be compared before the loop below, which overwrites rx and ry.
    const int refFirst = ref.current(rx, ry);
    const GridPosition first = searchGridCurrent(grid);
    ASSERT_EQ(first.status, refFirst);
    ASSERT_EQ(first.x, rx);
    ASSERT_EQ(first.y, ry);

    std::vector<Point> expected;
    while (ref.advance(rx, ry) == 0) expected.emplace_back(rx, ry);
    ASSERT_EQ(advanceAll(grid), expected);
}

TEST(SearchGrid, SixteenSquareFirstLevelAndNextLevel) {
    const PixelImage image = pictureOf(16, 16);
    SearchGrid grid = searchGridInit(image, 1);
    EXPECT_EQ(grid.extent, 15);
    EXPECT_EQ(grid.minStep, 1);
    EXPECT_EQ(grid.xOffset, 0);
    EXPECT_EQ(grid.yOffset, 0);

    // The cross at step 15 has 2 * 15 - 1 = 29 positions and ends at its centre (7, 7). The first
    // cell of step 7 follows with 13.
    std::vector<Point> expected;
    for (int x = 0; x <= 6; ++x) expected.emplace_back(x, 7);
    for (int x = 14; x >= 8; --x) expected.emplace_back(x, 7);
    for (int y = 0; y <= 6; ++y) expected.emplace_back(7, y);
    for (int y = 14; y >= 8; --y) expected.emplace_back(7, y);
    expected.emplace_back(7, 7);
    const std::vector<Point> firstCell = {{0, 3}, {1, 3}, {2, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 0},
                                          {3, 1}, {3, 2}, {3, 6}, {3, 5}, {3, 4}, {3, 3}};
    expected.insert(expected.end(), firstCell.begin(), firstCell.end());

    std::vector<Point> got;
    const GridPosition first = searchGridCurrent(grid);
    EXPECT_EQ(first.status, 0);
    got.emplace_back(first.x, first.y);
    // Starts at 1 because the current position is already stored; the last advance lands on the
    // centre (3, 3).
    for (int i = 1; i < 29 + 13; ++i) {
        const GridPosition p = searchGridAdvance(grid);
        ASSERT_EQ(p.status, 0);
        got.emplace_back(p.x, p.y);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(grid.step, 7);

    // The remaining cells of the level, in order, each ending at its centre.
    const std::vector<Point> centres = {{11, 3}, {3, 11}, {11, 11}};
    // Step 7 has two cells in each direction, and x moves on before y. Thirteen advances lead from
    // one centre to the next.
    for (const Point& centre : centres) {
        GridPosition p{};
        for (int i = 0; i < 13; ++i) p = searchGridAdvance(grid);
        EXPECT_EQ(Point(p.x, p.y), centre);
    }
}

TEST(SearchGrid, WidePictureCentresTheGridAndStartsOutside) {
    const PixelImage image = pictureOf(640, 480);
    SearchGrid grid = searchGridInit(image, 1);
    EXPECT_EQ(grid.extent, 1023);
    EXPECT_EQ(grid.xOffset, -192);
    EXPECT_EQ(grid.yOffset, -272);
    const GridPosition first = searchGridCurrent(grid);
    EXPECT_EQ(first.x, -192);
    EXPECT_EQ(first.y, 239);
    EXPECT_EQ(first.status, 1);

    // The left arm spans x = -192 ... 318 and the right arm 830 ... 320, of which 0 ... 318 and
    // 639 ... 320 lie in the picture. The vertical arm, y = -272 ... 238 and then 750 ... 240, is
    // cut in the same way.
    std::vector<Point> expected;
    for (int x = 0; x <= 318; ++x) expected.emplace_back(x, 239);
    for (int x = 639; x >= 320; --x) expected.emplace_back(x, 239);
    for (int y = 0; y <= 238; ++y) expected.emplace_back(319, y);
    for (int y = 479; y >= 240; --y) expected.emplace_back(319, y);
    expected.emplace_back(319, 239);
    std::vector<Point> got;
    for (size_t i = 0; i < expected.size(); ++i) {
        const GridPosition p = searchGridAdvance(grid);
        ASSERT_EQ(p.status, 0);
        got.emplace_back(p.x, p.y);
    }
    EXPECT_EQ(got, expected);
    // The level changes with the advance that leaves the centre, not with the one that reaches it,
    // so step still reads 1023 here.
    EXPECT_EQ(grid.step, 1023);
    searchGridAdvance(grid);
    EXPECT_EQ(grid.step, 511);
}

// Offsets with an odd negative numerator truncate toward zero: for 17 x 1 the
// grid side is 31, so xOffset = (16 - 31) / 2 = -7 and yOffset = -31 / 2 = -15
// (rounding down would give -8 and -16 and move the middle row off the
// picture). The first level's middle row then is picture row 0, and it covers
// all 17 pixels: left arm x = -7 ... 7, right arm 23 ... 9, centre 8.
TEST(SearchGrid, NegativeOffsetsTruncateTowardZero) {
    struct Case {
        int32_t w, h;
        bool transposed;
    };
    for (const Case c : {Case{17, 1, false}, Case{1, 17, true}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        const PixelImage image = pictureOf(c.w, c.h);
        SearchGrid grid = searchGridInit(image, 1);
        EXPECT_EQ(grid.extent, 31);
        EXPECT_EQ(c.transposed ? grid.yOffset : grid.xOffset, -7);
        EXPECT_EQ(c.transposed ? grid.xOffset : grid.yOffset, -15);
        auto along = [&](int32_t a) { return c.transposed ? Point(0, a) : Point(a, 0); };

        const GridPosition first = searchGridCurrent(grid);
        EXPECT_EQ(first.status, 1);
        // The horizontal arm comes first. For the tall picture it runs through
        // row 8 and meets the one column only at the cell centre (0, 8).
        EXPECT_EQ(Point(first.x, first.y), c.transposed ? Point(-15, 8) : Point(-7, 0));

        // These 17 positions are the whole picture, so the comparison also shows that the finer
        // levels add nothing.
        std::vector<Point> expected;
        for (int32_t a = 0; a <= 7; ++a) expected.push_back(along(a));
        for (int32_t a = 16; a >= 9; --a) expected.push_back(along(a));
        expected.push_back(along(8));
        EXPECT_EQ(advanceAll(grid), expected);
    }
}

TEST(SearchGrid, SkippingVisitsWhatThePlainWalkVisits) {
    for (int32_t w = 1; w <= 24; ++w)
        for (int32_t h = 1; h <= 24; ++h) expectSameWalk(pictureOf(w, h), 1);

    // Several sizes sit on either side of a jump in the grid side: a length of 32 gives side 31,
    // 33 gives 63 and 65 gives 127.
    const std::vector<Point> sizes = {{31, 1},  {1, 31},   {32, 32},  {33, 33},   {64, 5},
                                      {5, 64},  {65, 65},  {100, 3},  {3, 100},   {129, 2},
                                      {257, 17}, {17, 257}, {200, 150}, {150, 200}, {513, 1}};
    for (const Point& s : sizes) expectSameWalk(pictureOf(s.first, s.second), 1);

    // Bounds that do not start at 0, and coarser step limits.
    expectSameWalk(boundsOnly(3, 20, 5, 7), 1);
    expectSameWalk(boundsOnly(40, 41, 2, 90), 1);
    expectSameWalk(boundsOnly(7, 7, 7, 7), 1);
    // Limit 0 leaves minStep at 0, limits 3 and 7 make those steps the last level, and 100 is
    // above every step below the side, so just the two coarsest levels remain.
    for (int32_t limit : {0, 3, 7, 100}) {
        expectSameWalk(pictureOf(50, 30), limit);
        expectSameWalk(pictureOf(9, 70), limit);
    }
}

// Every pixel once, except the column or row that a grid side of 2^k - 1
// cannot reach.
TEST(SearchGrid, VisitsEveryPixelOnce) {
    const std::vector<Point> sizes = {{16, 16}, {17, 17}, {16, 10}, {10, 16}, {33, 5},
                                      {3, 3},   {40, 29}, {32, 33}, {64, 64}};
    for (const Point& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.first << " x " << s.second);
        const PixelImage image = pictureOf(s.first, s.second);
        SearchGrid grid = searchGridInit(image, 1);
        std::vector<Point> visited;
        const GridPosition first = searchGridCurrent(grid);
        if (first.status == 0) visited.emplace_back(first.x, first.y);
        const std::vector<Point> rest = advanceAll(grid);
        visited.insert(visited.end(), rest.begin(), rest.end());

        const std::set<Point> unique(visited.begin(), visited.end());
        EXPECT_EQ(unique.size(), visited.size()) << "a pixel was visited twice";
        // If d is itself 2^k - 1, the grid side equals d and offers d positions for d + 1 pixels,
        // so the last column or row of that length is missed. 16 x 10 loses column 15 but no row,
        // which leaves 15 * 10 = 150 pixels; 17 x 17 gets side 31 and loses nothing.
        const int32_t d = std::max(s.first, s.second) - 1;
        const bool sideIsMersenne = ((d + 1) & d) == 0;
        int32_t missingColumns = (sideIsMersenne && s.first - 1 == d) ? 1 : 0;
        int32_t missingRows = (sideIsMersenne && s.second - 1 == d) ? 1 : 0;
        const size_t reachable = static_cast<size_t>(s.first - missingColumns) *
                                 static_cast<size_t>(s.second - missingRows);
        EXPECT_EQ(unique.size(), reachable);
        for (const Point& p : unique) {
            EXPECT_LT(p.first, s.first - missingColumns);
            EXPECT_LT(p.second, s.second - missingRows);
        }
    }
    // 16 x 16: the grid side is 15, so column 15 and row 15 stay unvisited.
    const PixelImage square = pictureOf(16, 16);
    SearchGrid grid = searchGridInit(square, 1);
    // The added 1 is the starting position (0, 7), which lies inside the picture but is not in the
    // list; 15 * 15 = 225.
    EXPECT_EQ(advanceAll(grid).size() + 1, 225u);
}

TEST(SearchGrid, TinyPictureHasOnePosition) {
    struct Case {
        int32_t w, h;
    };
    // The distance between the bounds is at most 1 here, so the grid is a single cell made of just
    // its centre. For one column the offset is (0 - 1) / 2, which truncates to 0 and keeps that
    // position on the picture.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        const PixelImage image = pictureOf(c.w, c.h);
        SearchGrid grid = searchGridInit(image, 1);
        EXPECT_EQ(grid.extent, 1);
        EXPECT_EQ(grid.minStep, 0);
        const GridPosition first = searchGridCurrent(grid);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        EXPECT_EQ(first.status, 0);
        const GridPosition next = searchGridAdvance(grid);
        EXPECT_EQ(next.status, 2);
    }
}

TEST(SearchGrid, StaysExhausted) {
    const PixelImage image = pictureOf(5, 3);
    SearchGrid grid = searchGridInit(image, 1);
    advanceAll(grid);
    // Both calls are repeated in turn, because neither may restart the walk or change the answer
    // once it has ended.
    for (int i = 0; i < 5; ++i) {
        const GridPosition current = searchGridCurrent(grid);
        EXPECT_EQ(current.x, -1);
        EXPECT_EQ(current.y, -1);
        EXPECT_EQ(current.status, 2);
        const GridPosition next = searchGridAdvance(grid);
        EXPECT_EQ(next.x, -1);
        EXPECT_EQ(next.y, -1);
        EXPECT_EQ(next.status, 2);
    }
}

// A plain walk of a 100000 x 1 picture steps through billions of positions
// outside it; the skipping walk hands out exactly its 100000 pixels.
TEST(SearchGrid, LongThinPicturesEndAtOnce) {
    // The single row or column lies on the middle line of the first level: the centre is 65535 and
    // the offset across -131071 / 2 = -65535, which gives 0. One level therefore supplies all the
    // pixels.
    for (const Point& s : {Point{100000, 1}, Point{1, 100000}}) {
        SCOPED_TRACE(::testing::Message() << s.first << " x " << s.second);
        const PixelImage image = pictureOf(s.first, s.second);
        SearchGrid grid = searchGridInit(image, 1);
        EXPECT_EQ(grid.extent, 131071);
        std::vector<Point> visited;
        const GridPosition first = searchGridCurrent(grid);
        if (first.status == 0) visited.emplace_back(first.x, first.y);
        const std::vector<Point> rest = advanceAll(grid);
        visited.insert(visited.end(), rest.begin(), rest.end());
        const std::set<Point> unique(visited.begin(), visited.end());
        EXPECT_EQ(visited.size(), 100000u);
        EXPECT_EQ(unique.size(), 100000u);
    }
}

TEST(SearchGrid, LevelResetDerivesTheLevelFields) {
    // The index and the cell start with values that do not fit step 7, so the test fails if the
    // reset leaves them alone.
    SearchGrid grid{};
    grid.step = 7;
    grid.positionIndex = 5;
    grid.cellX = 40;
    grid.cellY = 41;
    searchGridResetLevel(grid);
    EXPECT_EQ(grid.positionIndex, 0);
    EXPECT_EQ(grid.spacing, 8);
    EXPECT_EQ(grid.positionsPerCell, 13);
    EXPECT_EQ(grid.firstCentre, 3);
    EXPECT_EQ(grid.cellX, 3);
    EXPECT_EQ(grid.cellY, 3);
}

}  // namespace
}  // namespace ecc200
