/*
 * Switches standard output to binary on Windows; elsewhere it does nothing.
 */
#include "binary_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#endif

namespace ecc200cli {

void setBinaryStdout() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace ecc200cli
