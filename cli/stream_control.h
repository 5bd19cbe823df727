// The few operating-system calls of the reader: binary standard output, the
// terminal test, and moving the library's own standard-output texts aside.
#pragma once

namespace ecc200cli {

// On Windows the C runtime would turn each '\n' of a message into "\r\n".
void setBinaryStdout();

// Whether standard error is shown on a terminal (for the progress line).
bool stderrIsTerminal();

// While it lives, whatever the process writes to standard output (the
// library's fixed texts such as "FNC1 (?)") goes to standard error, so that
// standard output carries the reader's own output only. Both streams are
// flushed on the way in and out. If the descriptors cannot be duplicated,
// output stays where it is.
class StdoutToStderr {
public:
    StdoutToStderr();
    ~StdoutToStderr();
    StdoutToStderr(const StdoutToStderr&) = delete;
    StdoutToStderr& operator=(const StdoutToStderr&) = delete;

private:
    int savedStdout_ = -1;
};

}  // namespace ecc200cli
