// The five exported functions. Not built yet: every call answers failure.
#include "ecc200.h"

extern "C" {

ECC200_API int ECC200_CALL DataMatrixDecodeBitmap(HBITMAP, unsigned char*, int*, int) { return 0; }

ECC200_API int ECC200_CALL DataMatrixDecodeBitmapFile(const char*, unsigned char*, int*, int, int) {
    return 0;
}

ECC200_API int ECC200_CALL DataMatrixDecodeImageFile(const char*, unsigned char*, int*, int) {
    return 0;
}

ECC200_API HBITMAP ECC200_CALL LoadImageEx(const char*) { return nullptr; }

ECC200_API int ECC200_CALL GetFixedError(void) { return 0; }
}
