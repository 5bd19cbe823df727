// Opening a file before the library does, to tell a missing, unreadable or
// unsuitable file from a picture without a symbol, with the system's reason.
#pragma once

#include <string>

namespace ecc200cli {

enum class Access { ok, cannotOpen, isDirectory, notUsableBmp };

// With bmpReader the header must also describe what the library's BMP reader
// takes: 24 bits a pixel, no compression, rows stored bottom-up. The reason
// for any other answer goes to reason ("cannot open: No such file or
// directory", "cannot open: Is a directory", ...).
Access checkFile(const std::string& path, bool bmpReader, std::string& reason);

// Why a file cannot be written at path, in the system's words where it has
// them ("No such file or directory" for a missing folder, "Permission
// denied", "Is a directory").
std::string writeFailureReason(const std::string& path);

}  // namespace ecc200cli
