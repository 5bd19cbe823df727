/*
 * Copies standard input into a temporary file so that it can be opened by name. The first call to
 * path() creates and fills the file, later calls return its name, and the destructor removes it;
 * made_ governs both.
 */
#include "stdin_spool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ecc200cli {

namespace {

// A new, empty temporary file that only this user can read, or "".
std::string makeTemporaryFile() {
#ifdef _WIN32
    char directory[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof directory, directory);
    if (length == 0 || length > MAX_PATH) return "";
    // A unique number of 0 makes Windows pick a name and create the file.
    if (GetTempFileNameA(directory, "ecc", 0, name) == 0) return "";
    return name;
#else
    const char* directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                          "/ecc200-stdin-XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());  // mode 0600
    if (fd < 0) return "";
    close(fd);
    return name.data();
#endif
}

}  // namespace

StdinSpool::~StdinSpool() {
    if (made_) std::remove(path_.c_str());
}

bool StdinSpool::path(std::string& out, std::string& reason) {
    if (made_) {
        out = path_;
        return true;
    }
    path_ = makeTemporaryFile();
    if (path_.empty()) {
        reason = "cannot make a temporary file for standard input";
        return false;
    }
    // Set before the copy, so the destructor also removes a file whose copy failed.
    made_ = true;
#ifdef _WIN32
    // Text mode would change line ends and stop at a Ctrl-Z byte, which would damage picture data.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    bool ok = file != nullptr;
    char chunk[65536];
    while (ok) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        if (got > 0 && std::fwrite(chunk, 1, got, file) != got) ok = false;
        // A short read means end of input or an error; ferror tells them apart.
        if (got < sizeof chunk) {
            if (std::ferror(stdin)) ok = false;
            break;
        }
    }
    // Closing writes out the last buffered bytes, so a failure here also means an incomplete copy.
    if (file != nullptr && std::fclose(file) != 0) ok = false;
    if (!ok) {
        reason = "cannot copy standard input to a temporary file";
        return false;
    }
    out = path_;
    return true;
}

}  // namespace ecc200cli
