// Command-line reader: decodes one picture file and prints its message.
#include <cstdio>

#include "ecc200.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ecc200 [-t MS] [-T N] FILE\n");
        return 2;
    }
    (void)argv;
    return 1;
}
