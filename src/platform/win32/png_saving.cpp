// PNG files through the Windows Imaging Component's PNG encoder.
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <new>
#include <string>
#include <vector>

#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/win32/imaging_component.h"

namespace ecc200 {
namespace {

// The path in the ANSI code page as wide characters.
bool widePath(const char* path, std::wstring& out) {
    // The length includes the terminating zero, so 0 is a failed conversion and 1 an empty path.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 1) return false;
    out.assign(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, &out[0], length) != length) return false;
    // Drops the terminating zero that the conversion wrote into the string: for a.png length is 6
    // and the final size 5.
    out.resize(static_cast<size_t>(length - 1));
    return true;
}

// Relies on savePngFile having checked the pixels pointer and the sizes, and on COM being ready on
// this thread. The encoder steps run in a fixed order: stream, encoder, frame, size and format,
// pixels, then the frame's commit before the encoder's.
bool encodePng(const PixelImage& image, const std::wstring& path) {
    IWICImagingFactory* factory = createWicFactory();
    if (factory == nullptr) return false;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    IPropertyBag2* properties = nullptr;
    // Rows are packed without padding, so a width of 101 gives a stride of 303, not 304. Neither
    // product can overflow within the limits savePngFile sets.
    const UINT stride = static_cast<UINT>(image.width) * 3;
    const UINT bytes = stride * static_cast<UINT>(image.height);
    // A variable because SetPixelFormat writes back the format the encoder will really use. The
    // comparison after that call stops the save if it differs, since the raw bytes would then be
    // misread.
    WICPixelFormatGUID format = kWicBgr24;
    // The picture's rows are already top first, blue, green, red.
    const bool written =
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(kWicPngContainer, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, &properties)) && SUCCEEDED(frame->Initialize(properties)) &&
        SUCCEEDED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height))) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, kWicBgr24) &&
        SUCCEEDED(frame->WritePixels(static_cast<UINT>(image.height), stride, bytes, image.pixels)) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    releaseCom(properties);
    releaseCom(frame);
    releaseCom(encoder);
    releaseCom(stream);
    releaseCom(factory);
    return written;
}

}  // namespace

bool savePngFile(const PixelImage& image, const char* path) {
    // Positive sizes are required before the arithmetic below. Its limit refuses, for example,
    // 30000 x 30000, which needs 2,700,000,000 bytes against a maximum of 2,147,483,647.
    if (path == nullptr || image.pixels == nullptr || image.width < 1 || image.height < 1) return false;
    // Rows of three bytes a pixel, all in 32-bit sizes.
    if (image.width > 0x7FFFFFFF / 3 || static_cast<int64_t>(image.width) * 3 * image.height > 0x7FFFFFFF)
        return false;
    const bool initialised = SUCCEEDED(CoInitialize(nullptr));
    bool saved = false;
    try {
        std::wstring wide;
        // The file is opened only after the path has been converted. All COM pointers are released
        // inside encodePng, ahead of CoUninitialize.
        saved = widePath(path, wide) && encodePng(image, wide);
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    if (initialised) CoUninitialize();
    return saved;
}

}  // namespace ecc200
