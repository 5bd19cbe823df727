// The golden tool's recorded search gives what the real exports give, on
// corpus pictures of every category, and the reader's seed search gives the
// same candidate as the decode loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "bench/corpus/corpus_generator.h"
#include "bench/golden/exact_paths.h"
#include "bench/golden/golden_file.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::bench {
namespace {

// The first two pictures of each category (the cheap ones of the corpus's
// seed 1), and two pictures without a symbol: one blank, one tiny clutter.
std::vector<ManifestEntry> samplePictures(const std::string& folder) {
    std::vector<ManifestEntry> entries;
    std::vector<std::string> taken;
    for (const PictureRecipe& r : corpusRecipes(1)) {
        const bool wanted = r.category == "nosymbol"
                                ? (r.name == "nosymbol_000" || r.name == "nosymbol_015")
                                : r.category != "large" &&
                                      std::count(taken.begin(), taken.end(), r.category) < 2;
        if (!wanted) continue;
        taken.push_back(r.category);
        ManifestEntry entry;
        std::string error;
        EXPECT_TRUE(makePicture(r, folder, entry, &error)) << error;
        entries.push_back(entry);
    }
    return entries;
}

// Each test makes its own copy of the pictures, so that tests run in
// parallel processes never read a file that another one is writing.
class ExactPaths : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
        folder_ = testing::scratchPath(
            std::string("exact-paths-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        mkdir(folder_.c_str(), 0755);
        entries_ = samplePictures(folder_);
    }
    std::string folder_;
    std::vector<ManifestEntry> entries_;
};

TEST_F(ExactPaths, RecordedSearchGivesTheExportsBytes) {
    ASSERT_EQ(entries_.size(), 2u * 12 + 2);
    int decoded = 0;
    for (const ManifestEntry& e : entries_)
        for (ExportPath path : allExportPaths()) {
            SCOPED_TRACE(e.name + " " + exportPathName(path));
            const ExactOutcome recorded = runExactPath(path, e, folder_, 0);
            std::vector<uint8_t> bytes;
            const int result = callExport(path, e, folder_, INT_MAX, bytes);
            ASSERT_TRUE(recorded.loaded);
            EXPECT_EQ(result, recorded.decoded ? 1 : 0);
            EXPECT_EQ(bytes, recorded.bytes);
            decoded += result;

            int64_t byStatus = 0;
            for (int64_t n : recorded.statusCounts) byStatus += n;
            EXPECT_EQ(byStatus, recorded.attempts);
            EXPECT_GE(recorded.statusCounts[0], recorded.decoded ? 1 : 0);
            EXPECT_EQ(recorded.statusCounts[0], recorded.candidates);
            if (e.category == "clean") {
                EXPECT_EQ(bytes, e.expected);
            }
            if (!e.hasSymbol) {
                EXPECT_EQ(result, 0);
            }
        }
    // Most of these pictures decode: the comparison is not one of failures.
    EXPECT_GE(decoded, 60);
}

TEST_F(ExactPaths, SeedSearchFindsTheDecodeLoopsCandidate) {
    for (const ManifestEntry& e : entries_)
        for (ExportPath path : {ExportPath::bmpAdaptive, ExportPath::picture}) {
            SCOPED_TRACE(e.name + " " + exportPathName(path));
            const ExactOutcome loop = runExactPath(path, e, folder_, 0);
            const ExactOutcome seeds = runExactPath(path, e, folder_, 1);
            EXPECT_EQ(goldenOutcomeText(seeds), goldenOutcomeText(loop));
            // On one thread the seed search tries each seed once, as the loop does.
            EXPECT_EQ(seeds.attempts, loop.attempts);
            const ExactOutcome threaded = runExactPath(path, e, folder_, 3);
            EXPECT_EQ(goldenOutcomeText(threaded), goldenOutcomeText(loop));
        }
}

TEST_F(ExactPaths, AMissingFileLoadsNothingOnEveryPath) {
    ManifestEntry missing = entries_.front();
    missing.bmpFile = missing.pictureFile = "no-such-picture.bmp";
    for (ExportPath path : allExportPaths()) {
        const ExactOutcome o = runExactPath(path, missing, folder_, 0);
        EXPECT_FALSE(o.loaded) << exportPathName(path);
        EXPECT_EQ(goldenOutcomeText(o), "none");
    }
}

}  // namespace
}  // namespace ecc200::bench
