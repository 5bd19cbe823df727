// Eight caller threads decode pictures of the benchmark corpus at the same
// time, through the exports' decode functions and through the full reader (on
// the calling thread alone and with threads of its own), and every call gives
// exactly what it gives when the calls run one after another. Built to run
// under ThreadSanitizer (ctest --preset tsan), which also reports any data
// race between the calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/corpus/corpus_generator.h"
#include "bench/golden/exact_paths.h"
#include "bench/golden/golden_file.h"
#include "ecc200.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::bench {
namespace {

using testing::OwnedImage;

constexpr uint64_t kCorpusSeed = 1;
constexpr int kCallers = 8;
constexpr int kReaderThreads = 4;  // threads inside one full-reader call
// Never reached: such calls always run to their end.
constexpr int kUnreachableMs = 3600 * 1000;
// Reached on a large picture without a symbol: the time limit's own path.
constexpr int kShortLimitMs = 150;

// Which calls a picture gets: every way in, or, where the full reader runs
// long (strategies on a picture it cannot read, 2 megapixels), fewer.
enum class CallSet {
    all,
    fewerReads,  // each full-reader function once, threads alternating
    fewer,       // also fewer exports
    timeLimited, // kShortLimitMs: one export, read_file and read_image
};

struct PictureChoice {
    const char* name;
    CallSet calls;
};

// Small pictures of every category, most of which decode on every path; some
// that the exports miss and the full reader's strategies read
// (lowcontrast_001, quietpixel_015), some that one threshold misses
// (inverted_012, lowcontrast_002), some that nothing reads (smallmodule_017,
// nosymbol_015), 2 megapixels of clutter around a symbol (large_002) and a
// megapixel of clutter without one, read with the short limit.
const PictureChoice kPictures[] = {
    {"clean_032", CallSet::all},          {"clean_041", CallSet::all},
    {"rotated_030", CallSet::all},        {"rotated_021", CallSet::all},
    {"perspective_010", CallSet::all},    {"perspective_018", CallSet::all},
    {"blur_004", CallSet::all},           {"blur_019", CallSet::all},
    {"noise_017", CallSet::all},          {"noise_011", CallSet::all},
    {"jpeg_018", CallSet::all},           {"jpeg_005", CallSet::all},
    {"coloured_000", CallSet::all},       {"coloured_013", CallSet::all},
    {"damage_002", CallSet::all},         {"damage_010", CallSet::all},
    {"inverted_008", CallSet::all},       {"inverted_012", CallSet::all},
    {"lowcontrast_008", CallSet::all},    {"lowcontrast_002", CallSet::all},
    {"lowcontrast_001", CallSet::all},    {"smallmodule_010", CallSet::all},
    {"quietpixel_015", CallSet::all},     {"smallmodule_017", CallSet::fewerReads},
    {"nosymbol_015", CallSet::fewerReads}, {"large_002", CallSet::fewer},
    {"nosymbol_001", CallSet::timeLimited},
};

// Ways into the library that a call takes.
enum class Way {
    bmpFixed,      // DataMatrixDecodeBitmapFile, threshold 128
    bmpAdaptive,   // DataMatrixDecodeBitmapFile, threshold 0
    pictureFile,   // DataMatrixDecodeImageFile
    ownBitmap,     // DataMatrixDecodeBitmap on a bitmap made and deleted in the call
    sharedBitmap,  // DataMatrixDecodeBitmap on one bitmap that every caller reads
    readFile,      // ecc200_read_file
    readImage,     // ecc200_read_image
    readBitmap,    // ecc200_read_bitmap on the shared bitmap
    readFileExact, // ecc200_read_file with options.exact
};

const char* wayName(Way way) {
    switch (way) {
        case Way::bmpFixed: return "DataMatrixDecodeBitmapFile(128)";
        case Way::bmpAdaptive: return "DataMatrixDecodeBitmapFile(0)";
        case Way::pictureFile: return "DataMatrixDecodeImageFile";
        case Way::ownBitmap: return "DataMatrixDecodeBitmap(own bitmap)";
        case Way::sharedBitmap: return "DataMatrixDecodeBitmap(shared bitmap)";
        case Way::readFile: return "ecc200_read_file";
        case Way::readImage: return "ecc200_read_image";
        case Way::readBitmap: return "ecc200_read_bitmap";
        default: return "ecc200_read_file(exact)";
    }
}

bool isExport(Way way) { return way <= Way::sharedBitmap; }

// A picture as every call needs it: its files, its pixels for read_image and
// one bitmap object that all callers share.
struct Picture {
    ManifestEntry entry;
    CallSet calls = CallSet::all;
    OwnedImage pixels;  // blue, green, red, top row first
    HBITMAP shared = nullptr;
    int maxSymbols = 1;
};

struct Call {
    size_t picture;
    Way way;
    int threads;  // full reader only
    int limitMs;
};

std::string callName(const Call& call, const std::vector<Picture>& pictures) {
    std::string name = pictures[call.picture].entry.name + " " + wayName(call.way);
    if (!isExport(call.way) && call.way != Way::readFileExact) name += " threads " + std::to_string(call.threads);
    return name + " limit " + std::to_string(call.limitMs);
}

// What a call gave, as text that holds every field, and whether the time
// limit ended it (then another run may legitimately give another result).
struct Outcome {
    std::string text;
    bool decoded = false;
    bool timeLimited = false;
};

void appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& text, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text += buffer;
}

