// The file URL under which the HTML image context loads a picture file.
#pragma once

#include <string>

namespace ecc200 {

// Longest path, in bytes without the terminating zero, that a picture file may have.
constexpr size_t kMaxPicturePathBytes = 260;

// "file://" and the absolute form of path (ANSI code page), with backslashes
// turned into slashes and '%' and '#' percent-encoded, so that the URL names
// exactly the file given. False for a null, empty or too long path, or one
// that cannot be made absolute or converted; url is then left empty.
bool buildFileUrl(const char* path, std::wstring& url);

// The absolute wide-character form of path, under the same length limit.
bool absolutePicturePath(const char* path, std::wstring& absolute);

}  // namespace ecc200
