// The two ways a picture file becomes a display-compatible bitmap. Both expect
// COM to be initialised on the calling thread.
#pragma once

#include <windows.h>

#include <string>

namespace ecc200 {

enum class LoaderOutcome {
    unavailable,  // the loader's COM class cannot be created here
    failed,       // the loader ran, and the file gave no picture
    loaded,
};

// The MSHTML image context, given the file URL. On loaded, *bitmap holds the
// picture at its natural size.
LoaderOutcome loadWithImageContext(const std::wstring& url, HBITMAP* bitmap);

// The Windows Imaging Component, given the absolute path: first frame,
// composited on white.
LoaderOutcome loadWithImagingComponent(const std::wstring& path, HBITMAP* bitmap);

}  // namespace ecc200
