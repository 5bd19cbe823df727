/* Decodes the Data Matrix symbol in a picture file with the ecc200 library,
 * once through the picture decoder and once through the library's own BMP
 * reader, and prints what each call returns. */
#include <stdio.h>

#include "ecc200.h"

static int report(const char* how, int decoded, const unsigned char* message, int length) {
    if (!decoded) {
        printf("%s: not decoded\n", how);
        return 1;
    }
    printf("%s: %d bytes: ", how, length);
    fwrite(message, 1, (size_t)length, stdout); /* any byte 0..255 may occur */
    printf("\n");
    return 0;
}

int main(int argc, char** argv) {
    /* No capacity is passed: the buffer must hold the largest message,
     * ECC200_MAX_MESSAGE = 2 x 1558 bytes. No terminating zero is written. */
    static unsigned char message[ECC200_MAX_MESSAGE];
    int length = 0;
    int failures = 0;
    int decoded;

    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }

    /* Any picture format; time limit 5000 ms. */
    decoded = DataMatrixDecodeImageFile(argv[1], message, &length, 5000);
    failures += report("picture", decoded, message, length);

    /* 24-bit BMP files only; threshold 0 = adaptive binarisation. */
    decoded = DataMatrixDecodeBitmapFile(argv[1], message, &length, 0, 5000);
    failures += report("bmp", decoded, message, length);

    return failures == 0 ? 0 : 1;
}
