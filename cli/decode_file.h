// Decodes one file through the library's exports.
#pragma once

#include <string>

#include "options.h"

namespace ecc200cli {

enum class Outcome { decoded, notDecoded, unreadable };

struct FileResult {
    Outcome outcome = Outcome::notDecoded;
    std::string message;    // the decoded bytes, exactly
    std::string reason;     // why an unreadable file could not be read
    bool reported = false;  // the library already wrote the reason on standard error
    long long ms = 0;       // wall-clock time of the file, loading included
};

// The library's standard-output texts go to standard error meanwhile.
FileResult decodeFile(const std::string& path, const Options& options);

}  // namespace ecc200cli
