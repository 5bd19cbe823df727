// The golden file's format, parser and comparison: every kind of change is
// reported, and nothing else.
#include <gtest/gtest.h>

#include "bench/golden/golden_file.h"

namespace ecc200::bench {
namespace {

// Two header lines marked '#', then three results already in key order, so that writing the parsed
// file back can be compared byte for byte. The key is the picture name plus the path, and the last
// result shows "-" standing for a message of no bytes.
const char kGolden[] =
    "# ecc200 exact results\n"
    "# corpus: 2 pictures, manifest fnv1a 0123456789abcdef\n"
    "a_000 bmp128 decoded 414243 1.000,2.000 11.000,2.000 11.000,12.000 1.000,12.000\n"
    "a_000 picture none\n"
    "b_000 bitmap decoded - -0.500,0.250 3.125,0.000 3.000,3.000 0.000,3.000\n";

// A parse error fails the test without stopping it; the caller still gets whatever was parsed.
GoldenFile parsed(const std::string& text) {
    GoldenFile golden;
    std::string error;
    EXPECT_TRUE(parseGoldenFile(text, golden, &error)) << error;
    return golden;
}

// Changes the first match only. A pattern that is not found fails the test and leaves the text as
// it was, so a case cannot pass quietly on unchanged input.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GoldenFile, ParsesHeaderAndResultsAndWritesThemBackSorted) {
    const GoldenFile golden = parsed(kGolden);
    ASSERT_EQ(golden.header.size(), 2u);
    ASSERT_EQ(golden.lines.size(), 3u);
    EXPECT_EQ(golden.lines.at("a_000 picture"), "none");
    EXPECT_EQ(golden.lines.at("b_000 bitmap"),
              "decoded - -0.500,0.250 3.125,0.000 3.000,3.000 0.000,3.000");
    EXPECT_EQ(formatGoldenFile(golden), kGolden);
}

TEST(GoldenFile, RejectsLinesThatAreNoResult) {
    const char* bad[] = {
        "a_000 bmp64 none\n",                            // unknown path
        "a_000 bmp128 decoded 41 1,2 3,4 5,6\n",          // three corners
        "a_000 bmp128 none 41\n",                        // trailing field
        "a_000\n",
    };
    for (const char* line : bad) {
        GoldenFile golden;
        std::string error;
        EXPECT_FALSE(parseGoldenFile(line, golden, &error)) << line;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(GoldenFile, ReportsEachChangeByWhatChanged) {
    // One edit of kGolden and the difference it must cause. Substrings are compared, so the
    // wording around them is free to change.
    struct Case {
        const char* what;
        std::string changedText;
        bool subset;
        std::vector<std::string> expected;  // substrings of the one difference
    };
    const std::string g = kGolden;
    // In the corner case the third of the four corners changes and is reported as top-right:
    // corners run from bottom-left, with y growing upwards.
    const Case cases[] = {
        {"a corner", replaced(g, "11.000,12.000", "11.001,12.000"), false,
         {"a_000 bmp128", "top-right 11.000,12.000 -> 11.001,12.000"}},
        {"a byte", replaced(g, "414243", "414244"), false, {"a_000 bmp128", "bytes 414243 -> 414244"}},
        {"decoded to none", replaced(g, "b_000 bitmap decoded - -0.500,0.250 3.125,0.000 3.000,3.000 0.000,3.000", "b_000 bitmap none"),
         false, {"b_000 bitmap", "-> none"}},
        {"none to decoded", replaced(g, "a_000 picture none", "a_000 picture decoded 41 0.000,0.000 1.000,0.000 1.000,1.000 0.000,1.000"),
         false, {"a_000 picture", "none -> decoded 41"}},
        {"a missing result", replaced(g, "a_000 picture none\n", ""), false,
         {"a_000 picture", "missing"}},
        {"an extra result", g + "c_000 bmpadaptive none\n", false, {"c_000 bmpadaptive", "not in the golden file"}},
        {"another corpus", replaced(g, "0123456789abcdef", "0123456789abcdee"), false,
         {"corpus", "0123456789abcdee"}},
    };
    const GoldenFile expected = parsed(kGolden);
    for (const Case& c : cases) {
        const std::vector<std::string> differences =
            compareGolden(expected, parsed(c.changedText), c.subset);
        // This must stop the test on a mismatch, because differences[0] is read next and an empty
        // vector has no such element.
        ASSERT_EQ(differences.size(), 1u) << c.what;
        for (const std::string& part : c.expected)
            EXPECT_NE(differences[0].find(part), std::string::npos)
                << c.what << ": " << differences[0];
    }
}

TEST(GoldenFile, SameResultsDifferInNothingAndASubsetMissesNothing) {
    const GoldenFile expected = parsed(kGolden);
    EXPECT_TRUE(compareGolden(expected, parsed(kGolden), false).empty());
    // With subset set, results absent from the second file are accepted; the same pair without it
    // gives one difference.
    const GoldenFile part = parsed(replaced(kGolden, "a_000 picture none\n", ""));
    EXPECT_TRUE(compareGolden(expected, part, true).empty());
    EXPECT_EQ(compareGolden(expected, part, false).size(), 1u);
}

TEST(GoldenFile, OutcomeTextRoundsCornersToAThousandthWithoutNegativeZero) {
    ExactOutcome outcome;
    EXPECT_EQ(goldenOutcomeText(outcome), "none");
    outcome.decoded = true;
    outcome.bytes = {0x00, 0xff};
    // Here 1.23449 rounds down to 1.234, 2.0005 goes up to 2.001 and -1.9996 becomes -2.000. The
    // tiny -0.0001 must print as 0.000, since "-0.000" would differ as text from an equal corner.
    outcome.corners[0] = {1.23449, -0.0001};
    outcome.corners[1] = {2.0005, 3.0};
    outcome.corners[2] = {-1.9996, 4.5};
    outcome.corners[3] = {0.0, 1e-9};
    EXPECT_EQ(goldenOutcomeText(outcome),
              "decoded 00ff 1.234,0.000 2.001,3.000 -2.000,4.500 0.000,0.000");
    // Without bytes the field is "-" rather than nothing, so the corners keep their place in the
    // line.
    outcome.bytes.clear();
    EXPECT_EQ(goldenOutcomeText(outcome).substr(0, 10), "decoded - ");
}

}  // namespace
}  // namespace ecc200::bench
