// Loading through the MSHTML image context: Load the URL, wait (bounded, with
// a pause between queries) until the state reports completion, then Draw the
// picture into a white display-compatible bitmap of its size.
#include <windows.h>

#include "platform/win32/gdi_screen.h"
#include "platform/win32/image_context.h"
#include "platform/win32/image_context_load.h"
#include "platform/win32/picture_loaders.h"

namespace ecc200 {
namespace {

struct DrawRequest {
    ImageContext* context;
};

bool drawContext(HDC memory, int width, int height, void* data) {
    RECT bounds{0, 0, width, height};
    return SUCCEEDED(static_cast<DrawRequest*>(data)->context->Draw(memory, &bounds));
}

// Polls the state until the load completes (true, with its size), ends in
// error or stopped, a query fails, or the wait runs out (false).
bool waitForLoad(ImageContext* context, SIZE* size, DWORD waitLimitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        ULONG state = 0;
        if (FAILED(context->GetStateInfo(&state, size, FALSE))) return false;
        if ((state & (kImageLoadError | kImageLoadStopped)) != 0) return false;
        if ((state & kImageLoadComplete) != 0) return true;
        if (GetTickCount() - start > waitLimitMs) return false;
        Sleep(1);
    }
}

}  // namespace

HBITMAP bitmapFromImageContext(ImageContext* context, const std::wstring& url,
                               DWORD waitLimitMs) {
    SIZE size{};
    if (FAILED(context->Load(url.c_str(), 0)) || !waitForLoad(context, &size, waitLimitMs))
        return nullptr;
    DrawRequest request{context};
    return paintScreenBitmap(size.cx, size.cy, drawContext, &request);
}

LoaderOutcome loadWithImageContext(const std::wstring& url, HBITMAP* bitmap) {
    *bitmap = nullptr;
    ImageContext* context = nullptr;
    if (FAILED(CoCreateInstance(kImageContextClass, nullptr, CLSCTX_INPROC_SERVER,
                                kImageContextInterface, reinterpret_cast<void**>(&context))) ||
        context == nullptr) {
        return LoaderOutcome::unavailable;
    }
    *bitmap = bitmapFromImageContext(context, url, kImageContextWaitMs);
    context->Release();
    return *bitmap != nullptr ? LoaderOutcome::loaded : LoaderOutcome::failed;
}

}  // namespace ecc200
