// What the reader writes: for each file the messages or the JSON object on
// standard output and the reason for a failure on standard error, and at the
// end the Structured Append sequences of the call.
#pragma once

#include <string>
#include <vector>

#include "decode_file.h"
#include "options.h"
#include "structured_append.h"

namespace ecc200cli {

// several: more than one FILE was given, so text lines name their file.
void writeResult(const std::string& path, const FileResult& result, const Options& options,
                 bool several);

// The joined message of each complete sequence (a JSON object with --json),
// and on standard error what keeps a sequence from being complete.
void writeSequences(const std::vector<JoinedSequence>& sequences, const Options& options,
                    bool several);

}  // namespace ecc200cli
