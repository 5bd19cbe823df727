/*
 * ecc200 — reader for Data Matrix ECC 200 symbols.
 *
 * Every decode function searches one picture for one symbol, within a time
 * limit, and on success writes the message bytes and their count.
 *
 * Output buffer rule: no capacity is passed. A message holds at most two bytes
 * per data codeword, and the largest symbol (144x144) has 1558 data codewords,
 * so the buffer must hold at least ECC200_MAX_MESSAGE (2 x 1558) bytes. No
 * terminating zero is written; the count goes to *outputLength. On failure the
 * buffer and *outputLength keep what they held.
 *
 * Time limit: milliseconds, measured with the system tick count between search
 * passes; a pass may run for up to another limit, so a call can last up to
 * about twice the limit. A negative limit makes no search at all.
 *
 * Results: 1 for success, 0 for failure. Null path, buffer or length pointers
 * give 0.
 */
#ifndef ECC200_H
#define ECC200_H

#ifdef _WIN32
#include <windows.h>
#else
/* Outside Windows a bitmap is an opaque in-memory object of this library. */
typedef struct Ecc200Bitmap* HBITMAP;
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define ECC200_CALL __stdcall
#else
#define ECC200_CALL
#endif

#if defined(_WIN32)
#define ECC200_API
#else
#define ECC200_API __attribute__((visibility("default")))
#endif

#define ECC200_MAX_MESSAGE (2 * 1558)

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes a symbol in a GDI bitmap (any depth). The bitmap is only read and
 * stays the caller's; it must not be selected into a device context during
 * the call, and on Windows two threads must not decode the same bitmap at
 * once (a bitmap fits in one device context at a time: one call fails). */
ECC200_API int ECC200_CALL DataMatrixDecodeBitmap(HBITMAP bitmap, unsigned char* output,
                                                  int* outputLength, int timeLimitMs);

/* Decodes a symbol in an uncompressed, bottom-up 24-bit BMP file. threshold > 0
 * binarises with that fixed grey level; threshold <= 0 binarises adaptively.
 * A file that cannot be opened prints "can't open PATH" on standard error. */
ECC200_API int ECC200_CALL DataMatrixDecodeBitmapFile(const char* path, unsigned char* output,
                                                      int* outputLength, int threshold,
                                                      int timeLimitMs);

/* Decodes a symbol in a picture file of any format the system picture decoder
 * reads (PNG, JPEG, GIF, BMP, TIFF, ...), in colour. */
ECC200_API int ECC200_CALL DataMatrixDecodeImageFile(const char* path, unsigned char* output,
                                                     int* outputLength, int timeLimitMs);

/* Loads a picture file into a display-compatible bitmap of its natural size,
 * or returns null. The bitmap belongs to the caller, who deletes it
 * (DeleteObject on Windows, DataMatrixDeleteBitmap elsewhere). */
ECC200_API HBITMAP ECC200_CALL LoadImageEx(const char* path);

/* Returns the process-wide count of fixed errors; it is always 0. */
ECC200_API int ECC200_CALL GetFixedError(void);

#ifndef _WIN32
/*
 * Bitmaps outside Windows. An HBITMAP is a bitmap object of this library,
 * laid out like a device-independent bitmap; these helpers make, describe
 * and delete one. A handle that was never returned by this library, or was
 * already deleted, is recognised and refused (null or 0), never read.
 */

/* Makes a bitmap from a copy of the caller's pixels; the caller's memory is
 * not kept. Returns null if any argument is invalid or memory runs out.
 *  width          pixels, at least 1.
 *  height         rows; positive for a bottom-up bitmap (the first row in
 *                 memory is the picture's bottom row, as in a DIB), negative
 *                 for a top-down one; not 0. width x rows is at most
 *                 2^31 - 1 pixels.
 *  bitsPerPixel   1, 4 or 8 (indices into the palette; with 1 and 4 bits the
 *                 leftmost pixel is in the most significant bits), 16 (little-
 *                 endian 5-5-5 words, blue in the low bits, bit 15 unused), 24
 *                 (blue, green, red) or 32 (blue, green, red, unused byte).
 *  bits           the rows, in the order height gives; not null.
 *  stride         bytes from one row to the next in bits; 0 for the DIB
 *                 stride (each row padded to a multiple of 4 bytes), otherwise
 *                 at least the row's unpadded size. The last row needs only
 *                 its unpadded size.
 *  palette        paletteEntries quads of blue, green, red, unused byte:
 *                 required for 1, 4 and 8 bits with 1 to 2^bitsPerPixel
 *                 entries (a pixel index past the last entry reads as black);
 *                 null with 0 entries for 16, 24 and 32 bits. */
ECC200_API HBITMAP ECC200_CALL DataMatrixCreateBitmap(int width, int height, int bitsPerPixel,
                                                      const void* bits, int stride,
                                                      const unsigned char* palette,
                                                      int paletteEntries);

/* Deletes a bitmap made by DataMatrixCreateBitmap or LoadImageEx. Returns 1,
 * or 0 (and does nothing) for null or a handle that is not a live bitmap. */
ECC200_API int ECC200_CALL DataMatrixDeleteBitmap(HBITMAP bitmap);

/* Describes a live bitmap: its width, its height (negative for a top-down
 * bitmap) and its bits per pixel; null pointers are skipped. A bitmap from
 * LoadImageEx is 32 bits per pixel, bottom-up. Returns 1, or 0 without
 * writing for a handle that is not a live bitmap. */
ECC200_API int ECC200_CALL DataMatrixGetBitmapInfo(HBITMAP bitmap, int* width, int* height,
                                                   int* bitsPerPixel);
#endif

#ifdef __cplusplus
}
#endif

#endif
