/*
 * Turns a picture path in the ANSI code page into an absolute wide path, and that path into a file
 * URL. The URL is built on the absolute path, which is bounded in length, widened and then
 * resolved against the current directory, in that order. Running out of memory is reported as
 * false with an empty result.
 */
#include "platform/win32/file_url.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <vector>

namespace ecc200 {
namespace {

bool toWide(const char* text, std::wstring& wide) {
    // Length -1 makes the count include the terminating zero, which ends the later assign from the
    // buffer.
    const int count = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
    if (count <= 0) return false;
    std::vector<wchar_t> buffer(static_cast<size_t>(count));
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, buffer.data(), count) != count)
        return false;
    wide.assign(buffer.data());
    return true;
}

bool makeAbsolute(const std::wstring& path, std::wstring& absolute) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD written = GetFullPathNameW(path.c_str(), needed + 1, buffer.data(), nullptr);
    // The sizing call counts the terminating zero and this one does not: for C:\a.png needed is 9
    // and written 8. A larger result means the path grew between the calls and did not fit.
    if (written == 0 || written > needed) return false;
    absolute.assign(buffer.data(), written);
    return true;
}

}  // namespace

bool absolutePicturePath(const char* path, std::wstring& absolute) {
    absolute.clear();
    // The length is checked before anything is copied; strnlen reads no
    // further than one byte past the limit.
    if (path == nullptr) return false;
    const size_t length = strnlen(path, kMaxPicturePathBytes + 1);
    if (length == 0 || length > kMaxPicturePathBytes) return false;
    try {
        std::wstring wide;
        return toWide(path, wide) && makeAbsolute(wide, absolute);
    } catch (const std::bad_alloc&) {
        absolute.clear();
        return false;
    }
}

bool buildFileUrl(const char* path, std::wstring& url) {
    url.clear();
    std::wstring absolute;
    if (!absolutePicturePath(path, absolute)) return false;
    try {
        url = L"file://";
        for (wchar_t c : absolute) {
            if (c == L'\\') {
                url += L'/';
            } else if (c == L'%') {
                // A literal percent sign would otherwise start an escape: a%20b.png becomes
                // a%2520b.png.
                url += L"%25";
            } else if (c == L'#') {
                url += L"%23";
            } else {
                url += c;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        url.clear();
        return false;
    }
}

}  // namespace ecc200
