// Data Matrix symbols made by the zint encoder, as module matrices.
//
// zint is the one independent encoder the tests use. zintEncode runs
// `zint -b 71 --dump` directly (no shell), hands it the data through a
// temporary input file so that any bytes pass unchanged, and parses the
// hexadecimal rows it prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ecc200::testing {

// A symbol's modules, row 0 = the top row as zint prints it, column 0 = the
// left column. For a symbol in reading position the solid finder column is
// column 0 and the solid finder row is row rows - 1.
struct ModuleMatrix {
    int rows = 0;
    int cols = 0;
    std::vector<uint8_t> dark;  // rows * cols, row by row; 1 = dark module

    // False outside the matrix.
    bool at(int row, int col) const;
    void set(int row, int col, bool isDark);
};

// Whether a working zint can be run (`zint --version` succeeds). The program
// is taken from the environment variable ECC200_ZINT when set, otherwise
// `zint` on PATH. Tests that need zint skip with kZintMissingMessage.
bool zintAvailable();
extern const char* const kZintMissingMessage;

// Encodes data (any bytes) with `zint -b 71 --dump` plus extraArgs, e.g.
// {"--vers=7"}, {"--square"}, {"--binary"}, {"--gs1"}, {"--eci=26"}.
// Without "--binary" zint reads the bytes as UTF-8. On failure returns false,
// leaves out empty and, when error is given, describes the cause there
// (zint's own message on standard error included).
bool zintEncode(const std::string& data, const std::vector<std::string>& extraArgs,
                ModuleMatrix& out, std::string* error = nullptr);

// One ECI segment of a symbol: UTF-8 text that zint converts to the ECI's character set.
struct ZintSegment {
    int eci;
    std::string data;  // no NUL bytes: it is passed on zint's command line
};

// Encodes the segments (zint's --eci with the first, --seg1 ... with the others).
bool zintEncodeSegments(const std::vector<ZintSegment>& segments, const std::vector<std::string>& extraArgs,
                        ModuleMatrix& out, std::string* error = nullptr);

// Draws any symbology zint knows (its -b number, e.g. 58 QR Code, 92 Aztec,
// 55 PDF417, 20 Code 128, 57 MaxiCode) with extraArgs, e.g. {"--scale=2"},
// into the picture file outPath (PNG when it ends in .png). The data is
// passed as UTF-8 text on zint's command line, so it holds no NUL bytes.
bool zintDrawFile(int symbology, const std::string& data, const std::vector<std::string>& extraArgs,
                  const std::string& outPath, std::string* error = nullptr);

// Parses zint's dump: one line per module row, hex digits (space separated
// groups) whose bits, most significant first, are the modules from the left;
// the last digit of a row is padded with zero bits. The column count is taken
// from the solid bottom (finder) row, so this fits Data Matrix only. Checks
// that all rows agree and that the padding bits are zero.
bool parseZintDump(const std::string& text, ModuleMatrix& out, std::string* error = nullptr);

}  // namespace ecc200::testing