Outcome exportOutcome(int result, const unsigned char* bytes, int length) {
    Outcome outcome;
    outcome.decoded = result == 1;
    outcome.text = "result " + std::to_string(result);
    if (result == 1) outcome.text += " " + toHex(std::vector<uint8_t>(bytes, bytes + length));
    return outcome;
}

// Every field of a full-reader result; corners exactly (hexadecimal floats).
Outcome readerOutcome(int status, const ecc200_result* result) {
    Outcome outcome;
    outcome.decoded = status == ECC200_STATUS_DECODED;
    outcome.timeLimited = status == ECC200_STATUS_TIME_LIMIT;
    appendf(outcome.text, "status %d", status);
    if (result == nullptr) {
        outcome.text += " no result";
        return outcome;
    }
    appendf(outcome.text, " result status %d symbols %d", result->status, result->symbol_count);
    for (int i = 0; i < result->symbol_count; ++i) {
        const ecc200_symbol& s = result->symbols[i];
        outcome.text += "\n  data " + toHex(std::vector<uint8_t>(s.data, s.data + s.length));
        outcome.text += " text " + (s.text != nullptr ? std::string(s.text) : std::string("(null)"));
        outcome.text += " ecis";
        for (int e = 0; e < s.eci_count; ++e) appendf(outcome.text, " %d@%d", s.ecis[e].eci, s.ecis[e].position);
        appendf(outcome.text, " gs1 %d programming %d macro %d mirrored %d append %d %d/%d id %d ident %.4s",
                s.gs1, s.reader_programming, s.macro, s.mirrored, s.structured_append, s.sa_position,
                s.sa_count, s.sa_file_id, s.symbology_identifier);
        appendf(outcome.text, " size %dx%d errors %d/%d strategy %u corners", s.rows, s.columns,
                s.errors_corrected, s.error_capacity, s.strategy);
        for (const ecc200_point& c : s.corners) appendf(outcome.text, " %a,%a", c.x, c.y);
    }
    return outcome;
}

