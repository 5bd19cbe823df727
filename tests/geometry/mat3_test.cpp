/*
 * Checks 3x3 transforms that act on row vectors: a point (x, y, 1) is multiplied from the left,
 * the third column yields a weight, and both coordinates are divided by it. In a product the left
 * matrix therefore acts first, and translations sit in the bottom row. Several tests use huge
 * cancelling terms to fix the order of additions, since that order decides the last bits. A weight
 * near zero or a result that is not finite must return 0 and store the failure coordinate in both
 * components.
 */
#include "geometry/mat3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ecc200 {
namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Checks the return code and hands back the output even on failure, so callers can inspect the
// failure coordinate. The -99 start value exposes an output that was never written.
Vec2 apply(const Mat3& m, Vec2 p, int expectedResult = 1) {
    Vec2 out{-99, -99};
    EXPECT_EQ(mat3ApplyPoint(out, p, m), expectedResult) << p.x << "," << p.y;
    return out;
}

void expectNear(const Vec2& got, const Vec2& want, double tol = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Bit r * 3 + c of skipMask exempts element (r, c). The others must equal the identity exactly,
// with no tolerance.
void expectIdentityExcept(const Mat3& m, int skipMask) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (skipMask & (1 << (r * 3 + c))) continue;
            EXPECT_EQ(m.m[r][c], r == c ? 1.0 : 0.0) << r << c;
        }
}

// Builds masks for expectIdentityExcept, to be joined with |. For example bit(2, 1) is 1 << 7 =
// 128.
int bit(int r, int c) { return 1 << (r * 3 + c); }

TEST(Mat3, IdentityLeavesEveryPoint) {
    Mat3 m;
    // Filling with 7 first makes any element the constructor fails to write show up as a mismatch.
    for (auto& row : m.m)
        for (double& e : row) e = 7;
    EXPECT_EQ(&mat3Identity(m), &m);
    expectIdentityExcept(m, 0);
    const Vec2 points[] = {{0, 0}, {1, -1}, {1234.5, 0.25}, {-1e6, 3e6}};
    for (const Vec2& p : points) {
        const Vec2 out = apply(m, p);
        EXPECT_EQ(out.x, p.x);
        EXPECT_EQ(out.y, p.y);
    }
}

TEST(Mat3, ConstructorsSetOnlyTheirElements) {
    // Each constructor starts from the identity, whatever the matrix held.
    Mat3 m;
    for (auto& row : m.m)
        for (double& e : row) e = 7;
    mat3Translation(m, 2, 3);
    EXPECT_EQ(m.m[2][0], 2);
    EXPECT_EQ(m.m[2][1], 3);
    expectIdentityExcept(m, bit(2, 0) | bit(2, 1));

    // The matrix still holds the translation here, so a constructor that skipped the reset to
    // identity would leave 2 and 3 in the bottom row and fail the mask check.
    mat3Rotation(m, 0.3);
    EXPECT_EQ(m.m[0][0], std::cos(0.3));
    EXPECT_EQ(m.m[0][1], std::sin(0.3));
    EXPECT_EQ(m.m[1][0], -std::sin(0.3));
    EXPECT_EQ(m.m[1][1], std::cos(0.3));
    expectIdentityExcept(m, bit(0, 0) | bit(0, 1) | bit(1, 0) | bit(1, 1));

    mat3Scale(m, 2, -1);
    EXPECT_EQ(m.m[0][0], 2);
    EXPECT_EQ(m.m[1][1], -1);
    expectIdentityExcept(m, bit(0, 0) | bit(1, 1));

    // The first argument lands in m[1][0], so x gains 0.25 * y; the second lands in m[0][1], so y
    // gains 0.5 * x.
    mat3Shear(m, 0.25, 0.5);
    EXPECT_EQ(m.m[1][0], 0.25);
    EXPECT_EQ(m.m[0][1], 0.5);
    expectIdentityExcept(m, bit(1, 0) | bit(0, 1));

    Mat3 copy;
    EXPECT_EQ(&mat3Copy(copy, m), &copy);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(copy.m[r][c], m.m[r][c]);
}

