/*
 * Checks that loadPictureFile turns picture files of many formats into bitmaps of the right size
 * and colours, and gives null for what is no picture. File bytes and expected pixels are computed
 * from the same small index and colour tables. Files come either from the byte writers in the
 * testing namespace or from gdk-pixbuf's savers; they go to a scratch path, are loaded, and
 * loadAndCapture turns the bitmap into RGB pixels for comparison. Transparent pictures are
 * expected as they look over white. The lossless cases must match exactly, while JPEG gets a
 * tolerance.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ecc200.h"
#include "image/pixel_image.h"
#include "platform/picture_file_writers.h"
#include "platform/platform.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

using testing::Bytes;
using testing::Rgb;

// Colour levels are straight, not multiplied by the alpha; premultipliedRgba does that where a
// file needs it.
struct Rgba {
    uint8_t r, g, b, a;
};

// A colour with opacity a drawn over white, to the nearest level.
Rgb overWhite(const Rgba& c) {
    // The sum is divided and rounded once, so no error builds up. Level 11 at alpha 128 gives
    // (1408 + 32385) / 255 = 132.5, so 133; alpha 0 gives 255 whatever the colour.
    auto mix = [&](uint8_t v) {
        return static_cast<uint8_t>(std::lround((v * c.a + 255.0 * (255 - c.a)) / 255.0));
    };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

// Lets a unique_ptr release a captured image through destroyPixelImage on every return path.
struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};

// What a loaded file turned into: the bitmap's description and its pixels,
// top row first.
struct Loaded {
    // Stays false unless the file both loaded and could be captured; the pixels are complete only
    // when it is true.
    bool ok = false;
    int width = 0, height = 0, bitsPerPixel = 0;
    std::vector<Rgb> pixels;
};

// Loads through the platform, then reads the bitmap back as pixels. The bitmap is deleted before
// the pixels are read, so this relies on the capture being independent of it.
Loaded loadAndCapture(const std::string& path) {
    Loaded loaded;
    HBITMAP bitmap = loadPictureFile(path.c_str());
    if (bitmap == nullptr) return loaded;
    // Filled in before the capture, so a failed capture returns a size with ok still false.
    DataMatrixGetBitmapInfo(bitmap, &loaded.width, &loaded.height, &loaded.bitsPerPixel);
    std::unique_ptr<PixelImage, ImageDeleter> image(captureBitmap(bitmap));
    EXPECT_TRUE(deleteBitmap(bitmap));
    if (!image) return loaded;
    // The captured pixels are packed three bytes each in the order blue, green, red, with no
    // padding between rows; the indices 2, 1, 0 swap them into Rgb's order.
    for (int i = 0; i < image->width * image->height; ++i)
        loaded.pixels.push_back({image->pixels[3 * i + 2], image->pixels[3 * i + 1], image->pixels[3 * i]});
    loaded.ok = true;
    return loaded;
}

// ---- the pictures ----

const int kWidth = 5;   // odd, so that rows need padding in most formats
const int kHeight = 3;  // and not square, so that a swapped size shows

// Index (x + 2y + 1) mod colours: every row and column differs.
std::vector<int> indexPicture(int colours) {
    // With 16 or 256 colours the rows are 1 to 5, 3 to 7 and 5 to 9, so a flipped or shifted
    // picture shows. The indices are row by row, top row first, like every pixel list here.
    std::vector<int> indices;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) indices.push_back((x + 2 * y + 1) % colours);
    return indices;
}

// The casts wrap modulo 256. As the factors 37, 53 and 91 are odd, no channel repeats a level
// within 256 entries, so a wrong index or swapped channels change the colour. Entry 0 is
// (11,255,200) and entry 1 is (48,202,35), the blue being 291 - 256.
std::vector<Rgb> distinctColours(int count) {
    std::vector<Rgb> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back({static_cast<uint8_t>(i * 37 + 11), static_cast<uint8_t>(255 - i * 53),
                           static_cast<uint8_t>(i * 91 + 200)});
    return colours;
}

// Each index must be below the palette's size; the lookup is not checked.
std::vector<Rgb> coloursOf(const std::vector<int>& indices, const std::vector<Rgb>& palette) {
    std::vector<Rgb> pixels;
    for (int i : indices) pixels.push_back(palette[static_cast<size_t>(i)]);
    return pixels;
}

// Channel levels that 5 bits hold exactly, with their top bits repeated.
std::vector<Rgb> fiveBitColours() {
    // For example the 5-bit value 8 becomes 8 * 8 + 8 / 4 = 66, and 31 becomes 255. Other levels
    // would lose their low bits in a 16-bit file and fail the exact comparison.
    const uint8_t levels[] = {0, 66, 132, 198, 255};
    std::vector<Rgb> pixels;
    // The i / 5 term moves green on by one step per row. Pixel 0 has red and green both at level
    // 0, while pixel 5, right below it, has red 0 and green 66, so the rows differ.
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels.push_back({levels[i % 5], levels[(i / 5 + i) % 5], levels[(i * 3 + 1) % 5]});
    return pixels;
}

// One colour of its own for each pixel, so any misplaced pixel is noticed.
std::vector<Rgb> trueColours() { return distinctColours(kWidth * kHeight); }

// Opaque, fully transparent and half transparent pixels.
std::vector<Rgba> translucentColours() {
    std::vector<Rgba> pixels;
    // There are as many alphas as columns, so each row holds all five and each column has one
    // alpha throughout.
    const uint8_t alphas[] = {255, 0, 128, 255, 64};
    int i = 0;
    for (const Rgb& c : trueColours()) {
        pixels.push_back({c.r, c.g, c.b, alphas[i % 5]});
        ++i;
    }
    return pixels;
}

// The expected result for a file with alpha: what the loader should show after blending with
// white.
std::vector<Rgb> composited(const std::vector<Rgba>& pixels) {
    std::vector<Rgb> out;
    for (const Rgba& p : pixels) out.push_back(overWhite(p));
    return out;
}

// Four bytes per pixel in the order red, green, blue, alpha, with the colour left unmultiplied.
Bytes straightRgba(const std::vector<Rgba>& pixels) {
    Bytes out;
    for (const Rgba& p : pixels) out.insert(out.end(), {p.r, p.g, p.b, p.a});
    return out;
}

// Colours multiplied by their alpha and rounded, as a file with associated
// alpha holds them. Over white such a colour c' gives c' + 255 - a, the same
// level as the straight colour's composite.
Bytes premultipliedRgba(const std::vector<Rgba>& pixels) {
    Bytes out;
    for (const Rgba& p : pixels) {
        // Level 11 at alpha 128 is stored as 5.5 rounded to 6. Over white that is 6 + 255 - 128 =
        // 133, the same as overWhite computes from the straight colour.
        auto times = [&](uint8_t c) { return static_cast<uint8_t>(std::lround(c * p.a / 255.0)); };
        out.insert(out.end(), {times(p.r), times(p.g), times(p.b), p.a});
    }
    return out;
}

// ---- gdk-pixbuf's own savers ----

bool saveWithPixbuf(const std::string& path, const char* type, int width, int height,
                    const std::vector<Rgba>& pixels, bool alpha,
                    const std::vector<std::pair<const char*, const char*>>& options = {}) {
    // Eight bits per channel. The pixels argument must hold width * height entries; without alpha
    // their a values are dropped.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
    if (pixbuf == nullptr) return false;
    guint8* data = gdk_pixbuf_get_pixels(pixbuf);
    // Rows may be padded, so they are addressed by the stride and not by width * channels.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba& c = pixels[static_cast<size_t>(y) * width + x];
            guint8* p = data + y * stride + x * channels;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (alpha) p[3] = c.a;
        }
    // The saver takes the options as two parallel arrays, each ended by a null pointer. Both
    // terminators are needed even when there are no options.
    std::vector<char*> keys, values;
    for (const auto& o : options) {
        keys.push_back(const_cast<char*>(o.first));
        values.push_back(const_cast<char*>(o.second));
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    GError* error = nullptr;
    const gboolean saved = gdk_pixbuf_savev(pixbuf, path.c_str(), type, keys.data(), values.data(), &error);
    // The error belongs to the caller and must be freed. It is reported here because the caller
    // sees only a bool.
    if (error != nullptr) {
        ADD_FAILURE() << "saving " << type << ": " << error->message;
        g_error_free(error);
    }
    // Drops the only reference, which frees the pixel buffer too.
    g_object_unref(pixbuf);
    return saved != FALSE;
}

// Gives plain colours the type that saveWithPixbuf takes.
std::vector<Rgba> opaque(const std::vector<Rgb>& pixels) {
    std::vector<Rgba> out;
    for (const Rgb& c : pixels) out.push_back({c.r, c.g, c.b, 255});
    return out;
}

// ---- the table ----

struct FileCase {
    std::string name;  // also the file name
    // Writes the file to the given path and tells whether that worked. It runs only when the test
    // reaches the case.
    std::function<bool(const std::string&)> write;
    std::vector<Rgb> expected;  // kWidth x kHeight, top row first
};

// The closure keeps its own copy of the file, since the bytes passed in are a temporary that is
// gone before the test writes them.
std::function<bool(const std::string&)> bytes(Bytes file) {
    return [file](const std::string& path) { return testing::writeFileBytes(path, file); };
}

// Builds each file beside its expected pixels from the same indices and palette, so change both
// together. JPEG is not listed, because these cases are compared without tolerance.
std::vector<FileCase> exactCases() {
    const auto two = distinctColours(2);
    const auto sixteen = distinctColours(16);
    const auto all = distinctColours(256);
    const auto four = distinctColours(4);
    const auto i2 = indexPicture(2), i4 = indexPicture(4), i16 = indexPicture(16);
    std::vector<int> i256;
    // Gives 5, 72, 139, 206, 17 and so on: 15 different indices, with many above 127, so that an
    // index taken as a signed byte would show.
    for (int i = 0; i < kWidth * kHeight; ++i) i256.push_back((i * 67 + 5) % 256);
    std::vector<Rgb> greys;
    // A grey file has no palette of its own; this one maps each sample to the equal grey level.
    for (int i = 0; i < 256; ++i) greys.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
    const std::vector<Rgb> blackWhite = {{0, 0, 0}, {255, 255, 255}};

    // Index 3 of the palette GIF and PNG is transparent; the PNG's index 2 is half so.
    std::vector<Rgba> gifTransparent, pngTranslucent;
    // Index 3 comes out white whatever its palette colour. Index 2 in the PNG is blended: its red
    // of 85 at alpha 128 becomes 170.
    for (int i : i4) {
        const Rgb& c = four[static_cast<size_t>(i)];
        gifTransparent.push_back({c.r, c.g, c.b, uint8_t(i == 3 ? 0 : 255)});
        pngTranslucent.push_back({c.r, c.g, c.b, uint8_t(i == 3 ? 0 : i == 2 ? 128 : 255)});
    }

    // The two alpha TIFFs hold the same picture, once premultiplied and once straight, and must
    // load alike. A loader that treats one kind as the other gets the half transparent columns
    // wrong.
    std::vector<FileCase> cases = {
        {"palette-1.bmp", bytes(testing::bmpPaletteFile(kWidth, kHeight, 1, i2, two)), coloursOf(i2, two)},
        {"palette-4.bmp", bytes(testing::bmpPaletteFile(kWidth, kHeight, 4, i16, sixteen)), coloursOf(i16, sixteen)},
        {"palette-8.bmp", bytes(testing::bmpPaletteFile(kWidth, kHeight, 8, i256, all)), coloursOf(i256, all)},
        {"rgb-16.bmp", bytes(testing::bmpTrueColourFile(kWidth, kHeight, 16, fiveBitColours())), fiveBitColours()},
        {"rgb-24.bmp", bytes(testing::bmpTrueColourFile(kWidth, kHeight, 24, trueColours())), trueColours()},
        {"rgb-32.bmp", bytes(testing::bmpTrueColourFile(kWidth, kHeight, 32, trueColours())), trueColours()},
        {"saved-24.bmp",
         [](const std::string& p) { return saveWithPixbuf(p, "bmp", kWidth, kHeight, opaque(trueColours()), false); },
         trueColours()},
        {"palette-1.gif", bytes(testing::gifFile(kWidth, kHeight, 1, {i2}, two, -1)), coloursOf(i2, two)},
        {"palette-8.gif", bytes(testing::gifFile(kWidth, kHeight, 8, {i256}, all, -1)), coloursOf(i256, all)},
        {"transparent.gif", bytes(testing::gifFile(kWidth, kHeight, 2, {i4}, four, 3)), composited(gifTransparent)},
        // An animation loads as its first frame.
        {"animated.gif", bytes(testing::gifFile(kWidth, kHeight, 4, {i16, i4}, sixteen, -1)), coloursOf(i16, sixteen)},
        {"palette-1.png", bytes(testing::pngIndexedFile(kWidth, kHeight, 1, 3, i2, two, {})), coloursOf(i2, two)},
        {"palette-8.png", bytes(testing::pngIndexedFile(kWidth, kHeight, 8, 3, i256, all, {})), coloursOf(i256, all)},
        {"grey-8.png", bytes(testing::pngIndexedFile(kWidth, kHeight, 8, 0, i256, {}, {})), coloursOf(i256, greys)},
        {"translucent-palette.png", bytes(testing::pngIndexedFile(kWidth, kHeight, 2, 3, i4, four, {255, 255, 128, 0})),
         composited(pngTranslucent)},
        {"rgb-24.png",
         [](const std::string& p) { return saveWithPixbuf(p, "png", kWidth, kHeight, opaque(trueColours()), false); },
         trueColours()},
        {"rgba-32.png",
         [](const std::string& p) { return saveWithPixbuf(p, "png", kWidth, kHeight, translucentColours(), true); },
         composited(translucentColours())},
        {"bilevel-1.tif", bytes(testing::tiffIndexedFile(kWidth, kHeight, 1, 1, i2, {})), coloursOf(i2, blackWhite)},
        {"palette-8.tif", bytes(testing::tiffIndexedFile(kWidth, kHeight, 8, 3, i256, all)), coloursOf(i256, all)},
        {"rgb-24.tif",
         [](const std::string& p) { return saveWithPixbuf(p, "tiff", kWidth, kHeight, opaque(trueColours()), false); },
         trueColours()},
        {"rgba-32.tif",
         [](const std::string& p) { return saveWithPixbuf(p, "tiff", kWidth, kHeight, translucentColours(), true); },
         composited(translucentColours())},
        {"associated-alpha-32.tif", bytes(testing::tiffRgbaFile(kWidth, kHeight, premultipliedRgba(translucentColours()), 1)),
         composited(translucentColours())},
        {"unassociated-alpha-32.tif", bytes(testing::tiffRgbaFile(kWidth, kHeight, straightRgba(translucentColours()), 2)),
         composited(translucentColours())},
        {"rgba-32.ico",
         [](const std::string& p) { return saveWithPixbuf(p, "ico", kWidth, kHeight, translucentColours(), true); },
         composited(translucentColours())},
    };
    return cases;
}

// to_string makes numbers of the levels; a byte streamed directly would print as a character.
std::string describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The bitmap must have 32 bits per pixel whatever the file's depth. A failed ASSERT ends the whole
// test, so the formats after it in the table are not tried.
TEST(PictureLoading, EveryFormatAndDepthLoadsAtItsSizeWithItsColours) {
    for (const FileCase& c : exactCases()) {
        const std::string path = testing::scratchPath("load-" + c.name);
        ASSERT_TRUE(c.write(path)) << c.name;
        const Loaded loaded = loadAndCapture(path);
        ASSERT_TRUE(loaded.ok) << c.name;
        EXPECT_EQ(loaded.width, kWidth) << c.name;
        EXPECT_EQ(loaded.height, kHeight) << c.name;
        EXPECT_EQ(loaded.bitsPerPixel, 32) << c.name;
        // Must come before the loop, which indexes both lists by the expected size.
        ASSERT_EQ(loaded.pixels.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Rgb& got = loaded.pixels[i];
            const Rgb& want = c.expected[i];
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << c.name << " pixel " << i % kWidth << "," << i / kWidth << ": got " << describe(got)
                << " want " << describe(want);
        }
    }
}

// JPEG is lossy: flat quadrants, checked at their centres.
TEST(PictureLoading, JpegLoadsAtItsSizeWithItsColours) {
    // Each quadrant is 16 by 24 pixels, whole 8 by 8 JPEG blocks, and the unequal sides reveal a
    // swapped size.
    const int width = 32, height = 48;
    const Rgb quadrant[4] = {{200, 30, 40}, {20, 160, 60}, {30, 40, 170}, {250, 240, 200}};
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Adds 2 for the lower half and 1 for the right half, so quadrants run top left, top
            // right, bottom left, bottom right.
            const Rgb& c = quadrant[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            pixels.push_back({c.r, c.g, c.b, 255});
        }
    const std::string path = testing::scratchPath("load-quadrants.jpg");
    ASSERT_TRUE(saveWithPixbuf(path, "jpeg", width, height, pixels, false, {{"quality", "100"}}));
    const Loaded loaded = loadAndCapture(path);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.width, width);
    EXPECT_EQ(loaded.height, height);
    ASSERT_EQ(loaded.pixels.size(), static_cast<size_t>(width * height));
    for (int q = 0; q < 4; ++q) {
        // Quadrant 3 is read at x = 16 + 8 = 24 and y = 24 + 12 = 36, well away from the edges
        // where compression blurs the colours. A flipped picture would show another quadrant's
        // colour.
        const int x = (q % 2) * width / 2 + width / 4;
        const int y = (q / 2) * height / 2 + height / 4;
        const Rgb& got = loaded.pixels[static_cast<size_t>(y) * width + x];
        const Rgb& want = quadrant[q];
        EXPECT_LE(std::abs(got.r - want.r), 8) << q << describe(got);
        EXPECT_LE(std::abs(got.g - want.g), 8) << q << describe(got);
        EXPECT_LE(std::abs(got.b - want.b), 8) << q << describe(got);
    }
}

// Names with '#' and '%' name exactly that file: not "sign-a" (the part
// before a URL fragment) nor "sign-a#bA.png" (the name with %41 decoded).
TEST(PictureLoading, NamesWithNumberAndPercentSignsLoadThatFile) {
    // Each file has its own width, so the loaded width tells which file was opened.
    const struct {
        const char* name;
        int width;
    } files[] = {{"sign-a", 7}, {"sign-a#bA.png", 9}, {"sign-a#b%41.png", 11}, {"sign-100%.png", 13}};
    // All four are written before any is loaded: the wrong names have to exist, or a misread name
    // would just fail to load.
    for (const auto& f : files) {
        const Bytes png = testing::pngIndexedFile(f.width, 2, 8, 0, std::vector<int>(f.width * 2, 50), {}, {});
        ASSERT_TRUE(testing::writeFileBytes(testing::scratchPath(f.name), png)) << f.name;
    }
    // Only these two are loaded. In the last name the percent sign is not followed by two hex
    // digits, so it is no valid escape at all.
    for (const auto& f : {files[2], files[3]}) {
        const Loaded loaded = loadAndCapture(testing::scratchPath(f.name));
        ASSERT_TRUE(loaded.ok) << f.name;
        EXPECT_EQ(loaded.width, f.width) << f.name;
    }
}

TEST(PictureLoading, FilesThatAreNoPictureGiveNull) {
    EXPECT_EQ(loadPictureFile(nullptr), nullptr);
    EXPECT_EQ(loadPictureFile(testing::scratchPath("no-such-picture.png").c_str()), nullptr);

    const std::string directory = testing::scratchPath("a-directory.png");
    // The result is not checked: if the directory is already there, the test works just as well.
    mkdir(directory.c_str(), 0755);
    EXPECT_EQ(loadPictureFile(directory.c_str()), nullptr);

    // A pipe that no one writes to: reading it would wait for ever. Should
    // the load wait, opening and closing the writing end releases it.
    const std::string pipe = testing::scratchPath("a-pipe.png");
    // mkfifo fails when the name exists, so a pipe left behind has to go first.
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Runs on its own thread so that the test can time it. With a deferred launch the load would
    // start only inside get and could hang the test.
    auto load = std::async(std::launch::async, [&] { return loadPictureFile(pipe.c_str()); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the load waited on a pipe";
        // Opening the writing end lets a blocked reader go on, and closing it gives that reader
        // end of file. Without this, get below would never return.
        const int writer = open(pipe.c_str(), O_WRONLY);
        if (writer >= 0) close(writer);
    }
    HBITMAP fromPipe = load.get();
    EXPECT_EQ(fromPipe, nullptr);
    // If the check above failed, this releases the bitmap that was loaded.
    deleteBitmap(fromPipe);
    unlink(pipe.c_str());

    // A PNG whose header is sound and whose pixel data is garbage.
    Bytes corrupt = testing::pngIndexedFile(kWidth, kHeight, 8, 0, indexPicture(256), {}, {});
    // The 25 bytes are length 4, type 4, data 13 and checksum 4, so pixel data starts at byte 41.
    // This holds because a grey picture without a palette has no chunk between the two.
    const size_t idat = 8 + 25 + 8;  // signature, IHDR chunk, IDAT length and type
    // Stops 12 bytes before the end, the size of the empty IEND chunk, so the file still has its
    // proper end.
    for (size_t i = idat; i + 12 < corrupt.size(); ++i) corrupt[i] = static_cast<uint8_t>(i * 151 + 7);
    // A real picture cut in half, an empty file and text.
    Bytes whole = testing::pngIndexedFile(40, 30, 8, 0, std::vector<int>(1200, 77), {}, {});
    const Bytes truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'};
    // content is a reference, so the named vectors must outlive the array; the temporary for the
    // empty file lives as long as the array does.
    const struct {
        const char* name;
        const Bytes& content;
    } files[] = {{"corrupt.png", corrupt}, {"truncated.png", truncated}, {"empty.png", {}}, {"text.png", text}};
    for (const auto& f : files) {
        const std::string path = testing::scratchPath(std::string("bad-") + f.name);
        ASSERT_TRUE(testing::writeFileBytes(path, f.content)) << f.name;
        EXPECT_EQ(loadPictureFile(path.c_str()), nullptr) << f.name;
    }
}

}  // namespace
}  // namespace ecc200
