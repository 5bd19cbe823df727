/* Prints the message of the Data Matrix symbol in a picture file:
 *   decode FILE */
#include <stdio.h>

#include "ecc200.h"

int main(int argc, char** argv) {
    /* No capacity is passed: the buffer must hold the largest message,
     * ECC200_MAX_MESSAGE = 2 x 1558 bytes. No terminating zero is written. */
    static unsigned char message[ECC200_MAX_MESSAGE];
    int length = 0;

    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    /* Any picture format; time limit 5000 ms. Returns 1 or 0. */
    if (!DataMatrixDecodeImageFile(argv[1], message, &length, 5000)) {
        fprintf(stderr, "no symbol found in %s\n", argv[1]);
        return 1;
    }
    fwrite(message, 1, (size_t)length, stdout); /* any byte 0..255 may occur */
    putchar('\n');
    return 0;
}
