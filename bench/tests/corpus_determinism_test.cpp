// The corpus is a function of its seed: the same seed makes the same files
// byte for byte, another seed makes other pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "bench/corpus/corpus_generator.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::bench {
namespace {

uint64_t fileHash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << path;
    return fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string manifestText(const std::string& folder) {
    std::ifstream in(joinPath(folder, "manifest.txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Hash of every file the manifest names, in manifest order.
std::vector<uint64_t> corpusFileHashes(const std::string& folder,
                                       const std::vector<ManifestEntry>& entries) {
    std::vector<uint64_t> hashes;
    for (const ManifestEntry& e : entries) {
        hashes.push_back(fileHash(joinPath(folder, e.bmpFile)));
        hashes.push_back(fileHash(joinPath(folder, e.pictureFile)));
    }
    return hashes;
}

std::vector<ManifestEntry> generate(uint64_t seed, const std::string& folder) {
    CorpusOptions options;
    options.seed = seed;
    options.folder = testing::scratchPath(folder);
    // A symbol category, the JPEG files and the clutter of pictures without a symbol.
    options.categories = {"perspective", "jpeg", "nosymbol"};
    options.jobs = 4;
    std::vector<ManifestEntry> entries;
    std::string error;
    EXPECT_TRUE(generateCorpus(options, entries, &error)) << error;
    return entries;
}

TEST(CorpusGenerator, SameSeedSameManifestAndFiles) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::vector<ManifestEntry> first = generate(7, "corpus-seed7-a");
    const std::vector<ManifestEntry> second = generate(7, "corpus-seed7-b");
    ASSERT_EQ(first.size(), 57u);
    const std::string a = testing::scratchPath("corpus-seed7-a");
    const std::string b = testing::scratchPath("corpus-seed7-b");
    EXPECT_EQ(manifestText(a), manifestText(b));
    EXPECT_EQ(corpusFileHashes(a, first), corpusFileHashes(b, second));

    // The manifest describes what was written: its hashes are the BMP files'.
    for (const ManifestEntry& e : first) EXPECT_EQ(e.bmpHash, fileHash(joinPath(a, e.bmpFile)));
    std::vector<ManifestEntry> reread;
    ASSERT_TRUE(readManifest(joinPath(a, "manifest.txt"), reread));
    ASSERT_EQ(reread.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(formatManifestLine(reread[i]), formatManifestLine(first[i]));
        EXPECT_EQ(reread[i].pictureFile.substr(reread[i].pictureFile.size() - 4),
                  first[i].category == "jpeg" ? ".jpg" : ".bmp");
    }
}

TEST(CorpusGenerator, AnotherSeedOtherPictures) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::vector<ManifestEntry> seven = generate(7, "corpus-seed7-c");
    const std::vector<ManifestEntry> eight = generate(8, "corpus-seed8");
    ASSERT_EQ(seven.size(), eight.size());
    size_t same = 0;
    for (size_t i = 0; i < seven.size(); ++i) {
        EXPECT_EQ(seven[i].name, eight[i].name);
        same += seven[i].bmpHash == eight[i].bmpHash;
    }
    // Blank pictures do not depend on the seed; everything else does.
    size_t blank = 0;
    for (const PictureRecipe& r : corpusRecipes(7))
        blank += r.category == "nosymbol" && r.clutterShapes == 0 && !r.textLines &&
                 r.render.noiseSigma == 0;
    EXPECT_GE(blank, 1u);
    EXPECT_EQ(same, blank);
}

}  // namespace
}  // namespace ecc200::bench
