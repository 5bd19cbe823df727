// The options record: its defaults, a caller's older and shorter struct, the
// size families and the thread count.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

TEST(ReadOptions, InitFillsTheDefaults) {
    ecc200_options options;
    std::memset(&options, 0xA5, sizeof options);
    ecc200_options_init(&options);
    EXPECT_EQ(options.size, sizeof(ecc200_options));
    EXPECT_EQ(options.time_limit_ms, 5000);
    EXPECT_EQ(options.threads, 0);
    EXPECT_EQ(options.max_symbols, 1);
    EXPECT_EQ(options.sizes, ECC200_SIZES_ALL);
    EXPECT_EQ(options.strategies, ECC200_STRATEGY_ALL);
    EXPECT_EQ(options.exact, 0);
    EXPECT_EQ(options.max_pixels, 100000000LL);
    EXPECT_EQ(options.effort, ECC200_EFFORT_BALANCED);
    EXPECT_EQ(options.quality, ECC200_QUALITY_OFF);
    ecc200_options_init(nullptr);  // ignored
}

TEST(ReadOptions, TheStrategyListNamesEveryStrategyOnceAndEveryFoundValue) {
    std::set<unsigned> bits;
    std::set<std::string> names;
    const char* name = nullptr;
    int index = 0;
    for (; unsigned bit = ecc200_strategy_info(index, &name); ++index) {
        SCOPED_TRACE(index);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(bit & (bit - 1), 0u) << "one bit";
        EXPECT_EQ(bit & ~ECC200_STRATEGY_ALL, 0u);
        EXPECT_TRUE(bits.insert(bit).second);
        EXPECT_TRUE(names.insert(name).second);
        EXPECT_STREQ(ecc200_strategy_name(bit), name);
    }
    EXPECT_GE(index, 10);
    EXPECT_TRUE(bits.count(ECC200_STRATEGY_MARGIN) && bits.count(ECC200_STRATEGY_DAMAGED));
    const char* untouched = "untouched";
    name = untouched;
    EXPECT_EQ(ecc200_strategy_info(index, &name), 0u);
    EXPECT_EQ(ecc200_strategy_info(-1, &name), 0u);
    EXPECT_EQ(name, untouched);
    EXPECT_NE(ecc200_strategy_info(0, nullptr), 0u) << "the name is optional";

    const struct {
        unsigned value;
        const char* name;
    } found[] = {{0, "exact"},
                 {ECC200_FOUND_SPARSE, "sparse"},
                 {ECC200_FOUND_REDUCED_2, "reduced 1/2"},
                 {ECC200_FOUND_REDUCED_3, "reduced 1/3"},
                 {ECC200_FOUND_REDUCED_4, "reduced 1/4"},
                 {ECC200_STRATEGY_MIRROR, "mirror"}};
    for (const auto& f : found) EXPECT_STREQ(ecc200_strategy_name(f.value), f.name) << f.value;
    EXPECT_EQ(ecc200_strategy_name(0x8000), nullptr);
    EXPECT_EQ(ecc200_strategy_name(ECC200_STRATEGY_MIRROR | ECC200_STRATEGY_SMOOTH), nullptr);
}

TEST(ReadOptions, AnOlderShorterStructTakesTheDefaultsOfTheMissingFields) {
    READER_REQUIRE_ZINT();
    RenderOptions render;
    render.moduleSize = 4.0;
    const PixelView view = renderedView(encoded("older struct"), render);

    // Fields beyond the size hold values that would refuse the picture or
    // spoil the call; they must not be read.
    ecc200_options options = optionsWith(1);
    options.max_pixels = 1;
    readViewData(view.image, &options, ECC200_STATUS_TOO_LARGE);

    struct SizeCase {
        const char* name;
        size_t size;
    };
    const SizeCase sizes[] = {
        {"without effort", offsetof(ecc200_options, effort)},
        {"without max_pixels", offsetof(ecc200_options, max_pixels)},
        {"without exact", offsetof(ecc200_options, exact)},
        {"without sizes", offsetof(ecc200_options, sizes)},
        {"time_limit_ms only", offsetof(ecc200_options, time_limit_ms) + sizeof(int)},
        {"ending inside max_pixels", offsetof(ecc200_options, max_pixels) + 4},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.name);
        ecc200_options o = optionsWith(1);
        o.size = static_cast<unsigned>(c.size);
        o.effort = 99;
        if (c.size < offsetof(ecc200_options, max_pixels) + sizeof o.max_pixels) o.max_pixels = 1;
        if (c.size <= offsetof(ecc200_options, exact)) o.exact = 7;
        if (c.size <= offsetof(ecc200_options, sizes)) o.sizes = 0;
        EXPECT_EQ(readViewData(view.image, &o), std::vector<std::string>{"older struct"});
    }
}

TEST(ReadOptions, SizeFamiliesRestrictWhatIsReported) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix square = encoded("square", {"--vers=3"});     // 14 x 14
    const ModuleMatrix rectangle = encoded("oblong", {"--vers=27"});  // 12 x 26
    // Confirms that the version number chosen really gave the 12-row rectangle, on which the
    // expected statuses below depend.
    ASSERT_EQ(rectangle.rows, 12);
    struct Case {
        const ModuleMatrix* matrix;
        const char* text;
        // A bit mask, so families can be combined: rectangle | DMRE still leaves the square symbol
        // out.
        unsigned sizes;
        int status;
    };
    const Case cases[] = {
        {&square, "square", ECC200_SIZES_SQUARE, ECC200_STATUS_DECODED},
        {&square, "square", ECC200_SIZES_RECTANGLE | ECC200_SIZES_DMRE, ECC200_STATUS_NO_SYMBOL},
        {&rectangle, "oblong", ECC200_SIZES_RECTANGLE, ECC200_STATUS_DECODED},
        {&rectangle, "oblong", ECC200_SIZES_SQUARE, ECC200_STATUS_NO_SYMBOL},
        {&rectangle, "oblong", ECC200_SIZES_ALL, ECC200_STATUS_DECODED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with sizes " + std::to_string(c.sizes));
        RenderOptions render;
        render.moduleSize = 5.0;
        const PixelView view = renderedView(*c.matrix, render);
        ecc200_options options = optionsWith(1);
        options.sizes = c.sizes;
        // Clears every strategy bit, so the outcome of each case is tested without the strategies
        // that the defaults turn on.
        options.strategies = 0;
        const std::vector<std::string> data = readViewData(view.image, &options, c.status);
        // The status is passed to readViewData for both outcomes, but there is text to compare
        // only when a symbol was decoded.
        if (c.status == ECC200_STATUS_DECODED) {
            EXPECT_EQ(data, std::vector<std::string>{c.text});
        }
    }
}

}  // namespace
}  // namespace ecc200::readertest