TEST(Mat3, ElementaryTransformsMapPoints) {
    struct Case {
        const char* name;
        Mat3 m;
        Vec2 p, expected;
    };
    Mat3 t, s, sh, r90, rm90, r180;
    mat3Translation(t, 2, 3);
    mat3Scale(s, 2, -1);
    mat3Shear(sh, 0, 0.5);
    // The cosine of this rounded angle is about 6e-17 instead of 0, so the rotated points are
    // compared within a tolerance.
    mat3Rotation(r90, kPi / 2);
    mat3Rotation(rm90, -kPi / 2);
    mat3Rotation(r180, kPi);
    const Case cases[] = {
        {"translation", t, {1, 1}, {3, 4}},
        {"scale", s, {1, 1}, {2, -1}},
        {"shear b", sh, {2, 0}, {2, 1}},
        {"rotation +90", r90, {1, 0}, {0, 1}},
        {"rotation -90", rm90, {1, 0}, {0, -1}},
        {"rotation +90 of y", r90, {0, 1}, {-1, 0}},
        {"rotation 180", r180, {2, 3}, {-2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(apply(c.m, c.p), c.expected);
    }
    Mat3 shA;
    mat3Shear(shA, 0.5, 0);
    expectNear(apply(shA, {0, 2}), {1, 2});
}

TEST(Mat3, ProductAppliesTheLeftTransformFirst) {
    Mat3 t, r, tr, rt;
    mat3Translation(t, 1, 0);
    mat3Rotation(r, kPi / 2);
    // With tr the origin moves to (1, 0) and is then turned to (0, 1). With rt the turn leaves the
    // origin in place and the shift then gives (1, 0).
    mat3Multiply(tr, t, r);
    mat3Multiply(rt, r, t);
    expectNear(apply(tr, {0, 0}), {0, 1});
    expectNear(apply(rt, {0, 0}), {1, 0});

    // In place gives the same product.
    Mat3 inPlace = t;
    // The old elements are still needed while the product is formed. Storing results too early
    // would corrupt later sums, which the comparison with tr would show.
    EXPECT_EQ(&mat3MultiplyInPlace(inPlace, r), &inPlace);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(inPlace.m[i][j], tr.m[i][j]);
}

TEST(Mat3, ProductSumsRowTimesColumn) {
    Mat3 a, b, out;
    int k = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            a.m[i][j] = k;
            b.m[i][j] = 10 - k;
            ++k;
        }
    // The first element is 1*9 + 2*6 + 3*3 = 30. The inputs are small integers, so exact
    // comparison is valid.
    mat3Multiply(out, a, b);
    // a = [1 2 3; 4 5 6; 7 8 9], b = [9 8 7; 6 5 4; 3 2 1]
    const double expected[3][3] = {{30, 24, 18}, {84, 69, 54}, {138, 114, 90}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(out.m[i][j], expected[i][j]);
}

TEST(Mat3, PointTransformAddsTheConstantTermLast) {
    // The products cancel exactly and the constant term is added last, so
    // each sum is that constant; adding it before either product would lose
    // it to rounding against 1e16.
    Mat3 m;
    // Doubles near 1e16 are 2 apart. Adding the weight's 1 early would drop it and turn the weight
    // into 0, while adding the 3 early would make y come out as 4.
    mat3Identity(m);
    m.m[1][2] = 1e16;   // y * m12
    m.m[0][2] = -1e16;  // x * m02
    m.m[2][2] = 1;
    m.m[1][0] = 1e16;
    m.m[0][0] = -1e16;
    m.m[2][0] = 2;
    m.m[1][1] = -1e16;
    m.m[0][1] = 1e16;
    m.m[2][1] = 3;
    Vec2 out{};
    ASSERT_EQ(mat3ApplyPoint(out, Vec2{1, 1}, m), 1);
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 3);
    // With the weight's constant at 0 the weight is exactly 0: a failure.
    m.m[2][2] = 0;
    EXPECT_EQ(mat3ApplyPoint(out, Vec2{1, 1}, m), 0);
}

TEST(Mat3, ProductAddsTheTermsInColumnOrder) {
    // out[r][c] = ((a[r][0] b[0][c] + a[r][1] b[1][c]) + a[r][2] b[2][c]).
    Mat3 a, b, out;
    mat3Identity(a);
    mat3Identity(b);
    a.m[0][0] = 1e16;
    a.m[0][1] = 1;
    a.m[0][2] = -1e16;
    b.m[0][0] = b.m[1][0] = b.m[2][0] = 1;
    mat3Multiply(out, a, b);
    // (1e16 + 1) rounds to 1e16, so the sum is 0; another order gives 1.
    EXPECT_EQ(out.m[0][0], 0);
    // Now the first two terms cancel before the 1 is added, so it survives. Together with the
    // previous sum this rules out adding the last two terms first, which would give 0 here.
    a.m[0][1] = -1e16;
    a.m[0][2] = 1;
    mat3Multiply(out, a, b);
    EXPECT_EQ(out.m[0][0], 1);
}

TEST(Mat3, ZeroWeightColumnFailsEveryPoint) {
    Mat3 m;
    mat3Identity(m);
    // With the whole third column at 0, the weight is 0 for any finite point, wherever it lies.
    m.m[0][2] = m.m[1][2] = m.m[2][2] = 0;
    const Vec2 points[] = {{0, 0}, {1, 2}, {-5, 1e6}};
    for (const Vec2& p : points) {
        const Vec2 out = apply(m, p, 0);
        EXPECT_EQ(out.x, kMat3FailedCoordinate);
        EXPECT_EQ(out.y, kMat3FailedCoordinate);
    }
    // The failure coordinate is a finite number, so testing a coordinate with isfinite does not
    // reveal a failure; the return code does.
    EXPECT_EQ(kMat3FailedCoordinate, static_cast<double>(std::numeric_limits<float>::max()));
}

// The guard looks at the magnitude of the weight, so small negative weights fail as well. At 2e-6
// the division goes ahead and 1 / 2e-6 = 5e5; the tolerance is widened because doubles of that
// size are further apart than 1e-12.
TEST(Mat3, WeightGuardIsOneMillionth) {
    Mat3 m;
    mat3Identity(m);
    m.m[2][2] = 9e-7;
    apply(m, {1, 1}, 0);
    m.m[2][2] = -9e-7;
    apply(m, {1, 1}, 0);
    m.m[2][2] = 2e-6;
    expectNear(apply(m, {1, 1}), {5e5, 5e5}, 1e-6);
}

TEST(Mat3, ResultThatIsNotFiniteFails) {
    struct Case {
        const char* name;
        Vec2 p;
        double element;  // value written into m[2][0]
        double weight;   // value written into m[2][2]
    };
    // These reach failure by different routes. An infinite point gives inf * 0, which is not a
    // number, in the weight; 1e305 / 1e-5 exceeds the range of a double. An infinite weight would
    // yield the finite quotient 0, so checking the quotients alone would not catch it.
    const Case cases[] = {
        {"not-a-number point", {kNaN, 0}, 0, 1},
        {"infinite point", {kInf, 0}, 0, 1},
        {"overflowing quotient", {1e305, 0}, 0, 1e-5},
        {"not-a-number element", {1, 1}, kNaN, 1},
        {"not-a-number weight", {1, 1}, 0, kNaN},
        {"infinite weight", {1, 1}, 0, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat3 m;
        mat3Identity(m);
        m.m[2][0] = c.element;
        m.m[2][2] = c.weight;
        const Vec2 out = apply(m, c.p, 0);
        EXPECT_EQ(out.x, kMat3FailedCoordinate);
        EXPECT_EQ(out.y, kMat3FailedCoordinate);
    }
}

// A failed call overwrites the point with the failure coordinate, so a caller who still needs the
// input must keep a copy.
TEST(Mat3, ApplyInPlaceCopiesTheResultEvenOnFailure) {
    Mat3 t;
    mat3Translation(t, 2, 3);
    Vec2 p{1, 1};
    EXPECT_EQ(mat3ApplyPointInPlace(p, t), 1);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    t.m[2][2] = 0;
    EXPECT_EQ(mat3ApplyPointInPlace(p, t), 0);
    EXPECT_EQ(p.x, kMat3FailedCoordinate);
    EXPECT_EQ(p.y, kMat3FailedCoordinate);
}

// The arguments 2, 3 and 5 all differ, so swapping any two of them changes an expected element.
// The Y forms exchange the roles of the axes: the 3 / 2 ratio moves to m[1][1] and the weight term
// to m[1][2].
TEST(Mat3, TapersFollowTheGeneralFormulas) {
    Mat3 m;
    mat3TaperX(m, 2, 3, 5);
    EXPECT_DOUBLE_EQ(m.m[0][0], 3.0 / 2);
    EXPECT_DOUBLE_EQ(m.m[1][1], 5.0 / 2);
    EXPECT_DOUBLE_EQ(m.m[0][2], (3.0 - 2) / (2 * 5));
    expectIdentityExcept(m, bit(0, 0) | bit(1, 1) | bit(0, 2));
    mat3TaperXInverse(m, 2, 3, 5);
    EXPECT_DOUBLE_EQ(m.m[0][0], 2.0 / 3);
    EXPECT_DOUBLE_EQ(m.m[1][1], 2.0 / 5);
    EXPECT_DOUBLE_EQ(m.m[0][2], (2.0 - 3) / (3 * 5));
    expectIdentityExcept(m, bit(0, 0) | bit(1, 1) | bit(0, 2));
    mat3TaperY(m, 2, 3, 5);
    EXPECT_DOUBLE_EQ(m.m[0][0], 5.0 / 2);
    EXPECT_DOUBLE_EQ(m.m[1][1], 3.0 / 2);
    EXPECT_DOUBLE_EQ(m.m[1][2], (3.0 - 2) / (2 * 5));
    expectIdentityExcept(m, bit(0, 0) | bit(1, 1) | bit(1, 2));
    mat3TaperYInverse(m, 2, 3, 5);
    EXPECT_DOUBLE_EQ(m.m[0][0], 2.0 / 5);
    EXPECT_DOUBLE_EQ(m.m[1][1], 2.0 / 3);
    EXPECT_DOUBLE_EQ(m.m[1][2], (2.0 - 3) / (3 * 5));
    expectIdentityExcept(m, bit(0, 0) | bit(1, 1) | bit(1, 2));
}

TEST(Mat3, TapersActOnTheUnitSquare) {
    struct Case {
        const char* name;
        int which;  // 0 X, 1 X inverse, 2 Y, 3 Y inverse
        Vec2 p, expected;
    };
    // For X the arguments 2, 1, 1 give m00 = m11 = 0.5 and m02 = -0.5. The point (0.5, 1) has
    // weight 1 - 0.25 = 0.75, hence (0.25 / 0.75, 0.5 / 0.75) = (1/3, 2/3). On x = 1 the weight is
    // 0.5 and cancels the scale, so that edge stays fixed.
    const Case cases[] = {
        {"X keeps x=1", 0, {1, 1}, {1, 1}},
        {"X keeps x=1 low", 0, {1, 0.3}, {1, 0.3}},
        {"X halves y on x=0", 0, {0, 1}, {0, 0.5}},
        {"X middle", 0, {0.5, 1}, {1.0 / 3, 2.0 / 3}},
        {"X inverse middle", 1, {1.0 / 3, 2.0 / 3}, {0.5, 1}},
        {"X inverse doubles y on x=0", 1, {0, 0.5}, {0, 1}},
        {"Y halves x on y=1", 2, {1, 1}, {0.5, 1}},
        {"Y keeps y=0", 2, {1, 0}, {1, 0}},
        {"Y inverse doubles x on y=1", 3, {0.5, 1}, {1, 1}},
        {"Y inverse keeps y=0", 3, {0.7, 0}, {0.7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat3 m;
        switch (c.which) {
            case 0: mat3TaperX(m, 2, 1, 1); break;
            case 1: mat3TaperXInverse(m, 2, 1, 1); break;
            case 2: mat3TaperY(m, 1, 2, 1); break;
            default: mat3TaperYInverse(m, 1, 2, 1); break;
        }
        expectNear(apply(m, c.p), c.expected);
    }
}

TEST(Mat3, TaperPairsAreInverses) {
    const double ks[] = {0.5, 0.9, 1.3, 2.0, 4.0};
    const Vec2 points[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.25, 0.75}, {0.6, 0.1}};
    for (double k : ks) {
        Mat3 x, xi, y, yi, px, py;
        mat3TaperX(x, k, 1, 1);
        mat3TaperXInverse(xi, k, 1, 1);
        mat3TaperY(y, 1, k, 1);
        mat3TaperYInverse(yi, 1, k, 1);
        // The weight terms must cancel in the product: for k = 2, m02 is 0.5 * 1 - 0.5 = 0, which
        // leaves the identity up to rounding.
        mat3Multiply(px, x, xi);
        mat3Multiply(py, y, yi);
        for (const Vec2& p : points) {
            expectNear(apply(px, p), p, 1e-12);
            expectNear(apply(py, p), p, 1e-12);
        }
    }
}

// The constructor reports nothing when its divisor is 0; the division simply yields infinity. The
// trouble surfaces when a point is applied, where the weight is no longer finite.
TEST(Mat3, ZeroDivisorTaperGivesNonFiniteElementsThatFail) {
    Mat3 m;
    mat3TaperX(m, 0, 1, 1);
    EXPECT_FALSE(std::isfinite(m.m[0][0]));
    apply(m, {0.5, 0.5}, 0);
}

}  // namespace
}  // namespace ecc200
