// A picture file as a display-compatible bitmap of its natural size: through
// the MSHTML image context where it exists, otherwise through the Windows
// Imaging Component.
#include <windows.h>
#include <objbase.h>

#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/win32/file_url.h"
#include "platform/win32/picture_loaders.h"

namespace ecc200 {
namespace {

HBITMAP loadWithComReady(const char* path) {
    std::wstring url;
    std::wstring absolute;
    if (!buildFileUrl(path, url) || !absolutePicturePath(path, absolute)) return nullptr;
    HBITMAP bitmap = nullptr;
    if (loadWithImageContext(url, &bitmap) != LoaderOutcome::unavailable) return bitmap;
    loadWithImagingComponent(absolute, &bitmap);
    return bitmap;
}

}  // namespace

HBITMAP loadPictureFile(const char* path) {
    if (path == nullptr) return nullptr;
    // S_FALSE (already initialised in this model) also needs balancing; a
    // thread in the multithreaded model keeps it, and the loaders still run.
    const bool initialised = SUCCEEDED(CoInitialize(nullptr));
    HBITMAP bitmap = nullptr;
    try {
        bitmap = loadWithComReady(path);
    } catch (const std::bad_alloc&) {
        bitmap = nullptr;
    }
    if (initialised) CoUninitialize();
    return bitmap;
}

}  // namespace ecc200
