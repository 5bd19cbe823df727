// The steps of a load through an image context, apart from its creation.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/image_context.h"

namespace ecc200 {

// Longest wait for a load, in milliseconds.
constexpr DWORD kImageContextWaitMs = 10000;

// Loads url into context and waits, querying the state with a 1 ms pause in
// between, until it reports completion; then draws the picture into a white
// display-compatible bitmap of the reported size. Null when Load or a state
// query fails, the load ends in error or stopped, waitLimitMs passes, the
// size is empty, or Draw fails. The context stays the caller's.
HBITMAP bitmapFromImageContext(ImageContext* context, const std::wstring& url, DWORD waitLimitMs);

}  // namespace ecc200
