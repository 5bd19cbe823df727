// Structured Append through ecc200_read_image: the parts of one sequence found
// in one picture are joined in position order, whatever order they lie in,
// and a missing part leaves the sequence incomplete; the details records
// that carry it are reached only through the accessors.
#include <gtest/gtest.h>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

struct Part {
    std::string data;
    std::string structapp;  // zint's --structapp=position,count,id; empty for none
    bool gs1 = false;       // data in zint's bracketed GS1 form
};

// Reads the parts, drawn side by side in the given order, in one picture.
OwnedResult readParts(const std::vector<Part>& parts) {
    std::vector<ModuleMatrix> matrices;
    for (const Part& p : parts) {
        std::vector<std::string> args{"--square"};
        if (!p.structapp.empty()) args.push_back("--structapp=" + p.structapp);
        if (p.gs1) args.push_back("--gs1");
        matrices.push_back(encoded(p.data, args));
    }
    std::vector<testing::SymbolInPicture> symbols;
    for (size_t i = 0; i < matrices.size(); ++i) {
        testing::SymbolInPicture s{&matrices[i], {}};
        s.options.moduleSize = 4.0;
        s.options.hasCenter = true;
        s.options.center = Vec2{100.0 + 160.0 * double(i), 100.0};
        symbols.push_back(s);
    }
    RenderOptions picture;
    picture.pictureWidth = 160 * int(parts.size()) + 40;
    picture.pictureHeight = 200;
    OwnedImage image(testing::renderSymbols(symbols, picture).image);
    if (!image) return nullptr;
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    ecc200_options options = optionsWith(0);
    ecc200_result* raw = nullptr;
    ecc200_read_image(&view.image, &options, &raw);
    return OwnedResult(raw);
}

std::string joinedData(const ecc200_sequence& s) {
    return std::string(reinterpret_cast<const char*>(s.data), size_t(s.length));
}

std::vector<int> positionsOf(const ecc200_result& result, const ecc200_sequence& s) {
    std::vector<int> positions;
    for (int i = 0; i < s.part_count; ++i) positions.push_back(result.symbols[s.parts[i]].sa_position);
    return positions;
}

TEST(StructuredAppend, PartsInAnyOrderJoinByPosition) {
    READER_REQUIRE_ZINT();
    OwnedResult result = readParts({{"gamma", "3,3,1077"}, {"alpha ", "1,3,1077"}, {"beta ", "2,3,1077"}});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 3);
    const ecc200_result_details* details = ecc200_get_result_details(result.get());
    ASSERT_TRUE(ECC200_HAS_FIELD(ecc200_result_details, details, sequence_count));
    ASSERT_EQ(details->sequence_count, 1);
    const ecc200_sequence* s = ecc200_get_sequence(result.get(), 0);
    ASSERT_TRUE(ECC200_HAS_FIELD(ecc200_sequence, s, gs1));
    EXPECT_EQ(s->complete, 1);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->file_id, result->symbols[0].sa_file_id);
    EXPECT_EQ(positionsOf(*result, *s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(joinedData(*s), "alpha beta gamma");
    EXPECT_EQ(s->data[s->length], 0);
    ASSERT_NE(s->text, nullptr);
    EXPECT_EQ(std::string(s->text, size_t(s->text_length)), "alpha beta gamma");
    EXPECT_EQ(ecc200_get_sequence(result.get(), 1), nullptr);
}

TEST(StructuredAppend, AMissingPartLeavesTheSequenceIncomplete) {
    READER_REQUIRE_ZINT();
    OwnedResult result = readParts({{"one ", "1,3,1005"}, {"three", "3,3,1005"}, {"other", "1,2,1006"}});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 3);
    const ecc200_result_details* details = ecc200_get_result_details(result.get());
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->sequence_count, 2);
    const ecc200_sequence* first = ecc200_get_sequence(result.get(), 0);
    const ecc200_sequence* second = ecc200_get_sequence(result.get(), 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->complete, 0);
    EXPECT_EQ(first->count, 3);
    EXPECT_EQ(positionsOf(*result, *first), (std::vector<int>{1, 3}));
    EXPECT_EQ(joinedData(*first), "one three");
    EXPECT_EQ(second->complete, 0);
    EXPECT_EQ(second->count, 2);
    EXPECT_EQ(joinedData(*second), "other");
}

TEST(StructuredAppend, Gs1DataIsReadOverTheJoinedMessage) {
    READER_REQUIRE_ZINT();
    // Batch (10) requires a GTIN (01), which only part 1 holds.
    OwnedResult result = readParts({{"[10]ABC", "2,2,1010", true}, {"[01]09521234543213", "1,2,1010", true}});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 2);
    const ecc200_sequence* s = ecc200_get_sequence(result.get(), 0);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->gs1, nullptr);
    EXPECT_EQ(s->gs1->valid, 1);
    EXPECT_STREQ(s->gs1->bracketed, "(01)09521234543213(10)ABC");
    // Each part alone is not faulted for what the other holds.
    for (int i = 0; i < 2; ++i) {
        const ecc200_symbol_details* d = ecc200_get_symbol_details(result.get(), i);
        ASSERT_NE(d->gs1, nullptr);
        EXPECT_EQ(d->gs1->valid, 1) << i;
    }

    // Without part 1 the joined data is no GS1 message.
    OwnedResult partial = readParts({{"[10]ABC", "2,2,1011", true}});
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->symbol_count, 1);
    const ecc200_sequence* alone = ecc200_get_sequence(partial.get(), 0);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->complete, 0);
    EXPECT_EQ(alone->gs1, nullptr);
}

TEST(StructuredAppend, SymbolsOutsideASequenceHaveNone) {
    READER_REQUIRE_ZINT();
    OwnedResult result = readParts({{"plain", ""}});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 1);
    EXPECT_NE(ecc200_get_symbol_details(result.get(), 0), nullptr);
    const ecc200_result_details* details = ecc200_get_result_details(result.get());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->sequence_count, 0);
    EXPECT_EQ(ecc200_get_sequence(result.get(), 0), nullptr);
    EXPECT_EQ(ecc200_get_symbol_details(result.get(), 1), nullptr);
    EXPECT_EQ(ecc200_get_symbol_details(nullptr, 0), nullptr);
    EXPECT_EQ(ecc200_get_result_details(nullptr), nullptr);
    EXPECT_EQ(ecc200_get_symbol_details(result.get(), -1), nullptr);
}

}  // namespace
}  // namespace ecc200::readertest
