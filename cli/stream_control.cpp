#include "stream_control.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ecc200cli {

namespace {

#ifdef _WIN32
int duplicateFd(int fd) { return _dup(fd); }
int duplicateFdOnto(int fd, int target) { return _dup2(fd, target); }
void closeFd(int fd) { _close(fd); }
int fdOf(std::FILE* stream) { return _fileno(stream); }
#else
int duplicateFd(int fd) { return dup(fd); }
int duplicateFdOnto(int fd, int target) { return dup2(fd, target); }
void closeFd(int fd) { close(fd); }
int fdOf(std::FILE* stream) { return fileno(stream); }
#endif

}  // namespace

void setBinaryStdout() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool stderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

StdoutToStderr::StdoutToStderr() {
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = fdOf(stdout);
    savedStdout_ = duplicateFd(out);
    if (savedStdout_ < 0) return;
    if (duplicateFdOnto(fdOf(stderr), out) < 0) {
        closeFd(savedStdout_);
        savedStdout_ = -1;
    }
}

StdoutToStderr::~StdoutToStderr() {
    // The library writes through the same buffered stream: empty it while it
    // still leads to standard error.
    std::fflush(stdout);
    if (savedStdout_ < 0) return;
    duplicateFdOnto(savedStdout_, fdOf(stdout));
    closeFd(savedStdout_);
}

}  // namespace ecc200cli
