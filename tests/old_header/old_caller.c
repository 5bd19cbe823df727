/* A caller compiled against the 0.3 header (include/ecc200.h beside this
 * file, as that release shipped it), linked to the library of today: it
 * reads a picture of two symbols with a 0.3 options struct and steps through
 * the symbol records by the 0.3 record size, which must still give both
 * symbols whole. Exit status 0 when everything holds. */
#include <stdio.h>
#include <string.h>

#include "ecc200.h"

/* 12 x 12 symbols as zint 2.x dumps them, one row a string of hex digits. */
static const char* const kFirst[12] = {"AAA", "AF3", "D64", "ACF", "BA0", "E4D",
                                       "B54", "8B7", "C18", "A25", "E72", "FFF"};
static const char* const kSecond[12] = {"AAA", "E77", "95C", "A3F", "C42", "C8D",
                                        "D9E", "9A5", "D6C", "E85", "CB2", "FFF"};

enum { kModule = 6, kWidth = 240, kHeight = 120 };
static unsigned char pixels[kHeight][kWidth];

static int hexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

static void draw(const char* const rows[12], int left, int top) {
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) {
            const int dark = (hexValue(rows[r][c / 4]) >> (3 - c % 4)) & 1;
            for (int y = 0; y < kModule; ++y)
                for (int x = 0; x < kModule; ++x)
                    pixels[top + r * kModule + y][left + c * kModule + x] = dark ? 0 : 255;
        }
}

static int fail(const char* what) {
    fprintf(stderr, "old caller: %s\n", what);
    return 1;
}

int main(void) {
    memset(pixels, 255, sizeof pixels);
    draw(kFirst, 24, 24);
    draw(kSecond, 144, 24);

    ecc200_image image = {&pixels[0][0], kWidth, kHeight, 0, ECC200_GRAY8};
    ecc200_options options;
    ecc200_options_init(&options);
    if (options.size != sizeof(ecc200_options)) return fail("options size is not the 0.3 one");
    options.max_symbols = 0;
    ecc200_result* result = NULL;
    const int status = ecc200_read_image(&image, &options, &result);
    if (status != ECC200_STATUS_DECODED || result == NULL) return fail("the picture did not read");
    if (result->symbol_count != 2) return fail("not two symbols");
    static const char* const expected[2] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        const ecc200_symbol* s = &result->symbols[i];
        if (s->length != (int)strlen(expected[i]) || memcmp(s->data, expected[i], (size_t)s->length) != 0)
            return fail("a symbol's data differs");
        if (s->text == NULL || strcmp(s->text, expected[i]) != 0) return fail("a symbol's text differs");
        if (s->rows != 12 || s->columns != 12) return fail("a symbol's size differs");
        if (s->error_capacity <= 0 || ecc200_strategy_name(s->strategy) == NULL)
            return fail("a symbol's last fields are not whole");
    }
    printf("0.3 caller read \"%s\" and \"%s\" from library %s\n", (const char*)result->symbols[0].data,
           (const char*)result->symbols[1].data, ecc200_version());
    ecc200_result_free(result);
    return 0;
}
