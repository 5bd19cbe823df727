// The few operating-system calls of the reader: binary standard output and the
// terminal test.
#pragma once

namespace ecc200cli {

// On Windows the C runtime would turn each '\n' of a message into "\r\n".
void setBinaryStdout();

// Whether standard error is shown on a terminal (for the progress line).
bool stderrIsTerminal();

}  // namespace ecc200cli
