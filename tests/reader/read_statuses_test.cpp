// What a read call reports when it reads nothing: each failure has its own
// status, the result record says the same, and nothing is written to the
// standard streams.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/picture_file_writers.h"
#include "reader/reader_memory.h"
#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

// Runs read and checks that its status is also the result's.
template <typename Read>
int statusOf(Read read) {
    // Starts as null so that a call which leaves it unwritten fails the null check below.
    ecc200_result* raw = nullptr;
    const int status = read(&raw);
    // Takes ownership at once, so the record is freed on return whatever the checks find.
    OwnedResult result(raw);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns int.
    // The if below therefore guards the accesses.
    EXPECT_NE(result, nullptr);
    if (result) {
        EXPECT_EQ(result->status, status);
        // Any status but decoded must come with an empty list: a count of 0 and a null pointer,
        // never leftovers of a partial read.
        if (status != ECC200_STATUS_DECODED) {
            EXPECT_EQ(result->symbol_count, 0);
            EXPECT_EQ(result->symbols, nullptr);
        }
    }
    return status;
}

OwnedImage blankPicture(int width, int height) {
    OwnedImage image(createPixelImage(width, height));
    // White in three bytes a pixel, with no padding between rows. The cast comes first so that the
    // whole product is computed as size_t. When the allocation fails the null image is returned,
    // and the tests assert on it.
    if (image) std::memset(image->pixels, 255, static_cast<size_t>(width) * height * 3);
    return image;
}

// Grey noise: edges everywhere, no symbol; the search takes long to end.
OwnedImage noisePicture(int width, int height) {
    OwnedImage image(createPixelImage(width, height));
    // A fixed start value gives the same picture on every run.
    uint32_t state = 12345;
    // The null test sits in the loop condition, so a failed allocation skips the loop and returns
    // null.
    for (size_t i = 0; image && i < static_cast<size_t>(width) * height; ++i) {
        state = state * 1664525u + 1013904223u;
        // Tests the top bit of the state. The low bits of such a generator repeat after short
        // periods and would draw regular patterns instead of noise.
        const uint8_t v = (state >> 24) > 127 ? 230 : 20;
        // Equal channels keep the pixel grey.
        image->pixels[3 * i] = image->pixels[3 * i + 1] = image->pixels[3 * i + 2] = v;
    }
    return image;
}

TEST(ReadStatuses, MissingFileAndNotAPictureCannotLoad) {
    const std::string missing = scratchFor("does-not-exist.png");
    const std::string text = scratchFor("not-a-picture.png");
    // Must succeed, or this case would merely repeat the missing file.
    ASSERT_TRUE(testing::writeFileBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'}));
    // An empty name gives the scratch folder itself, a path that exists but is no file.
    const std::string folder = testing::scratchPath("");
    for (const std::string& path : {missing, text, folder}) {
        SCOPED_TRACE(path);
        // Null options are accepted, so the failure comes from the path alone.
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_file(path.c_str(), nullptr, r); }),
                  ECC200_STATUS_CANNOT_LOAD);
    }
}

TEST(ReadStatuses, NoSymbolWhenTheSearchEnds) {
    OwnedImage blank = blankPicture(200, 150);
    ASSERT_TRUE(blank);
    const PixelView view = viewOf(*blank, ECC200_GRAY8, 0);
    for (int exact : {0, 1}) {
        ecc200_options options = optionsWith(1);
        options.exact = exact;
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_image(&view.image, &options, r); }),
                  ECC200_STATUS_NO_SYMBOL)
            << "exact " << exact;
    }
}

TEST(ReadStatuses, TimeLimitWhenTheLimitEndsTheSearch) {
    // Large enough that the search is still running when one millisecond is over. A small picture
    // could be finished first and report no symbol.
    OwnedImage noise = noisePicture(1500, 1500);
    ASSERT_TRUE(noise);
    const PixelView view = viewOf(*noise, ECC200_GRAY8, 0);
    // A limit of -1 ends the search as well: unlike a negative thread count, it is not an invalid
    // argument.
    for (int limit : {-1, 1}) {
        for (int exact : {0, 1}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + ", exact " + std::to_string(exact));
            ecc200_options options = optionsWith(1, limit);
            options.exact = exact;
            EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_image(&view.image, &options, r); }),
                      ECC200_STATUS_TIME_LIMIT);
        }
    }
}

