// The wide set stays apart from the golden corpus, covers the sizes it
// promises, and is a function of its seed like the corpus.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "bench/corpus/corpus_generator.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::bench {
namespace {

TEST(WideSet, KeptApartFromTheCorpus) {
    const std::vector<PictureRecipe> corpus = setRecipes("default", 1);
    const std::vector<PictureRecipe> wide = setRecipes("wide", 1);
    EXPECT_EQ(corpus.size(), corpusRecipes(1).size());
    EXPECT_TRUE(setRecipes("no such set", 1).empty());
    std::set<std::string> corpusNames, corpusCategories;
    for (const PictureRecipe& r : corpus) {
        corpusNames.insert(r.name);
        corpusCategories.insert(r.category);
        EXPECT_EQ(r.scene, SceneKind::plain) << r.name;
    }
    const std::set<std::string> categories(wideCategories().begin(), wideCategories().end());
    std::set<std::string> seen;
    for (const PictureRecipe& r : wide) {
        EXPECT_EQ(corpusNames.count(r.name), 0u) << r.name;
        EXPECT_EQ(corpusCategories.count(r.category), 0u) << r.category;
        EXPECT_EQ(categories.count(r.category), 1u) << r.category;
        EXPECT_NE(r.scene, SceneKind::plain) << r.name;
        seen.insert(r.category);
    }
    EXPECT_EQ(seen, categories);
}

TEST(WideSet, PicturesWithoutSymbolsFromSmallToTwelveMegapixels) {
    int without = 0, large = 0;
    double smallest = 1e9, largest = 0;
    for (const PictureRecipe& r : wideRecipes(1)) {
        const double mp = r.render.pictureWidth * double(r.render.pictureHeight) / 1e6;
        if (r.category == "photo_large") {
            EXPECT_GE(mp, 8.0) << r.name;
            EXPECT_GE(r.render.moduleSize, 8.0) << r.name;
            EXPECT_LE(r.render.moduleSize, 20.0) << r.name;
        }
        if (r.category == "many") {
            EXPECT_EQ(r.symbolCount, 30) << r.name;
        }
        if (r.hasSymbol) continue;
        ++without;
        large += mp >= 8.0;
        smallest = std::min(smallest, mp);
        largest = std::max(largest, mp);
    }
    EXPECT_GE(without, 40);
    EXPECT_GE(large, 4);
    EXPECT_LT(large, without / 4);  // most of them small or medium
    EXPECT_GE(smallest, 0.3);
    EXPECT_LE(largest, 12.5);
}

TEST(WideSet, ManifestLinesListEverySymbolsMessage) {
    ManifestEntry e;
    e.name = "many_000";
    e.category = "many";
    e.bmpFile = "many_000.bmp";
    e.pictureFile = "many_000.bmp";
    e.width = 10;
    e.height = 20;
    e.hasSymbol = true;
    e.allExpected = {{'1', '2'}, {'3'}, {0, 255}};
    e.expected = e.allExpected.front();
    const std::string line = formatManifestLine(e);
    EXPECT_NE(line.find("\t3132,33,00ff"), std::string::npos) << line;
    ManifestEntry back;
    ASSERT_TRUE(parseManifestLine(line, back));
    EXPECT_EQ(back.allExpected, e.allExpected);
    EXPECT_TRUE(isExpected(back, {'3'}));
    EXPECT_TRUE(isExpected(back, {0, 255}));
    EXPECT_FALSE(isExpected(back, {'1'}));
    // The first of the list must be the expected message.
    EXPECT_FALSE(parseManifestLine(line.substr(0, line.rfind('\t')) + "\t33,3132", back));
    // One symbol: eight fields, as the corpus has always written.
    e.allExpected.clear();
    const std::string single = formatManifestLine(e);
    EXPECT_EQ(std::count(single.begin(), single.end(), '\t'), 7);
    ASSERT_TRUE(parseManifestLine(single, back));
    EXPECT_TRUE(isExpected(back, {'1', '2'}));
    EXPECT_FALSE(isExpected(back, {'3'}));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<ManifestEntry> generateWide(uint64_t seed, const std::string& folder) {
    CorpusOptions options;
    options.seed = seed;
    options.set = "wide";
    options.folder = testing::scratchPath(folder);
    // Small pictures: symbols on grids, and other codes drawn by zint.
    options.categories = {"ongrid", "codes"};
    options.jobs = 2;
    std::vector<ManifestEntry> entries;
    std::string error;
    EXPECT_TRUE(generateCorpus(options, entries, &error)) << error;
    return entries;
}

TEST(WideSet, SameSeedSameFilesAnotherSeedOthers) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::vector<ManifestEntry> a = generateWide(3, "wide-seed3-a");
    const std::vector<ManifestEntry> b = generateWide(3, "wide-seed3-b");
    const std::vector<ManifestEntry> c = generateWide(4, "wide-seed4");
    ASSERT_EQ(a.size(), 14u);
    ASSERT_EQ(b.size(), a.size());
    ASSERT_EQ(c.size(), a.size());
    const std::string folderA = testing::scratchPath("wide-seed3-a");
    EXPECT_EQ(fileText(joinPath(folderA, "manifest.txt")),
              fileText(joinPath(testing::scratchPath("wide-seed3-b"), "manifest.txt")));
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string bytes = fileText(joinPath(folderA, a[i].bmpFile));
        EXPECT_EQ(a[i].bmpHash, fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << a[i].name;
        EXPECT_EQ(a[i].hasSymbol, a[i].category == "ongrid") << a[i].name;
        same += a[i].bmpHash == c[i].bmpHash;
    }
    EXPECT_EQ(same, 0u);
    // zint's temporary pictures are gone.
    for (const ManifestEntry& e : a)
        EXPECT_TRUE(fileText(joinPath(folderA, e.name + "_zint_0.png")).empty()) << e.name;
}

}  // namespace
}  // namespace ecc200::bench