Outcome runExport(const Call& call, const Picture& picture, const std::string& folder) {
    unsigned char output[ECC200_MAX_MESSAGE];
    int length = 0;
    const std::string bmp = joinPath(folder, picture.entry.bmpFile);
    int result = 0;
    switch (call.way) {
        case Way::bmpFixed:
            result = DataMatrixDecodeBitmapFile(bmp.c_str(), output, &length, 128, call.limitMs);
            break;
        case Way::bmpAdaptive:
            result = DataMatrixDecodeBitmapFile(bmp.c_str(), output, &length, 0, call.limitMs);
            break;
        case Way::pictureFile:
            result = DataMatrixDecodeImageFile(joinPath(folder, picture.entry.pictureFile).c_str(), output,
                                               &length, call.limitMs);
            break;
        case Way::ownBitmap: {
            std::vector<uint8_t> bytes;
            result = callExport(ExportPath::bitmap, picture.entry, folder, call.limitMs, bytes);
            return exportOutcome(result, bytes.data(), static_cast<int>(bytes.size()));
        }
        default:
            result = DataMatrixDecodeBitmap(picture.shared, output, &length, call.limitMs);
    }
    return exportOutcome(result, output, length);
}

Outcome runReader(const Call& call, const Picture& picture, const std::string& folder) {
    ecc200_options options;
    ecc200_options_init(&options);
    options.time_limit_ms = call.limitMs;
    options.threads = call.threads;
    options.max_symbols = picture.maxSymbols;
    ecc200_result* result = nullptr;
    int status = 0;
    switch (call.way) {
        case Way::readImage: {
            const ecc200_image image{picture.pixels->pixels, picture.pixels->width, picture.pixels->height, 0,
                                     ECC200_BGR24};
            status = ecc200_read_image(&image, &options, &result);
            break;
        }
        case Way::readBitmap:
            status = ecc200_read_bitmap(picture.shared, &options, &result);
            break;
        default:
            options.exact = call.way == Way::readFileExact ? 1 : 0;
            status = ecc200_read_file(joinPath(folder, picture.entry.pictureFile).c_str(), &options, &result);
    }
    Outcome outcome = readerOutcome(status, result);
    ecc200_result_free(result);
    return outcome;
}

Outcome run(const Call& call, const std::vector<Picture>& pictures, const std::string& folder) {
    const Picture& picture = pictures[call.picture];
    return isExport(call.way) ? runExport(call, picture, folder) : runReader(call, picture, folder);
}

// Three symbols whose content sets the full reader's content fields: GS1 with
// an ECI, a Macro 05 symbol, and a part of a Structured Append sequence in
// ISO/IEC 8859-5.
bool writeContentPicture(const std::string& folder, ManifestEntry& entry) {
    struct Content {
        std::string data;
        std::vector<std::string> args;
        Vec2 centre;
    };
    const Content contents[] = {
        {"[10]AB12[21]CD", {"--gs1", "--eci=26"}, {80, 150}},
        {"[)>\x1E" "05\x1D" "MACRO 42\x1E\x04", {}, {220, 150}},
        {"\xd0\x9f\xd1\x80\xd0\xb8", {"--eci=7", "--structapp=2,3,1001"}, {150, 50}},
    };
    std::vector<testing::ModuleMatrix> matrices(std::size(contents));
    std::vector<testing::SymbolInPicture> symbols;
    for (size_t i = 0; i < std::size(contents); ++i) {
        std::string error;
        if (!testing::zintEncode(contents[i].data, contents[i].args, matrices[i], &error)) {
            ADD_FAILURE() << "zint: " << error;
            return false;
        }
        testing::SymbolInPicture symbol{&matrices[i], {}};
        symbol.options.moduleSize = 4.0;
        symbol.options.hasCenter = true;
        symbol.options.center = contents[i].centre;
        symbol.options.rotationDegrees = 10.0 * static_cast<double>(i);
        symbols.push_back(symbol);
    }
    testing::RenderOptions picture;
    picture.pictureWidth = 300;
    picture.pictureHeight = 200;
    OwnedImage image(testing::renderSymbols(symbols, picture).image);
    entry.name = "content";
    entry.category = "content";
    entry.bmpFile = entry.pictureFile = "content.bmp";
    return image != nullptr && testing::writeBmp24(*image, joinPath(folder, entry.bmpFile));
}

