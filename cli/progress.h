// A one-line progress display on standard error for runs over many files.
#pragma once

#include <chrono>
#include <cstddef>

namespace ecc200cli {

class ProgressLine {
public:
    // Shown only when enabled (standard error is a terminal, several files).
    ProgressLine(bool enabled, size_t totalFiles);
    // Removes the line, so that other output starts on a clean line.
    void clear();
    // Redraws the line: files done of the total, decoded, files a second.
    void show(size_t done, size_t decoded);

private:
    bool enabled_;
    size_t total_;
    size_t shownWidth_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace ecc200cli
