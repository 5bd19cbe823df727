// Decodes one file through the library's exports.
#pragma once

#include <string>

#include "options.h"

namespace ecc200cli {

enum class Outcome { decoded, notDecoded, unreadable };

struct FileResult {
    Outcome outcome = Outcome::notDecoded;
    std::string message;  // the decoded bytes, exactly
    bool reported = false;  // the library already wrote the reason on standard error
};

FileResult decodeFile(const std::string& path, const Options& options);

}  // namespace ecc200cli