// The pixels of the picture's BMP file as the bitmap path captures them.
bool preparePixels(Picture& picture, const std::string& folder) {
    picture.pixels.reset(loadForPath(ExportPath::bitmap, picture.entry, folder));
    if (picture.pixels == nullptr) return false;
    // Top-down rows, as ecc200_read_image takes them.
    picture.shared = DataMatrixCreateBitmap(picture.pixels->width, -picture.pixels->height, 24,
                                            picture.pixels->pixels, picture.pixels->width * 3, nullptr, 0);
    return picture.shared != nullptr;
}

class ConcurrentCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
        folder_ = testing::scratchPath("concurrent-corpus-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (const PictureRecipe& recipe : corpusRecipes(kCorpusSeed)) {
            const auto choice = std::find_if(std::begin(kPictures), std::end(kPictures),
                                             [&](const PictureChoice& c) { return recipe.name == c.name; });
            if (choice == std::end(kPictures)) continue;
            Picture& picture = pictures_.emplace_back();
            picture.calls = choice->calls;
            std::string error;
            ASSERT_TRUE(makePicture(recipe, folder_, picture.entry, &error)) << error;
        }
        ASSERT_EQ(pictures_.size(), std::size(kPictures)) << "a picture is missing from the corpus";
        Picture& content = pictures_.emplace_back();
        ASSERT_TRUE(writeContentPicture(folder_, content.entry));
        content.maxSymbols = 3;
        for (Picture& picture : pictures_) ASSERT_TRUE(preparePixels(picture, folder_)) << picture.entry.name;
    }

    void TearDown() override {
        for (Picture& picture : pictures_) DataMatrixDeleteBitmap(picture.shared);
        if (!folder_.empty() && !HasFailure()) std::filesystem::remove_all(folder_);
    }

    // The calls of every picture, in picture order.
    std::vector<Call> calls() const {
        std::vector<Call> out;
        for (size_t p = 0; p < pictures_.size(); ++p) {
            const auto add = [&](Way way, int threads) {
                const bool limited = pictures_[p].calls == CallSet::timeLimited;
                out.push_back({p, way, threads, limited ? kShortLimitMs : kUnreachableMs});
            };
            switch (pictures_[p].calls) {
                case CallSet::timeLimited:
                    add(Way::pictureFile, 0);
                    add(Way::readFile, kReaderThreads);
                    add(Way::readImage, 1);
                    break;
                case CallSet::fewer:
                    for (Way way : {Way::bmpAdaptive, Way::pictureFile, Way::sharedBitmap}) add(way, 0);
                    add(Way::readFile, kReaderThreads);
                    add(Way::readBitmap, 1);
                    break;
                default:
                    for (Way way : {Way::bmpFixed, Way::bmpAdaptive, Way::pictureFile, Way::ownBitmap,
                                    Way::sharedBitmap, Way::readFileExact})
                        add(way, 0);
                    for (Way way : {Way::readFile, Way::readImage, Way::readBitmap}) {
                        if (pictures_[p].calls == CallSet::all) {
                            add(way, 1);
                            add(way, kReaderThreads);
                        } else {
                            add(way, way == Way::readImage ? 1 : kReaderThreads);
                        }
                    }
            }
        }
        return out;
    }

    std::string folder_;
    std::vector<Picture> pictures_;
};

