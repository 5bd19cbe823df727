// Opening a file before the library does, to tell a missing or unreadable file
// from a picture without a symbol.
#pragma once

#include <string>

namespace ecc200cli {

enum class Access { ok, cannotOpen, notUsableBmp };

// With bmpReader the header must also describe what the library's BMP reader
// takes: 24 bits a pixel, no compression, rows stored bottom-up.
Access checkFile(const std::string& path, bool bmpReader, std::string& reason);

}  // namespace ecc200cli
