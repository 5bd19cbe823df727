// Picture-file loading (ecc200::loadPictureFile) and its file URL
// (ecc200::buildFileUrl). The fixtures are written at build time by
// make_fixtures.py into fixtures\ under the working directory.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "check_groups.h"
#include "gdi_headroom.h"
#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/win32/file_url.h"

namespace ecc200::wintest {
namespace {

// One pixel to compare. The colours stand in the byte order readPixel delivers, so {0, 0, 0, 0,
// 255} is pure red in the top left corner.
struct Expected {
    int x;
    int y;  // from the top
    int blue, green, red;
};

// The limit itself still passes: a tolerance of 6 around 128 accepts 122 to 134, and 0 demands the
// exact value.
bool within(int got, int want, int tolerance) { return std::abs(got - want) <= tolerance; }

// The zero fill makes this an empty string if the call writes nothing. There is normally no
// backslash at the end, so callers add their own separator.
std::string currentDirectory() {
    char buffer[MAX_PATH * 2] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

// Loads path and checks the bitmap: display-compatible, the natural size, and
// the listed pixels within tolerance.
void checkLoads(const std::string& name, const char* path, int width, int height,
                const Expected* pixels, int pixelCount, int tolerance) {
    HBITMAP bitmap = loadPictureFile(path);
    // The remaining checks need the bitmap, so a failed load counts as one failure and ends here.
    if (!check(bitmap != nullptr, name + ": loaded")) return;
    BITMAP description{};
    GetObjectA(bitmap, sizeof description, &description);
    check(description.bmWidth == width && description.bmHeight == height,
          name + ": natural size " + std::to_string(width) + "x" + std::to_string(height) +
              " (got " + std::to_string(description.bmWidth) + "x" +
              std::to_string(description.bmHeight) + ")");
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // Colour depth can be divided over several planes, so both here and for the bitmap the product
    // of bits and planes is compared.
    const int screenBits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    DeleteDC(screen);
    // GetObject reports a pixel address for a DIB section and null for a device-dependent bitmap,
    // which tells the two apart.
    check(description.bmBits == nullptr && description.bmBitsPixel * description.bmPlanes == screenBits,
          name + ": a device-dependent bitmap in the screen's format");
    PixelImage* image = captureBitmap(bitmap);
    bool allMatch = image != nullptr;
    std::string first;
    // Stops at the first mismatch, which is the one the message then names. An empty pixel list
    // passes as long as the capture itself works.
    for (int i = 0; allMatch && i < pixelCount; ++i) {
        const Expected& e = pixels[i];
        uint8_t got[3] = {0, 0, 0};
        // The table counts rows from the top and readPixel from the bottom: with height 8, y = 0
        // becomes row 7 and y = 7 becomes row 0.
        readPixel(*image, e.x, height - 1 - e.y, got);
        if (!within(got[0], e.blue, tolerance) || !within(got[1], e.green, tolerance) ||
            !within(got[2], e.red, tolerance)) {
            allMatch = false;
            char text[96];
            std::snprintf(text, sizeof text, " (pixel %d,%d is %d,%d,%d)", e.x, e.y, got[0], got[1],
                          got[2]);
            first = text;
        }
    }
    check(allMatch, name + ": colours as drawn" + first);
    destroyPixelImage(image);
    // Comes last because it ends the bitmap's life; its result is checked as proof that the caller
    // owned a handle that could be deleted.
    check(deleteBitmap(bitmap), name + ": the caller deletes the bitmap");
}

// rgb.png: 12x8, columns of 4: red, green, blue on top; black, grey, white below.
const Expected kRgbPixels[] = {
    {0, 0, 0, 0, 255},     {5, 1, 0, 255, 0},       {11, 3, 255, 0, 0},
    {0, 4, 0, 0, 0},       {6, 7, 128, 128, 128},   {11, 7, 255, 255, 255},
};
// rgba.png: the left column transparent, the middle one half transparent, on white.
const Expected kRgbaPixels[] = {
    {0, 0, 255, 255, 255}, {5, 1, 127, 255, 127},   {11, 3, 255, 0, 0},
    {0, 4, 255, 255, 255}, {6, 7, 191, 191, 191},   {11, 7, 255, 255, 255},
};
// blocks.jpg: 24x16, flat 8x8 blocks: red, green, grey above; blue, black, white below.
const Expected kJpegPixels[] = {
    {3, 3, 0, 0, 255},     {12, 4, 0, 255, 0},      {20, 2, 128, 128, 128},
    {4, 12, 255, 0, 0},    {11, 9, 0, 0, 0},        {23, 15, 255, 255, 255},
};

// The tolerance follows the format. Plain PNG colours must match exactly. Blending with white may
// round either way: half transparent grey 128 gives (128 + 255) / 2 = 191.5, listed as 191, hence
// 2. JPEG is lossy and gets 6.
void checkFormats() {
    checkLoads("PNG fixtures\\rgb.png", "fixtures\\rgb.png", 12, 8, kRgbPixels, 6, 0);
    checkLoads("PNG with alpha fixtures\\rgba.png", "fixtures\\rgba.png", 12, 8, kRgbaPixels, 6, 2);
    checkLoads("JPEG fixtures\\blocks.jpg", "fixtures\\blocks.jpg", 24, 16, kJpegPixels, 6, 6);
    // The same file as in the first call, so a difference can come only from the form of the path.
    const std::string absolute = currentDirectory() + "\\fixtures\\rgb.png";
    checkLoads("PNG by absolute path", absolute.c_str(), 12, 8, kRgbPixels, 6, 0);
    checkLoads("PNG by a path with forward slashes", "fixtures/rgb.png", 12, 8, kRgbPixels, 6, 0);
}

void checkNoPicture() {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"a null path", nullptr},
        {"an empty path", ""},
        {"a missing file", "fixtures\\missing.png"},
        {"a directory", "fixtures"},
        {"a corrupt PNG", "fixtures\\not_a_picture.png"},
    };
    // The message is built from the name and not from the path, which is null in the first case.
    for (const auto& c : cases) {
        HBITMAP bitmap = loadPictureFile(c.path);
        check(bitmap == nullptr, std::string(c.name) + " gives no bitmap");
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
}

// ".\" repeated before name, to exactly length bytes.
std::string paddedPath(const std::string& name, size_t length) {
    // Every ".\" stands for the directory it is in, so the file stays the same while the path
    // grows by two bytes. The exact length is reached only if length and name are both even or
    // both odd: 260 - 16 and 261 - 17 are both 244, which makes 122 repeats.
    std::string path;
    while (path.size() + 2 + name.size() <= length) path += ".\\";
    return path + name;
}

void checkPathLength() {
    // fixtures\rgb.png is 16 bytes, fixtures\\rgb.png 17: both parities.
    const std::string path260 = paddedPath("fixtures\\rgb.png", 260);
    // Windows treats the doubled backslash as one separator, so this names the same existing file
    // and its length is the reason for the refusal.
    const std::string path261 = paddedPath("fixtures\\\\rgb.png", 261);
    if (!check(path260.size() == 260 && path261.size() == 261, "padded paths of 260 and 261 bytes"))
        return;
    // With a count of 0 checkLoads does not touch the list, so null will do; size and format are
    // still checked.
    const Expected* none = nullptr;
    checkLoads("a path of 260 bytes", path260.c_str(), 12, 8, none, 0, 0);
    HBITMAP bitmap = loadPictureFile(path261.c_str());
    check(bitmap == nullptr, "a path of 261 bytes gives no bitmap");
    if (bitmap != nullptr) DeleteObject(bitmap);
}

// A name holding '#' and '%41' must load that file, not "a" (what a URL
// fragment would leave) nor "a#bA.png" (what decoding %41 would give).
void checkSpecialCharacters() {
    // FALSE lets a copy replace one from an earlier run. The two decoys are the 24x16 JPEG while
    // the wanted file is the 12x8 PNG, so opening the wrong one shows at once as a wrong size.
    const bool copied = CopyFileA("fixtures\\rgb.png", "fixtures\\a#b%41.png", FALSE) &&
                        CopyFileA("fixtures\\blocks.jpg", "fixtures\\a", FALSE) &&
                        CopyFileA("fixtures\\blocks.jpg", "fixtures\\a#bA.png", FALSE) &&
                        CopyFileA("fixtures\\rgb.png", "fixtures\\100%.png", FALSE);
    if (!check(copied, "copied fixtures to names with '#' and '%'")) return;
    checkLoads("a name with '#' and '%41'", "fixtures\\a#b%41.png", 12, 8, kRgbPixels, 6, 0);
    // Here the '%' is followed by ".p", which is no pair of hex digits, so this covers a percent
    // sign that does not look like an escape.
    checkLoads("a name ending in '%'", "fixtures\\100%.png", 12, 8, kRgbPixels, 6, 0);
}

void checkFileUrls() {
    std::string cwd = currentDirectory();
    std::wstring cwdUrl;
    // Widens the directory byte by byte and escapes nothing, so the expected URL is right when the
    // tests run in a directory with a plain ASCII name free of '#' and '%'.
    for (char c : cwd) cwdUrl += static_cast<wchar_t>(c == '\\' ? '/' : c);
    const struct {
        const char* path;
        std::wstring url;
    } cases[] = {
        {"C:\\pics\\a.png", L"file://C:/pics/a.png"},
        {"C:/pics/a.png", L"file://C:/pics/a.png"},
        {"C:\\pics\\a%41#1.png", L"file://C:/pics/a%2541%231.png"},
        {"C:\\pics\\sub\\..\\b.png", L"file://C:/pics/b.png"},
        {"rel\\c.png", L"file://" + cwdUrl + L"/rel/c.png"},
    };
    // In the third case '%' becomes %25 and '#' becomes %23, so a%41#1.png turns into
    // a%2541%231.png; the fourth folds the ".." away.
    for (const auto& c : cases) {
        std::wstring url;
        const bool built = buildFileUrl(c.path, url);
        check(built && url == c.url, std::string("file URL of ") + c.path);
    }
    // Starts out filled so that the check can tell whether a refused path clears the output or
    // just leaves it alone.
    std::wstring url = L"x";
    check(!buildFileUrl(nullptr, url) && url.empty(), "no file URL for a null path");
    // 3 bytes of "C:\", 253 letters and 4 bytes of ".png" make 260, the longest length accepted;
    // one more letter makes 261. The test creates neither file.
    const std::string path260 = "C:\\" + std::string(253, 'p') + ".png";
    const std::string path261 = "C:\\" + std::string(254, 'p') + ".png";
    check(path260.size() == 260 && buildFileUrl(path260.c_str(), url) &&
              url == L"file://C:/" + std::wstring(253, L'p') + L".png",
          "file URL of a 260-byte path");
    check(!buildFileUrl(path261.c_str(), url) && url.empty(), "no file URL for a 261-byte path");
}

// Each COM state of the thread survives a load, successful or not.
DWORD WINAPI comStateThread(void* result) {
    // COM state belongs to a thread, so the states are tried on threads made for the purpose.
    // Results are collected in ok instead of returning early, so the clean-up below is reached
    // after a failed step as well.
    bool ok = true;
    // Untouched thread: after the loads, no initialisation is left behind.
    HBITMAP bitmap = loadPictureFile(nullptr);
    ok = ok && bitmap == nullptr;
    bitmap = loadPictureFile("fixtures\\rgb.png");
    ok = ok && bitmap != nullptr;
    if (bitmap != nullptr) DeleteObject(bitmap);
    // S_OK means this is the thread's first initialisation. One left behind by a load would give
    // S_FALSE, or an error if it had chosen the apartment model.
    const HRESULT fresh = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ok = ok && fresh == S_OK;
    // A multithreaded thread keeps its model, and the load still works.
    bitmap = loadPictureFile("fixtures\\rgb.png");
    ok = ok && bitmap != nullptr;
    if (bitmap != nullptr) DeleteObject(bitmap);
    // S_FALSE shows that the first initialisation is still in force. It also counts as one more,
    // which the next line takes back.
    ok = ok && CoInitializeEx(nullptr, COINIT_MULTITHREADED) == S_FALSE;
    CoUninitialize();
    // A failed initialisation must not be balanced, or the count would drop below what this thread
    // added.
    if (SUCCEEDED(fresh)) CoUninitialize();
    *static_cast<bool*>(result) = ok;
    return 0;
}

// A thread already in the apartment model: the load's own initialisation
// (S_FALSE) is balanced, and the caller's stays in place.
DWORD WINAPI apartmentThread(void* result) {
    bool ok = CoInitialize(nullptr) == S_OK;
    HBITMAP bitmap = loadPictureFile("fixtures\\rgb.png");
    ok = ok && bitmap != nullptr;
    if (bitmap != nullptr) DeleteObject(bitmap);
    // The corrupt file sends the load down its failure path, which has to balance its
    // initialisation just as the successful one does.
    bitmap = loadPictureFile("fixtures\\not_a_picture.png");
    ok = ok && bitmap == nullptr;
    if (bitmap != nullptr) DeleteObject(bitmap);
    // Still in the apartment model: a further initialisation only counts up.
    const HRESULT again = CoInitialize(nullptr);
    // S_OK here would mean that a load had undone the caller's initialisation along with its own.
    ok = ok && again == S_FALSE;
    if (SUCCEEDED(again)) CoUninitialize();
    CoUninitialize();
    // Fully uninitialised now: the thread may choose the multithreaded model.
    const HRESULT free = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The model can change only once the count is back at 0. If a load had left one initialisation
    // over, this would fail with RPC_E_CHANGED_MODE.
    ok = ok && free == S_OK;
    if (SUCCEEDED(free)) CoUninitialize();
    *static_cast<bool*>(result) = ok;
    return 0;
}

void checkComState() {
    bool ok = false;
    HANDLE thread = CreateThread(nullptr, 0, comStateThread, &ok, 0, nullptr);
    if (thread != nullptr) {
        // The thread writes to ok on this stack frame, so the function has to wait for it to end
        // before reading the value or returning.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    check(ok, "loads leave the thread's COM state as it was (none, or multithreaded)");
    // Reset so that a second thread that cannot be created does not pass on the first one's
    // result.
    ok = false;
    thread = CreateThread(nullptr, 0, apartmentThread, &ok, 0, nullptr);
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    check(ok, "loads on a thread in the apartment model balance their own initialisation only");
}

// With 300 handles free, one object lost per round stops the good loads after about 300 of the 600
// rounds, and the loaded count in the message hints at how much is lost each time. Refusals expect
// null and would not reveal a shortage; the good loads between them do.
void checkNoHandlesLeft() {
    int loaded = 0;
    int refused = 0;
    {
        GdiHeadroom headroom(300);
        if (!check(headroom.filled(), "GDI handle table filled up to 300 free handles")) return;
        for (int i = 0; i < 600; ++i) {
            HBITMAP bitmap = loadPictureFile("fixtures\\rgb.png");
            if (bitmap != nullptr) ++loaded;
            if (bitmap != nullptr) DeleteObject(bitmap);
            bitmap = loadPictureFile("fixtures\\not_a_picture.png");
            if (bitmap == nullptr) ++refused;
            if (bitmap != nullptr) DeleteObject(bitmap);
        }
    }
    check(loaded == 600 && refused == 600,
          "600 loads and 600 refused files with 300 GDI handles free leave no GDI object behind (" +
              std::to_string(loaded) + " loaded)");
}

}  // namespace

void runPictureLoadChecks() {
    checkFileUrls();
    checkFormats();
    checkNoPicture();
    checkPathLength();
    checkSpecialCharacters();
    checkComState();
    checkNoHandlesLeft();
}

}  // namespace ecc200::wintest
