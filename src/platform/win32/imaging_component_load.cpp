// Loading through the Windows Imaging Component, where the MSHTML image
// context is not available: the first frame is converted to premultiplied
// 32-bit BGRA, composited on white and drawn into a display-compatible bitmap
// of the picture's natural size.
#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "platform/win32/gdi_screen.h"
#include "platform/win32/imaging_component.h"
#include "platform/win32/picture_loaders.h"

namespace ecc200 {
namespace {

// {6FDDC324-4E03-4BFE-B185-3D77768DC910}
constexpr GUID kPremultipliedBgra = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x10}};

// Travels through paintScreenBitmap's untyped context pointer to drawPixels. The pixels are
// borrowed, so their buffer must outlive the painting.
struct TopDownPixels {
    int width;
    int height;
    const uint8_t* bgrx;
};

bool drawPixels(HDC memory, int width, int height, void* data) {
    const TopDownPixels& pixels = *static_cast<const TopDownPixels*>(data);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    // A negative height tells GDI that the first row in memory is the top one; a positive height
    // would turn the picture upside down.
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The return value is the number of rows set, so anything but the full height counts as a
    // failed painting.
    return SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height),
                             0, 0, 0, static_cast<UINT>(height), pixels.bgrx, &info,
                             DIB_RGB_COLORS) == height;
}

// Converts premultiplied BGRA to opaque BGR on white, in place.
void compositeOnWhite(std::vector<uint8_t>& bgra) {
    // Premultiplied colour already carries its alpha, so white adds only 255 - alpha: a stored 100
    // with alpha 128 becomes 100 + 127 = 227, and a fully transparent 0 becomes 255. The cap
    // handles colour larger than its alpha, such as 200 with alpha 100, which would reach 355 and
    // wrap in a byte.
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        const int transparency = 255 - bgra[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            const int value = bgra[i + c] + transparency;
            bgra[i + c] = static_cast<uint8_t>(value > 255 ? 255 : value);
        }
        // The fourth byte carries no colour in a 32-bit BI_RGB bitmap.
        bgra[i + 3] = 0;
    }
}

// Returns a bitmap the caller must delete, or null when a step fails. The factory and frame stay
// the caller's; only the converter is released here.
HBITMAP convertFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
    IWICFormatConverter* converter = nullptr;
    HBITMAP bitmap = nullptr;
    UINT width = 0;
    UINT height = 0;
    // The order of the tests matters: width is known to be at least 1 and small enough for width *
    // 4 before that product is used as a divisor. The height limit keeps stride * height within
    // the UINT that CopyPixels takes; at width 1000 the stride is 4000 and the greatest height
    // 1073741.
    if (SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, kPremultipliedBgra, WICBitmapDitherTypeNone,
                                        nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height)) && width >= 1 && height >= 1 &&
        width <= static_cast<UINT>(std::numeric_limits<int>::max()) / 4 &&
        height <= std::numeric_limits<UINT>::max() / (width * 4)) {
        const UINT stride = width * 4;
        try {
            std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
            if (SUCCEEDED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                                pixels.data()))) {
                compositeOnWhite(pixels);
                TopDownPixels source{static_cast<int>(width), static_cast<int>(height),
                                     pixels.data()};
                // Painting finishes inside this call, while the pixel vector still exists.
                bitmap = paintScreenBitmap(source.width, source.height, drawPixels, &source);
            }
        } catch (const std::bad_alloc&) {
            bitmap = nullptr;
        }
    }
    releaseCom(converter);
    return bitmap;
}

}  // namespace

// Only a factory that cannot be created gives unavailable; a file that cannot be opened, decoded
// or converted gives failed.
LoaderOutcome loadWithImagingComponent(const std::wstring& path, HBITMAP* bitmap) {
    *bitmap = nullptr;
    IWICImagingFactory* factory = createWicFactory();
    if (factory == nullptr) return LoaderOutcome::unavailable;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    if (SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame))) {
        *bitmap = convertFrame(factory, frame);
    }
    // Pointers that were never filled are still null, which releaseCom skips, so this sequence
    // serves every exit after the factory exists.
    releaseCom(frame);
    releaseCom(decoder);
    releaseCom(factory);
    return *bitmap != nullptr ? LoaderOutcome::loaded : LoaderOutcome::failed;
}

}  // namespace ecc200
