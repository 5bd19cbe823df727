#include "bench/corpus/corpus_generator.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "bench/corpus/clutter.h"
#include "bench/corpus/jpeg_files.h"
#include "bench/corpus/random_source.h"
#include "bench/corpus/wide_pictures.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/zint_symbol.h"

namespace ecc200::bench {

namespace {

using testing::OwnedImage;

// Characters per data codeword that a content kind packs at least.
size_t lengthFor(const SymbolContent& content) {
    // Data Matrix packs two digits into one codeword, and binary leaves two codewords for the mode
    // switch and length. Version 10 holds 62, so fill 0.5 gives 62 digits, 31 text characters or
    // 29 bytes. The bound of 1 also stops a negative binary result, such as 1.2 - 2, from being
    // converted to size_t.
    const double capacity = versionDataCodewords(content.version) * content.fill;
    switch (content.kind) {
        case ContentKind::digits:
            return static_cast<size_t>(std::max(1.0, 2 * capacity));
        case ContentKind::binary:
            return static_cast<size_t>(std::max(1.0, capacity - 2));
        default:
            return static_cast<size_t>(std::max(1.0, capacity));
    }
}

// The symbol's bounding box grown by margin pixels.
PixelBox boxAround(const testing::RenderedSymbol& symbol, double margin) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Vec2& c : symbol.corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    // Rounds outwards so that the margin never shrinks: a left corner at 10.2 with margin 5 gives
    // 5.
    return {static_cast<int>(std::floor(x0 - margin)), static_cast<int>(std::floor(y0 - margin)),
            static_cast<int>(std::ceil(x1 + margin)), static_cast<int>(std::ceil(y1 + margin))};
}

// A picture without a symbol: background, Gaussian noise, then clutter.
PixelImage* emptyScene(const PictureRecipe& r, RandomSource& random) {
    // The caller takes ownership of the returned image, or gets null when it cannot be created.
    PixelImage* image = createPixelImage(r.render.pictureWidth, r.render.pictureHeight);
    if (image == nullptr) return nullptr;
    const size_t bytes = static_cast<size_t>(image->width) * image->height * 3;
    const uint8_t bgr[3] = {r.render.background.blue, r.render.background.green,
                            r.render.background.red};
    for (size_t i = 0; i < bytes; ++i) {
        // Bytes run without row padding, so i % 3 selects the channel. Each channel gets its own
        // noise value, which makes the noise coloured.
        double v = bgr[i % 3];
        // Without noise nothing is drawn, so the clutter that follows starts at the beginning of
        // the random sequence. The floor on u1 keeps the logarithm finite.
        if (r.render.noiseSigma > 0) {
            // Box-Muller from the corpus's own random source.
            const double u1 = std::max(1e-12, random.unit()), u2 = random.unit();
            v += r.render.noiseSigma * std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
        }
        image->pixels[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    return image;
}

// Always returns false, so a caller can store the message and fail in one statement.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

// Depends only on the content and the length. Text is printable ASCII, 32 to 126, while binary
// covers all byte values.
std::vector<uint8_t> contentBytes(const SymbolContent& content, size_t length) {
    RandomSource random(content.seed);
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) {
        switch (content.kind) {
            case ContentKind::digits:
                b = static_cast<uint8_t>('0' + random.between(0, 9));
                break;
            case ContentKind::binary:
                b = static_cast<uint8_t>(random.between(0, 255));
                break;
            default:
                b = static_cast<uint8_t>(random.between(32, 126));
        }
    }
    return bytes;
}

// Encodes the content with zint at the recipe's version, shortening it until
// it fits.
bool encodeContent(const SymbolContent& content, testing::ModuleMatrix& matrix,
                   std::vector<uint8_t>& message, std::string* error) {
    std::vector<std::string> args = {"--vers=" + std::to_string(content.version)};
    if (content.kind == ContentKind::binary) args.push_back("--binary");
    // Any zint failure is taken as "too long" and retried with three quarters of the length: 8, 6,
    // 4, 3, 2, 1. The error text left behind is that of the last attempt.
    for (size_t length = lengthFor(content); length >= 1; length = length * 3 / 4) {
        // contentBytes restarts from the same seed, so a shorter message is a prefix of the longer
        // one. After success, message holds exactly what was encoded.
        message = contentBytes(content, length);
        const std::string data(message.begin(), message.end());
        if (testing::zintEncode(data, args, matrix, error)) {
            // A wrong size ends the search at once, because a shorter message is only meant to
            // cure a failed encoding.
            const bool sizeMatches = matrix.rows == versionRows(content.version) &&
                                     matrix.cols == versionCols(content.version);
            if (!sizeMatches && error) *error = "zint drew an unexpected size";
            return sizeMatches;
        }
        if (length == 1) break;
    }
    return false;
}

bool makePicture(const PictureRecipe& recipe, const std::string& folder, ManifestEntry& entry,
                 std::string* error) {
    entry = ManifestEntry{};
    entry.name = recipe.name;
    entry.category = recipe.category;
    entry.hasSymbol = recipe.hasSymbol;
    RandomSource clutterRandom(recipe.clutterSeed);

    OwnedImage image;
    PixelBox keepClear;
    if (recipe.scene != SceneKind::plain) {
        std::vector<std::vector<uint8_t>> messages;
        if (!composeWidePicture(recipe, folder, image, messages, error)) return false;
        if (!messages.empty()) entry.expected = messages.front();
        if (messages.size() > 1) entry.allExpected = messages;
    } else if (recipe.hasSymbol) {
        testing::ModuleMatrix matrix;
        std::string why;
        if (!encodeContent(recipe.content, matrix, entry.expected, &why))
            return fail(error, recipe.name + ": zint: " + why);
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, recipe.render);
        if (symbol.image == nullptr) return fail(error, recipe.name + ": render failed");
        image.reset(symbol.image);
        keepClear = boxAround(symbol, 3 * recipe.render.moduleSize + 2);
    } else {
        image.reset(emptyScene(recipe, clutterRandom));
        if (image == nullptr) return fail(error, recipe.name + ": no memory");
    }
    if (recipe.clutterShapes > 0) paintShapes(*image, clutterRandom, recipe.clutterShapes, keepClear);
    if (recipe.textLines) paintTextLines(*image, clutterRandom, keepClear);
    if (recipe.rampLeft != 1.0 || recipe.rampRight != 1.0)
        applyLightingRamp(*image, recipe.rampLeft, recipe.rampRight);

    entry.bmpFile = recipe.name + ".bmp";
    entry.pictureFile = entry.bmpFile;
    if (recipe.jpegQuality > 0) {
        entry.pictureFile = recipe.name + ".jpg";
        const std::string jpegPath = joinPath(folder, entry.pictureFile);
        if (!writeJpeg(*image, jpegPath, recipe.jpegQuality))
            return fail(error, recipe.name + ": cannot write " + jpegPath);
        // The BMP holds what the JPEG decodes to.
        image.reset(readPictureWithPixbuf(jpegPath));
        if (image == nullptr) return fail(error, recipe.name + ": cannot read back " + jpegPath);
    }
    entry.width = image->width;
    entry.height = image->height;
    const std::vector<uint8_t> bmp = testing::encodeBmp24(*image);
    entry.bmpHash = fnv1a(bmp.data(), bmp.size());
    if (!testing::writeBmp24(*image, joinPath(folder, entry.bmpFile)))
        return fail(error, recipe.name + ": cannot write the BMP file");
    return true;
}

std::vector<PictureRecipe> setRecipes(const std::string& set, uint64_t seed) {
    if (set == "default") return corpusRecipes(seed);
    if (set == "wide") return wideRecipes(seed);
    return {};
}

bool generateCorpus(const CorpusOptions& options, std::vector<ManifestEntry>& entries,
                    std::string* error) {
    mkdir(options.folder.c_str(), 0777);
    std::vector<PictureRecipe> recipes;
    const std::vector<PictureRecipe> all = setRecipes(options.set, options.seed);
    if (all.empty()) return fail(error, "no such set: " + options.set);
    for (const PictureRecipe& r : all)
        if (options.categories.empty() ||
            std::find(options.categories.begin(), options.categories.end(), r.category) !=
                options.categories.end())
            recipes.push_back(r);

    entries.assign(recipes.size(), ManifestEntry{});
    std::atomic<size_t> nextIndex{0};
    std::atomic<bool> ok{true};
    std::mutex errorMutex;
    auto worker = [&] {
        for (size_t i; (i = nextIndex++) < recipes.size();) {
            std::string why;
            if (!makePicture(recipes[i], options.folder, entries[i], &why)) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (ok.exchange(false) && error) *error = why;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, options.jobs); ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    if (!ok) return false;
    if (!writeManifest(joinPath(options.folder, "manifest.txt"), entries))
        return fail(error, "cannot write the manifest in " + options.folder);
    return true;
}

}  // namespace ecc200::bench