TEST(ReadStatuses, TooLargeBeforeThePictureIsAllocated) {
    OwnedImage blank = blankPicture(100, 50);
    ASSERT_TRUE(blank);
    const PixelView view = viewOf(*blank, ECC200_BGR24, 0);
    const std::string bmp = writeBmp(*blank, "blank.bmp");
    HBITMAP bitmap = bitmapOf(*blank);
    ASSERT_NE(bitmap, nullptr);
    ecc200_options options = optionsWith(1);
    // The picture has 100 x 50 = 5000 pixels, so 4999 refuses it and 5000 lets it through to a
    // search that finds nothing. The limit is inclusive, and the same for a view, a file and a
    // bitmap.
    for (long long limit : {4999LL, 5000LL}) {
        options.max_pixels = limit;
        const int expected = limit < 5000 ? ECC200_STATUS_TOO_LARGE : ECC200_STATUS_NO_SYMBOL;
        SCOPED_TRACE("max_pixels " + std::to_string(limit));
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_image(&view.image, &options, r); }),
                  expected);
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_file(bmp.c_str(), &options, r); }),
                  expected);
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_bitmap(bitmap, &options, r); }),
                  expected);
    }
    DataMatrixDeleteBitmap(bitmap);

    // 20000 x 20000 announced by a tiny file: refused by the default limit
    // from its header, without decoding 400 million pixels.
    const std::string gif = scratchFor("announces-400-megapixels.gif");
    ASSERT_TRUE(testing::writeFileBytes(gif, testing::gifWithScreen(20000, 20000)));
    EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_file(gif.c_str(), nullptr, r); }),
              ECC200_STATUS_TOO_LARGE);
}

