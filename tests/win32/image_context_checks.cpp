// The image-context load steps (ecc200::bitmapFromImageContext) against a
// scripted context: this system's MSHTML class is not available under Wine,
// so the fake plays its documented part and records how it was driven.
#include <windows.h>

#include <string>
#include <vector>

#include "check.h"
#include "check_groups.h"
#include "gdi_headroom.h"
#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/win32/image_context.h"
#include "platform/win32/image_context_load.h"

namespace ecc200::wintest {
namespace {

// The fields down to drawResult script one load and the rest record how it was driven. The
// defaults describe a load that succeeds on the first query, so a case sets just the part it wants
// to go wrong.
class FakeImageContext : public ImageContext {
public:
    std::vector<ULONG> states{kImageLoadComplete};  // one per query; the last repeats
    SIZE size{5, 4};
    HRESULT loadResult = S_OK;
    HRESULT stateResult = S_OK;
    HRESULT drawResult = S_OK;

    std::wstring loadedUrl;
    int queries = 0;
    bool clearedChanges = false;
    int draws = 0;
    bool drewOnWhite = false;
    RECT drawBounds{};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the fake lives on the test's stack: a Release that deleted
    // it would free memory that was not allocated with new.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Load(LPCWSTR url, DWORD) override {
        loadedUrl = url;
        return loadResult;
    }
    HRESULT STDMETHODCALLTYPE SelectChanges(ULONG, ULONG, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetCallback(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUpdateRects(RECT*, RECT*, LONG*) override { return E_NOTIMPL; }
    // Answers from states by query number and then stays on the last entry: {0, 0,
    // kImageLoadComplete} gives 0, 0, complete, complete and so on. The list must hold at least
    // one entry, since size() - 1 wraps on an empty one. State and size are written even when
    // stateResult is a failure, so a caller that ignored the HRESULT would see a finished picture
    // and go on to draw.
    HRESULT STDMETHODCALLTYPE GetStateInfo(ULONG* state, SIZE* reportedSize, BOOL clear) override {
        *state = states[queries < static_cast<int>(states.size()) ? queries : states.size() - 1];
        *reportedSize = size;
        // Sticky, so one clearing query anywhere in the load shows up at the end.
        clearedChanges = clearedChanges || clear;
        ++queries;
        return stateResult;
    }
    HRESULT STDMETHODCALLTYPE GetPalette(HPALETTE*) override { return E_NOTIMPL; }
    // Looks at the background before painting, because afterwards the red square would hide it.
    // The result covers the latest call and means something only together with draws and
    // drawBounds: bounds without pixels would leave drewOnWhite true.
    HRESULT STDMETHODCALLTYPE Draw(HDC dc, RECT* bounds) override {
        ++draws;
        drawBounds = *bounds;
        drewOnWhite = true;
        for (LONG y = bounds->top; y < bounds->bottom; ++y) {
            for (LONG x = bounds->left; x < bounds->right; ++x) {
                drewOnWhite = drewOnWhite && GetPixel(dc, x, y) == RGB(255, 255, 255);
            }
        }
        // A red square at (1,1)-(3,3), as the picture.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // FillRect leaves out the right and bottom edges, so the red pixels are those with x and y
        // of 1 or 2.
        RECT square{1, 1, 3, 3};
        FillRect(dc, &square, red);
        DeleteObject(red);
        // The square is already painted when a scripted failure is returned, so the caller holds a
        // bitmap with content that it still has to discard.
        return drawResult;
    }
    HRESULT STDMETHODCALLTYPE Tile(HDC, POINT*, RECT*, SIZE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE StretchBlt(HDC, int, int, int, int, int, int, int, int,
                                         DWORD) override {
        return E_NOTIMPL;
    }
};

// The %23 shows whether the load steps decode or escape the URL a second time. The fake just
// stores the string, so the picture need not exist.
const std::wstring kUrl = L"file://C:/pics/a%23b.png";

void checkCompleteLoad() {
    FakeImageContext context;
    // Two unfinished answers force the caller to come back; exactly three queries then means it
    // stopped at the first complete one.
    context.states = {0, 0, kImageLoadComplete};
    HBITMAP bitmap = bitmapFromImageContext(&context, kUrl, 5000);
    check(bitmap != nullptr, "complete load: a bitmap");
    check(context.loadedUrl == kUrl, "complete load: the URL is passed to Load unchanged");
    check(context.queries == 3 && !context.clearedChanges,
          "complete load: the state is queried until complete, without clearing the changes");
    check(context.draws == 1 && context.drewOnWhite,
          "complete load: drawn once, onto a white bitmap");
    check(context.drawBounds.left == 0 && context.drawBounds.top == 0 &&
              context.drawBounds.right == 5 && context.drawBounds.bottom == 4,
          "complete load: drawn into (0,0)-(5,4), the reported size");
    PixelImage* image = bitmap != nullptr ? captureBitmap(bitmap) : nullptr;
    uint8_t corner[3] = {0, 0, 0};
    uint8_t inside[3] = {0, 0, 0};
    // readPixel counts rows from the bottom, so in this picture of height 4 row 3 is the top one
    // and (0,3) is the top left corner. (2,1) is row 4 - 1 - 1 = 2 from the top, inside the red
    // square. The bytes come in the order blue, green, red.
    const bool read = image != nullptr && image->width == 5 && image->height == 4 &&
                      readPixel(*image, 0, 3, corner) && readPixel(*image, 2, 1, inside);
    check(read && corner[0] == 255 && corner[1] == 255 && corner[2] == 255 && inside[0] == 0 &&
              inside[1] == 0 && inside[2] == 255,
          "complete load: the bitmap is 5x4, white with the drawn red square");
    destroyPixelImage(image);
    if (bitmap != nullptr) DeleteObject(bitmap);
}

// Each row spoils one thing in a load that would otherwise succeed, and drawn tells whether the
// load should have got as far as Draw. The row with both state bits set catches a caller that
// tests for complete without looking at the error bit.
void checkFailedLoads() {
    const struct {
        const char* name;
        std::vector<ULONG> states;
        HRESULT load, state, draw;
        LONG width;
        bool drawn;
    } cases[] = {
        {"a load ending in error", {0, kImageLoadError}, S_OK, S_OK, S_OK, 5, false},
        {"a load ending stopped", {kImageLoadStopped}, S_OK, S_OK, S_OK, 5, false},
        {"complete and error at once", {kImageLoadComplete | kImageLoadError}, S_OK, S_OK, S_OK, 5, false},
        {"a failed Load", {kImageLoadComplete}, E_FAIL, S_OK, S_OK, 5, false},
        {"a failed state query", {kImageLoadComplete}, S_OK, E_FAIL, S_OK, 5, false},
        {"a failed Draw", {kImageLoadComplete}, S_OK, S_OK, E_FAIL, 5, true},
        {"an empty picture size", {kImageLoadComplete}, S_OK, S_OK, S_OK, 0, false},
    };
    for (const auto& c : cases) {
        FakeImageContext context;
        context.states = c.states;
        context.loadResult = c.load;
        context.stateResult = c.state;
        context.drawResult = c.draw;
        // Replaces the width alone; the height stays 4, so the empty picture is 0x4 and one zero
        // side has to be enough for a refusal.
        context.size.cx = c.width;
        HBITMAP bitmap = bitmapFromImageContext(&context, kUrl, 5000);
        check(bitmap == nullptr && (context.draws == 1) == c.drawn,
              std::string(c.name) + " gives no bitmap" + (c.drawn ? "" : " and draws nothing"));
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
}

// A load that never ends is given up after the limit, and the wait pauses
// between queries instead of spinning.
void checkBoundedWait() {
    FakeImageContext context;
    // The single 0 repeats for ever, so nothing but the time limit can end the wait.
    context.states = {0};
    const DWORD start = GetTickCount();
    HBITMAP bitmap = bitmapFromImageContext(&context, kUrl, 300);
    // Unsigned subtraction gives the right time even if the tick count wraps to 0 during the wait.
    const DWORD elapsed = GetTickCount() - start;
    check(bitmap == nullptr && context.draws == 0, "a load that never completes gives no bitmap");
    check(elapsed >= 300 && elapsed < 3000,
          "the wait ends after its 300 ms limit (" + std::to_string(elapsed) + " ms)");
    // A pause of at least a millisecond per round keeps the count near or below the elapsed
    // milliseconds, for example at most 302 queries in 300 ms. A loop without a pause would make
    // far more.
    check(context.queries <= static_cast<int>(elapsed) + 2,
          "the wait pauses between state queries (" + std::to_string(context.queries) +
              " queries in " + std::to_string(elapsed) + " ms)");
    if (bitmap != nullptr) DeleteObject(bitmap);
}

// The image context's method table in its documented order, written out slot
// by slot apart from the C++ declaration: IUnknown's three, then Load,
// SelectChanges, SetCallback, Disconnect, GetUpdateRects, GetStateInfo,
// GetPalette, Draw, Tile, StretchBlt. Each method records its slot, so a
// declaration whose order drifted would call the wrong one.
enum Slot {
    // The values count up from 0, so each one is also the index of its method in the table: Load
    // is 3, GetStateInfo 8, Draw 10, and kSlotCount comes to 13. Moving an entry changes what the
    // test demands of the declaration.
    kQueryInterfaceSlot, kAddRefSlot, kReleaseSlot, kLoadSlot, kSelectChangesSlot,
    kSetCallbackSlot, kDisconnectSlot, kGetUpdateRectsSlot, kGetStateInfoSlot,
    kGetPaletteSlot, kDrawSlot, kTileSlot, kStretchBltSlot, kSlotCount
};

// A plain struct that poses as the COM object. The raw functions receive its address as their
// first argument and write what they saw into the other fields.
struct RawContext {
    void* const* methods;  // first, where a COM object keeps its method table
    int calls[32];
    int callCount;
    DWORD loadFlags;
    BOOL clearChanges;
    RECT drawBounds;
};

// Calls past the 32nd are counted but not stored, so the array is not overrun and the total still
// gives away the surplus. The E_NOTIMPL result lets methods the load does not need return this
// call directly.
HRESULT record(void* object, int slot) {
    RawContext& raw = *static_cast<RawContext*>(object);
    if (raw.callCount < 32) raw.calls[raw.callCount] = slot;
    ++raw.callCount;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE rawQueryInterface(void* o, REFIID, void** out) {
    *out = nullptr;
    record(o, kQueryInterfaceSlot);
    return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE rawAddRef(void* o) {
    record(o, kAddRefSlot);
    return 2;
}
ULONG STDMETHODCALLTYPE rawRelease(void* o) {
    record(o, kReleaseSlot);
    return 1;
}
// Drops the result of record and reports success, since a failed Load would end the run before the
// later slots are reached.
HRESULT STDMETHODCALLTYPE rawLoad(void* o, LPCWSTR, DWORD flags) {
    record(o, kLoadSlot);
    static_cast<RawContext*>(o)->loadFlags = flags;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE rawSelectChanges(void* o, ULONG, ULONG, BOOL) {
    return record(o, kSelectChangesSlot);
}
HRESULT STDMETHODCALLTYPE rawSetCallback(void* o, void*, void*) { return record(o, kSetCallbackSlot); }
HRESULT STDMETHODCALLTYPE rawDisconnect(void* o) { return record(o, kDisconnectSlot); }
HRESULT STDMETHODCALLTYPE rawGetUpdateRects(void* o, RECT*, RECT*, LONG*) {
    return record(o, kGetUpdateRectsSlot);
}
// Complete at the first query, so one call is enough. The size 7x3 has unequal sides, which makes
// swapped width and height visible in the bounds given to Draw.
HRESULT STDMETHODCALLTYPE rawGetStateInfo(void* o, ULONG* state, SIZE* size, BOOL clear) {
    record(o, kGetStateInfoSlot);
    *state = kImageLoadComplete;
    size->cx = 7;
    size->cy = 3;
    static_cast<RawContext*>(o)->clearChanges = clear;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE rawGetPalette(void* o, HPALETTE*) { return record(o, kGetPaletteSlot); }
// Paints nothing: this test looks at the bounds and the slot, not at the pixels.
HRESULT STDMETHODCALLTYPE rawDraw(void* o, HDC, RECT* bounds) {
    record(o, kDrawSlot);
    static_cast<RawContext*>(o)->drawBounds = *bounds;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE rawTile(void* o, HDC, POINT*, RECT*, SIZE*) { return record(o, kTileSlot); }
HRESULT STDMETHODCALLTYPE rawStretchBlt(void* o, HDC, int, int, int, int, int, int, int, int, DWORD,
                                        DWORD*) {
    return record(o, kStretchBltSlot);
}

// Brings functions of different signatures to the one pointer type the table needs. F is deduced
// for each, so no signature has to be repeated here.
template <typename F>
void* slot(F function) {
    return reinterpret_cast<void*>(function);
}

void checkMethodTableOrder() {
    // The entries must stand in the order of Slot, because a function records its own constant and
    // not the index through which it was reached.
    void* const methods[kSlotCount] = {
        slot(rawQueryInterface), slot(rawAddRef),         slot(rawRelease),
        slot(rawLoad),           slot(rawSelectChanges),  slot(rawSetCallback),
        slot(rawDisconnect),     slot(rawGetUpdateRects), slot(rawGetStateInfo),
        slot(rawGetPalette),     slot(rawDraw),           slot(rawTile),
        slot(rawStretchBlt),
    };
    RawContext raw{};
    raw.methods = methods;
    // Both start at values the check rejects, so a call that never arrives cannot pass as one with
    // flags 0 and FALSE.
    raw.loadFlags = 99;
    raw.clearChanges = TRUE;
    // Works because a COM interface pointer leads to an object whose first member points to the
    // method table. A virtual call reads the entry at the index that the C++ declaration gives it
    // and so lands in methods. Only virtual calls make sense through this pointer, as there is no
    // real ImageContext behind it.
    ImageContext* context = reinterpret_cast<ImageContext*>(&raw);
    HBITMAP bitmap = bitmapFromImageContext(context, kUrl, 5000);
    // Called from here because the load is expected to leave the reference count alone; slots 1
    // and 2 would otherwise go untested.
    context->AddRef();
    context->Release();
    const int expected[] = {kLoadSlot, kGetStateInfoSlot, kDrawSlot, kAddRefSlot, kReleaseSlot};
    // The count is compared first, so the loop reads entries that were really recorded, and an
    // extra call fails the check too.
    bool inOrder = raw.callCount == 5;
    for (int i = 0; inOrder && i < 5; ++i) inOrder = raw.calls[i] == expected[i];
    check(inOrder, "Load, GetStateInfo, Draw, AddRef and Release reach slots 3, 8, 10, 1 and 2");
    check(raw.loadFlags == 0 && raw.clearChanges == FALSE,
          "Load gets flags 0; GetStateInfo keeps the change flags");
    check(bitmap != nullptr && raw.drawBounds.right == 7 && raw.drawBounds.bottom == 3,
          "the size GetStateInfo writes is the drawn size");
    if (bitmap != nullptr) DeleteObject(bitmap);
}

// With 500 handles free, one object left behind per round uses them up after about 500 of the 1500
// rounds, and then the good loads start to fail. The failing draws expect null and would not
// notice a shortage themselves, but a leak in their path starves the good loads that alternate
// with them.
void checkNoHandlesLeft() {
    int loaded = 0;
    int refused = 0;
    {
        // The inner block ends the headroom's life before the result is reported, and the early
        // return releases the pens in the same way.
        GdiHeadroom headroom(500);
        if (!check(headroom.filled(), "GDI handle table filled up to 500 free handles")) return;
        for (int i = 0; i < 1500; ++i) {
            FakeImageContext drawn;
            HBITMAP bitmap = bitmapFromImageContext(&drawn, kUrl, 5000);
            if (bitmap != nullptr) ++loaded;
            if (bitmap != nullptr) DeleteObject(bitmap);
            FakeImageContext failing;
            failing.drawResult = E_FAIL;
            bitmap = bitmapFromImageContext(&failing, kUrl, 5000);
            if (bitmap == nullptr) ++refused;
            if (bitmap != nullptr) DeleteObject(bitmap);
        }
    }
    check(loaded == 1500 && refused == 1500,
          "1500 drawn and 1500 failed draws with 500 GDI handles free leave no GDI object behind");
}

}  // namespace

void runImageContextChecks() {
    checkCompleteLoad();
    checkFailedLoads();
    checkBoundedWait();
    checkMethodTableOrder();
    checkNoHandlesLeft();
}

}  // namespace ecc200::wintest