// The exports' results of the serial run are those of the golden file.
void expectGoldenResults(const std::vector<Call>& calls, const std::vector<Outcome>& serial,
                         const std::vector<Picture>& pictures) {
    std::ifstream in(testing::sourcePath("bench/golden/exact.txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GoldenFile golden;
    std::string error;
    ASSERT_TRUE(parseGoldenFile(text, golden, &error)) << error;
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& call = calls[i];
        if (!isExport(call.way) || call.limitMs != kUnreachableMs || pictures[call.picture].entry.category == "content")
            continue;
        const ExportPath path = call.way == Way::bmpFixed      ? ExportPath::bmpFixed
                                : call.way == Way::bmpAdaptive ? ExportPath::bmpAdaptive
                                : call.way == Way::pictureFile ? ExportPath::picture
                                                               : ExportPath::bitmap;
        const auto line = golden.lines.find(goldenKey(pictures[call.picture].entry.name, path));
        ASSERT_NE(line, golden.lines.end()) << callName(call, pictures);
        std::string expected = "result 0";
        if (line->second.rfind("decoded ", 0) == 0) {
            const std::string hex = line->second.substr(8, line->second.find(' ', 8) - 8);
            expected = "result 1 " + (hex == "-" ? std::string() : hex);
        }
        EXPECT_EQ(serial[i].text, expected) << callName(call, pictures);
    }
}

TEST_F(ConcurrentCorpus, EightCallersGetTheSerialResults) {
    const std::vector<Call> all = calls();
    std::vector<Outcome> serial;
    for (const Call& call : all) serial.push_back(run(call, pictures_, folder_));

    // The serial run is what the golden file and the corpus say, and the
    // subset holds both kinds of outcome on both readers.
    expectGoldenResults(all, serial, pictures_);
    int decoded[2] = {}, missed[2] = {};
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].limitMs == kUnreachableMs) {
            EXPECT_FALSE(serial[i].timeLimited) << callName(all[i], pictures_);
        }
        if (serial[i].timeLimited) continue;
        ++(serial[i].decoded ? decoded : missed)[isExport(all[i].way) ? 0 : 1];
    }
    for (size_t i = 0; i < all.size(); ++i) {
        if (pictures_[all[i].picture].entry.category != "content" || isExport(all[i].way) ||
            all[i].way == Way::readFileExact)
            continue;
        const std::string& text = serial[i].text;
        EXPECT_NE(text.find("symbols 3"), std::string::npos) << text;
        EXPECT_NE(text.find("gs1 1"), std::string::npos) << text;
        EXPECT_NE(text.find("macro 5"), std::string::npos) << text;
        EXPECT_NE(text.find("append 1 2/3"), std::string::npos) << text;
        EXPECT_NE(text.find("ecis 26@0"), std::string::npos) << text;
    }
    // With no time limit in reach, threads inside a call do not change its result.
    int pairs = 0;
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        const Call& one = all[i];
        const Call& several = all[i + 1];
        if (isExport(one.way) || one.picture != several.picture || one.way != several.way ||
            one.threads != 1 || several.threads != kReaderThreads)
            continue;
        EXPECT_EQ(serial[i + 1].text, serial[i].text) << callName(several, pictures_);
        ++pairs;
    }
    EXPECT_GE(pairs, 3 * 20);
    EXPECT_GE(decoded[0], 80);
    EXPECT_GE(missed[0], 10);
    EXPECT_GE(decoded[1], 80);
    EXPECT_GE(missed[1], 6);

    // Every caller makes every call, each starting at its own place in the
    // list, so that the same call and different calls meet.
    std::vector<std::vector<Outcome>> concurrent(kCallers, std::vector<Outcome>(all.size()));
    std::atomic<int> waiting{kCallers};
    std::vector<std::thread> callers;
    for (int t = 0; t < kCallers; ++t) {
        callers.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            const size_t first = all.size() * static_cast<size_t>(t) / kCallers;
            for (size_t k = 0; k < all.size(); ++k) {
                const size_t i = (first + k) % all.size();
                concurrent[t][i] = run(all[i], pictures_, folder_);
            }
        });
    }
    for (std::thread& caller : callers) caller.join();

    int compared = 0, limited = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        for (int t = 0; t < kCallers; ++t) {
            const Outcome& got = concurrent[t][i];
            if (serial[i].timeLimited || got.timeLimited) {
                ++limited;
                continue;
            }
            ++compared;
            EXPECT_EQ(got.text, serial[i].text) << callName(all[i], pictures_) << ", caller " << t;
        }
    }
    std::printf("%zu calls, %d compared with the serial run, %d ended by the time limit\n", all.size(), compared,
                limited);
    EXPECT_GE(compared, static_cast<int>(all.size() - 3) * kCallers);
}

}  // namespace
}  // namespace ecc200::bench
