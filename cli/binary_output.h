// Standard output that passes every byte through unchanged.
#pragma once

namespace ecc200cli {

// On Windows the C runtime would turn each '\n' of a message into "\r\n".
void setBinaryStdout();

}  // namespace ecc200cli