TEST(ReadStatuses, InvalidArguments) {
    OwnedImage blank = blankPicture(40, 30);
    ASSERT_TRUE(blank);
    const PixelView good = viewOf(*blank, ECC200_RGB24, 0);
    struct ViewCase {
        const char* name;
        ecc200_image image;
    };
    const ecc200_image g = good.image;
    const ViewCase views[] = {
        {"null pixels", {nullptr, g.width, g.height, 0, g.format}},
        {"width 0", {g.pixels, 0, g.height, 0, g.format}},
        {"negative height", {g.pixels, g.width, -1, 0, g.format}},
        {"format 0", {g.pixels, g.width, g.height, 0, 0}},
        {"format 6", {g.pixels, g.width, g.height, 0, 6}},
        {"stride below the row", {g.pixels, g.width, g.height, g.width * 3 - 1, g.format}},
        {"negative stride", {g.pixels, g.width, g.height, -g.width * 3, g.format}},
    };
    for (const ViewCase& c : views) {
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_image(&c.image, nullptr, r); }),
                  ECC200_STATUS_INVALID_ARGUMENT)
            << c.name;
    }
    EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_image(nullptr, nullptr, r); }),
              ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_file(nullptr, nullptr, r); }),
              ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_file("", nullptr, r); }),
              ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_bitmap(nullptr, nullptr, r); }),
              ECC200_STATUS_INVALID_ARGUMENT);
    // A handle that is not a live bitmap.
    HBITMAP deleted = bitmapOf(*blank);
    ASSERT_NE(deleted, nullptr);
    DataMatrixDeleteBitmap(deleted);
    EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_bitmap(deleted, nullptr, r); }),
              ECC200_STATUS_INVALID_ARGUMENT);
    // No result pointer: nothing to report in.
    EXPECT_EQ(ecc200_read_image(&good.image, nullptr, nullptr), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(ecc200_read_file("x.png", nullptr, nullptr), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(ecc200_read_bitmap(nullptr, nullptr, nullptr), ECC200_STATUS_INVALID_ARGUMENT);

    struct OptionCase {
        const char* name;
        void (*spoil)(ecc200_options&);
    };
    const OptionCase options[] = {
        {"size 0", [](ecc200_options& o) { o.size = 0; }},
        {"size short of time_limit_ms",
         [](ecc200_options& o) { o.size = offsetof(ecc200_options, time_limit_ms) + 3; }},
        {"size beyond the struct", [](ecc200_options& o) { o.size = sizeof(ecc200_options) + 1; }},
        {"negative threads", [](ecc200_options& o) { o.threads = -1; }},
        {"negative max_symbols", [](ecc200_options& o) { o.max_symbols = -2; }},
        {"no sizes", [](ecc200_options& o) { o.sizes = 0; }},
        {"unknown size family", [](ecc200_options& o) { o.sizes = 8; }},
        {"unknown strategy bit", [](ecc200_options& o) { o.strategies = 0x10000; }},
        {"a mask of bits no strategy has", [](ecc200_options& o) { o.strategies = 0x8000; }},
        {"exact 2", [](ecc200_options& o) { o.exact = 2; }},
        {"max_pixels 0", [](ecc200_options& o) { o.max_pixels = 0; }},
        {"effort 0", [](ecc200_options& o) { o.effort = 0; }},
        {"effort 4", [](ecc200_options& o) { o.effort = 4; }},
        {"negative effort", [](ecc200_options& o) { o.effort = -1; }},
    };
    for (const OptionCase& c : options) {
        ecc200_options o = optionsWith(1);
        c.spoil(o);
        EXPECT_EQ(statusOf([&](ecc200_result** r) { return ecc200_read_image(&good.image, &o, r); }),
                  ECC200_STATUS_INVALID_ARGUMENT)
            << c.name;
    }
}

TEST(ReadStatuses, OutOfMemoryAtEveryAllocationIsAStatus) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix matrix = encoded("memory");
    RenderOptions render;
    render.moduleSize = 4.0;
    OwnedImage image(testing::renderSymbol(matrix, render).image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    HBITMAP bitmap = bitmapOf(*image);
    ASSERT_NE(bitmap, nullptr);
    const std::string bmp = writeBmp(*image, "memory.bmp");
    using Read = int (*)(const void*, ecc200_result**);
    struct InputCase {
        const char* name;
        const void* input;
        Read read;
    };
    const InputCase inputs[] = {
        {"view", &view.image,
         [](const void* in, ecc200_result** r) {
             return ecc200_read_image(static_cast<const ecc200_image*>(in), nullptr, r);
         }},
        {"bitmap", bitmap,
         [](const void* in, ecc200_result** r) {
             return ecc200_read_bitmap(static_cast<HBITMAP>(const_cast<void*>(in)), nullptr, r);
         }},
        {"file", bmp.c_str(),
         [](const void* in, ecc200_result** r) { return ecc200_read_file(static_cast<const char*>(in), nullptr, r); }},
        // Grading and the quality record allocate after the search.
        {"view, print quality graded", &view.image,
         [](const void* in, ecc200_result** r) {
             ecc200_options options;
             ecc200_options_init(&options);
             options.quality = ECC200_QUALITY_ISO15415;
             return ecc200_read_image(static_cast<const ecc200_image*>(in), &options, r);
         }},
    };
    std::vector<int> failuresOf;
    for (const InputCase& input : inputs) {
        SCOPED_TRACE(input.name);
        int failures = 0;
        // The n-th allocation fails, for every n until a call gets through.
        for (int64_t n = 1; n < 100; ++n) {
            failReaderAllocation(n);
            ecc200_result* raw = nullptr;
            const int status = input.read(input.input, &raw);
            const bool failed = readerAllocationFailed();
            failReaderAllocation(0);
            OwnedResult result(raw);
            if (!failed) {
                EXPECT_EQ(status, ECC200_STATUS_DECODED);
                ASSERT_NE(result, nullptr);
                EXPECT_EQ(dataOf(result.get()), std::vector<std::string>{"memory"});
                break;
            }
            ++failures;
            EXPECT_EQ(status, ECC200_STATUS_OUT_OF_MEMORY) << "allocation " << n;
            if (n == 1) {
                EXPECT_EQ(result, nullptr) << "the result record itself could not be allocated";
            } else {
                ASSERT_NE(result, nullptr) << "allocation " << n;
                EXPECT_EQ(result->status, ECC200_STATUS_OUT_OF_MEMORY);
                EXPECT_EQ(result->symbol_count, 0);
            }
        }
        // The result, the picture, the symbol list, the symbol and its data at least.
        EXPECT_GE(failures, 5);
        failuresOf.push_back(failures);
    }
    // Grading the one symbol is one allocation more than reading it.
    EXPECT_EQ(failuresOf[3], failuresOf[0] + 1);
    DataMatrixDeleteBitmap(bitmap);
}

TEST(ReadStatuses, NothingIsWrittenToTheStandardStreams) {
    const std::string missing = scratchFor("missing.bmp");
    OwnedImage blank = blankPicture(60, 60);
    ASSERT_TRUE(blank);
    const PixelView view = viewOf(*blank, ECC200_GRAY8, 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Covers a file that cannot load and a search that finds nothing, in both modes. The statuses
    // are not looked at, because other tests check them.
    for (int exact : {0, 1}) {
        ecc200_options options = optionsWith(1);
        options.exact = exact;
        ecc200_result* raw = nullptr;
        ecc200_read_file(missing.c_str(), &options, &raw);
        ecc200_result_free(raw);
        ecc200_read_image(&view.image, &options, &raw);
        ecc200_result_free(raw);
    }
    // Both captures end before the comparisons, so a failure message goes to the real streams.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST(ReadStatuses, StatusTextsAndVersion) {
    // The last two rows, -1 and 7, are no status values and must still give a text, not a null
    // pointer.
    const std::pair<int, const char*> texts[] = {
        {ECC200_STATUS_DECODED, "decoded"},         {ECC200_STATUS_NO_SYMBOL, "no symbol"},
        {ECC200_STATUS_TIME_LIMIT, "time limit"},   {ECC200_STATUS_CANNOT_LOAD, "cannot load"},
        {ECC200_STATUS_OUT_OF_MEMORY, "out of memory"}, {ECC200_STATUS_INVALID_ARGUMENT, "invalid argument"},
        {ECC200_STATUS_TOO_LARGE, "too large"},     {-1, "unknown status"},
        {7, "unknown status"},
    };
    for (const auto& t : texts) EXPECT_STREQ(ecc200_status_text(t.first), t.second) << t.first;
    // Built from the header's macros, so it fails when the library was built with another version
    // than the header states.
    const std::string version = std::to_string(ECC200_VERSION_MAJOR) + "." + std::to_string(ECC200_VERSION_MINOR) +
                                "." + std::to_string(ECC200_VERSION_PATCH);
    EXPECT_EQ(std::string(ecc200_version()), version);
    ecc200_result_free(nullptr);  // ignored
}

}  // namespace
}  // namespace ecc200::readertest
