// Checks of the full reader's exports of ecc200.dll, loaded with LoadLibrary:
// the fixture symbol read from PNG and JPEG files, from a loaded bitmap and
// from its pixels, the failure statuses, exact mode against the decode
// export, and an annotated picture written through the imaging component.
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "check.h"
#include "check_groups.h"
#include "ecc200.h"

namespace ecc200::wintest {
namespace {

// Entry points into the loaded DLL, valid until FreeLibrary. GetProcAddress knows nothing of
// types, so signature and __stdcall must be kept in step with the exports by hand; on 32-bit
// Windows a wrong convention leaves the stack unbalanced after the call.
struct ReaderApi {
    int(__stdcall* readFile)(const char*, const ecc200_options*, ecc200_result**);
    int(__stdcall* readBitmap)(HBITMAP, const ecc200_options*, ecc200_result**);
    int(__stdcall* readImage)(const ecc200_image*, const ecc200_options*, ecc200_result**);
    void(__stdcall* resultFree)(ecc200_result*);
    void(__stdcall* optionsInit)(ecc200_options*);
    const char*(__stdcall* statusText)(int);
    const char*(__stdcall* version)();
    int(__stdcall* annotateFile)(const char*, const ecc200_result*, const char*);
    int(__stdcall* decodeImageFile)(const char*, unsigned char*, int*, int);
    HBITMAP(__stdcall* loadImage)(const char*);
};

template <typename F>
bool resolve(HMODULE dll, const char* name, F& out) {
    // F is deduced from the member passed as out, so the pointer takes that member's signature. A
    // missing export leaves null there and fails the check.
    out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
    return check(out != nullptr, std::string(name) + " resolved");
}

bool resolveAll(HMODULE dll, ReaderApi& api) {
    // Each later lookup stands to the left of && ok, so it runs even after a failure and all
    // missing names are reported in one go. The other way round, the first failure would skip the
    // rest.
    bool ok = resolve(dll, "ecc200_read_file", api.readFile);
    ok = resolve(dll, "ecc200_read_bitmap", api.readBitmap) && ok;
    ok = resolve(dll, "ecc200_read_image", api.readImage) && ok;
    ok = resolve(dll, "ecc200_result_free", api.resultFree) && ok;
    ok = resolve(dll, "ecc200_options_init", api.optionsInit) && ok;
    ok = resolve(dll, "ecc200_status_text", api.statusText) && ok;
    ok = resolve(dll, "ecc200_version", api.version) && ok;
    ok = resolve(dll, "ecc200_annotate_file", api.annotateFile) && ok;
    ok = resolve(dll, "DataMatrixDecodeImageFile", api.decodeImageFile) && ok;
    ok = resolve(dll, "LoadImageEx", api.loadImage) && ok;
    return ok;
}

// Reads the first line without its line end. A file that cannot be opened gives an empty string,
// which checkReads reports before it uses the message.
std::string fixtureMessage() {
    std::ifstream in("fixtures\\symbol.txt");
    std::string message;
    std::getline(in, message);
    return message;
}

// One symbol with exactly the message, its corners inside a side x side picture.
bool readsMessage(int status, const ecc200_result* result, const std::string& message, int side) {
    // The tests before the last || guard what follows: result is compared with null before its
    // fields are read, and a symbol is known to exist before symbols[0] is used.
    if (status != ECC200_STATUS_DECODED || result == nullptr || result->status != status ||
        result->symbol_count != 1)
        return false;
    const ecc200_symbol& s = result->symbols[0];
    // Built from pointer and length, so zero bytes in the data take part in the comparison instead
    // of ending it.
    if (std::string(reinterpret_cast<const char*>(s.data), static_cast<size_t>(s.length)) != message) return false;
    // Written as the negation of being inside, so a NaN coordinate, for which all comparisons are
    // false, is rejected too. The far edge counts as inside: x may equal side.
    for (const ecc200_point& c : s.corners)
        if (!(c.x >= 0 && c.x <= side && c.y >= 0 && c.y <= side)) return false;
    return s.rows > 0 && s.columns > 0;
}

// Returns the width, which the callers also use as the height, so the symbol fixtures have to be
// square.
int bitmapSide(HBITMAP bitmap) {
    BITMAP description{};
    GetObjectA(bitmap, sizeof description, &description);
    return description.bmWidth;
}

// The bitmap's pixels as a top-down BGRA view.
std::vector<unsigned char> bitmapPixels(HBITMAP bitmap, int& width, int& height) {
    BITMAP description{};
    GetObjectA(bitmap, sizeof description, &description);
    width = description.bmWidth;
    height = description.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first; a positive one would deliver the picture
    // upside down for this view.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel, rows are a multiple of four bytes by nature and need no padding, so the
    // size is simply width * height * 4.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GetDIBits leaves the fourth byte 0: make it opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // An incomplete copy is turned into an empty vector, the sign of failure the callers test for.
    if (rows != height) pixels.clear();
    return pixels;
}

void checkReads(const ReaderApi& api) {
    const std::string message = fixtureMessage();
    if (!check(!message.empty(), "read fixtures\\symbol.txt")) return;
    ecc200_options options;
    api.optionsInit(&options);
    check(options.size == sizeof(ecc200_options) && options.time_limit_ms == 5000 && options.max_symbols == 1,
          "ecc200_options_init fills the defaults");

    // The file, the bitmap and the bare pixels of one picture go through their own exports and
    // must give the same message. The result pointer is reused, so each result is freed before the
    // next call stores a new one.
    for (const char* path : {"fixtures\\symbol.png", "fixtures\\symbol.jpg"}) {
        HBITMAP bitmap = api.loadImage(path);
        const int side = bitmap != nullptr ? bitmapSide(bitmap) : 0;
        ecc200_result* result = nullptr;
        int status = api.readFile(path, nullptr, &result);
        check(readsMessage(status, result, message, side),
              std::string("ecc200_read_file(") + path + ") reads the symbol inside the picture");
        api.resultFree(result);
        if (!check(bitmap != nullptr, std::string("LoadImageEx(") + path + ")")) continue;

        status = api.readBitmap(bitmap, &options, &result);
        check(readsMessage(status, result, message, side), std::string("ecc200_read_bitmap on ") + path);
        api.resultFree(result);
        HDC dc = CreateCompatibleDC(nullptr);
        // Windows lets a bitmap be selected into one device context at a time, so this fails if
        // ecc200_read_bitmap still has it in one of its own.
        HGDIOBJ kept = SelectObject(dc, bitmap);
        check(kept != nullptr && kept != HGDI_ERROR, "the bitmap is free again after ecc200_read_bitmap");
        // Takes the bitmap out again, because GetDIBits and DeleteObject below need it free of any
        // device context.
        if (kept != nullptr && kept != HGDI_ERROR) SelectObject(dc, kept);
        DeleteDC(dc);

        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels = bitmapPixels(bitmap, width, height);
        if (check(!pixels.empty(), "GetDIBits of the loaded bitmap")) {
            // The view points into the vector and copies nothing, so pixels must stay unchanged
            // until the call returns.
            const ecc200_image view{pixels.data(), width, height, 0, ECC200_BGRA32};
            status = api.readImage(&view, &options, &result);
            check(readsMessage(status, result, message, side), std::string("ecc200_read_image of ") + path);
            api.resultFree(result);
        }

        ecc200_options tiny = options;
        // One less than the pixel count, the narrowest way to be over the limit: a side of 100
        // gives 9999 against 10000 pixels. The cast comes before the multiplication, so the
        // product is formed in 64 bits.
        tiny.max_pixels = static_cast<long long>(side) * side - 1;
        status = api.readBitmap(bitmap, &tiny, &result);
        // A failed read still hands out a result that carries the status, and it has to be freed
        // like a good one.
        check(status == ECC200_STATUS_TOO_LARGE && result != nullptr && result->status == status,
              std::string("a bitmap over max_pixels is too large: ") + path);
        api.resultFree(result);
        status = api.readFile(path, &tiny, &result);
        check(status == ECC200_STATUS_TOO_LARGE, std::string("a file over max_pixels is too large: ") + path);
        api.resultFree(result);
        // The bitmap's last use is above; exact mode below works from the file path.
        DeleteObject(bitmap);

        // Exact mode: what the decode export gives.
        std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE);
        int length = 0;
        const int decoded = api.decodeImageFile(path, buffer.data(), &length, 5000);
        ecc200_options exact = options;
        exact.exact = 1;
        status = api.readFile(path, &exact, &result);
        // The lengths are compared before memcmp, so it reads no further than the shorter of the
        // two messages would allow, and the status comes before the first use of result.
        check(decoded == 1 && status == ECC200_STATUS_DECODED && result->symbol_count == 1 &&
                  result->symbols[0].length == length &&
                  std::memcmp(result->symbols[0].data, buffer.data(), static_cast<size_t>(length)) == 0,
              std::string("exact mode reads what DataMatrixDecodeImageFile reads: ") + path);
        api.resultFree(result);
    }
}

void checkFailures(const ReaderApi& api) {
    const struct {
        const char* path;
        int status;
    } files[] = {
        {"fixtures\\missing.png", ECC200_STATUS_CANNOT_LOAD},
        {"no_such_dir\\missing.png", ECC200_STATUS_CANNOT_LOAD},
        {"fixtures\\not_a_picture.png", ECC200_STATUS_CANNOT_LOAD},
        {"fixtures", ECC200_STATUS_CANNOT_LOAD},
        {"", ECC200_STATUS_INVALID_ARGUMENT},
        {nullptr, ECC200_STATUS_INVALID_ARGUMENT},
    };
    // Besides the status returned, each refusal must store a result with the same status and no
    // symbols, so that a caller can read it without a special case.
    for (const auto& f : files) {
        ecc200_result* result = nullptr;
        const int status = api.readFile(f.path, nullptr, &result);
        // The null path is replaced by the word "null" in the message, since a std::string cannot
        // be built from a null pointer.
        check(status == f.status && result != nullptr && result->status == status && result->symbol_count == 0,
              std::string("ecc200_read_file(") + (f.path != nullptr ? f.path : "null") + ") is " +
                  api.statusText(f.status));
        api.resultFree(result);
    }
    // A live GDI handle of the wrong kind: the refusal has to come from looking at the object's
    // type, as a test for null or for a dead handle would let it through.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    ecc200_result* result = nullptr;
    check(api.readBitmap(reinterpret_cast<HBITMAP>(pen), nullptr, &result) == ECC200_STATUS_INVALID_ARGUMENT,
          "ecc200_read_bitmap on a pen is an invalid argument");
    api.resultFree(result);
    DeleteObject(pen);
    // The picture itself is readable, so the missing place for the result is what causes the
    // refusal.
    check(api.readFile("fixtures\\symbol.png", nullptr, nullptr) == ECC200_STATUS_INVALID_ARGUMENT,
          "no result pointer is an invalid argument");
    const std::string version = std::to_string(ECC200_VERSION_MAJOR) + "." + std::to_string(ECC200_VERSION_MINOR) +
                                "." + std::to_string(ECC200_VERSION_PATCH);
    // Compares the numbers compiled in from the header with the string from the DLL, which shows
    // up a DLL built from a different version.
    check(version == api.version(), "ecc200_version() is " + version);
    check(std::string(api.statusText(ECC200_STATUS_NO_SYMBOL)) == "no symbol", "ecc200_status_text");
}

void checkAnnotation(const ReaderApi& api) {
    ecc200_result* result = nullptr;
    api.readFile("fixtures\\symbol.png", nullptr, &result);
    if (!check(result != nullptr && result->symbol_count == 1, "read the symbol to annotate")) {
        api.resultFree(result);
        return;
    }
    // Removes the output of an earlier run; otherwise an old file could satisfy the loading checks
    // although nothing was written this time.
    DeleteFileA("reader_annotated.png");
    check(api.annotateFile("fixtures\\symbol.png", result, "reader_annotated.png") == ECC200_STATUS_DECODED,
          "ecc200_annotate_file writes a PNG");
    HBITMAP original = api.loadImage("fixtures\\symbol.png");
    HBITMAP annotated = api.loadImage("reader_annotated.png");
    check(original != nullptr && annotated != nullptr && bitmapSide(original) == bitmapSide(annotated),
          "the annotated PNG loads at the picture's size");
    // The middle of the top side is drawn in the outline's red.
    if (annotated != nullptr) {
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> pixels = bitmapPixels(annotated, width, height);
        const ecc200_point* c = result->symbols[0].corners;
        // The midpoint of the first two corners, which are taken as the ends of the top side:
        // (20,10) and (80,10) give (50,10). The cast cuts off fractions.
        const int x = static_cast<int>((c[0].x + c[1].x) / 2);
        const int y = static_cast<int>((c[0].y + c[1].y) / 2);
        // The bounds are tested first and && stops at the first failure, so the pixel is read only
        // if it lies in the picture. Offsets 2 and 1 are red and green in BGRA. Strong red with
        // little green rules out both white, whose green is 255, and black, whose red is 0, and
        // leaves room for softened edges.
        const bool red = !pixels.empty() && x >= 0 && y >= 0 && x < width && y < height &&
                         pixels[(static_cast<size_t>(y) * width + x) * 4 + 2] > 180 &&
                         pixels[(static_cast<size_t>(y) * width + x) * 4 + 1] < 90;
        check(red, "the outline is drawn on the symbol's side");
    }
    if (original != nullptr) DeleteObject(original);
    if (annotated != nullptr) DeleteObject(annotated);
    // Uses the result that just worked, so the missing picture is the cause of the failure; the
    // result can be freed only after this call.
    check(api.annotateFile("fixtures\\missing.png", result, "reader_missing.png") == ECC200_STATUS_CANNOT_LOAD,
          "ecc200_annotate_file on a missing picture cannot load");
    api.resultFree(result);
}

}  // namespace

// The checks run only if all the exports were found, because a missing one would mean a call
// through null. They free their results before returning, as resultFree lives in the DLL and is
// gone after FreeLibrary, which runs in either case.
void runReaderChecks() {
    HMODULE dll = LoadLibraryA("ecc200.dll");
    if (!check(dll != nullptr, "LoadLibrary(\"ecc200.dll\")")) return;
    ReaderApi api{};
    if (resolveAll(dll, api)) {
        checkReads(api);
        checkFailures(api);
        checkAnnotation(api);
    }
    check(FreeLibrary(dll) != 0, "FreeLibrary");
}

}  // namespace ecc200::wintest
