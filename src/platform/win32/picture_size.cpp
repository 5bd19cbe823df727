// The size of a picture file's first frame, as the Windows Imaging Component
// reads it from the header, before any pixel is decoded.
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <limits>
#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/win32/file_url.h"
#include "platform/win32/imaging_component.h"

namespace ecc200 {
namespace {

// Measures frame 0 and writes width and height only when every step succeeds, so the caller's
// values survive a failure.
bool frameSize(const std::wstring& path, int32_t& width, int32_t& height) {
    IWICImagingFactory* factory = createWicFactory();
    if (factory == nullptr) return false;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    UINT w = 0;
    UINT h = 0;
    // Each call relies on the pointer filled by the one before it, and the first failure stops the
    // chain. The upper limits keep the later casts to int32_t from turning a huge size negative.
    const bool known =
        SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&w, &h)) && w >= 1 && h >= 1 &&
        w <= static_cast<UINT>(std::numeric_limits<int32_t>::max()) &&
        h <= static_cast<UINT>(std::numeric_limits<int32_t>::max());
    // Released before returning, because pictureFileSize may uninitialise COM right afterwards.
    releaseCom(frame);
    releaseCom(decoder);
    releaseCom(factory);
    if (known) {
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
    }
    return known;
}

}  // namespace

bool pictureFileSize(const char* path, int32_t& width, int32_t& height) {
    std::wstring absolute;
    if (path == nullptr || !absolutePicturePath(path, absolute)) return false;
    // Missing files and directories are turned away before COM is started or a decoder created.
    const DWORD attributes = GetFileAttributesW(absolute.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    const bool initialised = SUCCEEDED(CoInitialize(nullptr));
    bool known = false;
    try {
        known = frameSize(absolute, width, height);
    } catch (const std::bad_alloc&) {
        known = false;
    }
    // Balances only a CoInitialize that succeeded; if the thread already uses another COM model
    // the call fails, and uninitialising would undo someone else's initialisation.
    if (initialised) CoUninitialize();
    return known;
}

}  // namespace ecc200
