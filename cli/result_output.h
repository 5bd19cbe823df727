// What the reader writes for one file: the message or JSON object on standard
// output, the reason for a failure on standard error.
#pragma once

#include <string>

#include "decode_file.h"
#include "options.h"

namespace ecc200cli {

// several: more than one FILE was given, so text lines name their file.
void writeResult(const std::string& path, const FileResult& result, const Options& options,
                 bool several);

}  // namespace ecc200cli
