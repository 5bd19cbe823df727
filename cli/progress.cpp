/*
 * Keeps one status line on standard error by returning to its start and overwriting it. Callers
 * pair clear() before other output with show() after it; shownWidth_ links the two by recording
 * how many columns may hold old text.
 */
#include "progress.h"

#include <cstdio>
#include <string>

namespace ecc200cli {

ProgressLine::ProgressLine(bool enabled, size_t totalFiles)
    : enabled_(enabled), total_(totalFiles), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::clear() {
    if (!enabled_ || shownWidth_ == 0) return;
    // Spaces rather than a terminal escape, which not every console knows.
    std::fprintf(stderr, "\r%s\r", std::string(shownWidth_, ' ').c_str());
    std::fflush(stderr);
    shownWidth_ = 0;
}

void ProgressLine::show(size_t done, size_t decoded) {
    if (!enabled_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Avoids a division by zero when the clock has not moved since construction.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%.1f", rate);
    const std::string text = std::to_string(done) + "/" + std::to_string(total_) + " files, " +
                             std::to_string(decoded) + " decoded, " + rateText + " files/s";
    const size_t shown = text.size();
    std::string line = "\r" + text;
    // Spaces cover the tail of a longer line: after 40 columns, a text of 38 gets two.
    if (shown < shownWidth_) line += std::string(shownWidth_ - shown, ' ');
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    shownWidth_ = shown > shownWidth_ ? shown : shownWidth_;
}

}  // namespace ecc200cli
