// Reads the codewords of a mapping matrix in the ECC 200 symbol character placement order.
#pragma once

#include <cstdint>

namespace ecc200 {

// Module flag bits: 0x07 on, 0x10 sampled, 0x20 read by placement.
constexpr uint8_t kModuleOnBits = 0x07;
constexpr uint8_t kModuleAssigned = 0x10;
constexpr uint8_t kModuleVisited = 0x20;

// Reads one module (after the wrap rules) into one bit of codeword and marks it visited.
void readModuleBit(uint8_t* modules, int nrow, int ncol, int row, int col, uint8_t& codeword,
                   int bitValue, int mask);

// The symbol character shapes; each reads one codeword, bit 128 first.
uint8_t readSymbolCharacter(uint8_t* modules, int nrow, int ncol, int row, int col, int mask);
uint8_t readCorner1(uint8_t* modules, int nrow, int ncol, int mask);
uint8_t readCorner2(uint8_t* modules, int nrow, int ncol, int mask);
uint8_t readCorner3(uint8_t* modules, int nrow, int ncol, int mask);
uint8_t readCorner4(uint8_t* modules, int nrow, int ncol, int mask);

// Reads the whole mapping matrix of the size into codewords; answers the number read,
// or -1 for an unknown size. mask selects which flag bits count as on.
int readCodewords(uint8_t* modules, uint8_t* codewords, int sizeIdx, int mask);

// What each module of the size's mapping matrix carries, row by row: codeword * 8 + bit
// (bit 0 the codeword's 128), kFixedModuleOn or kFixedModuleOff for the corner modules that
// no codeword reads. bitOfModule holds mapping rows * mapping columns entries. Answers the
// number of codewords placed, or -1 for an unknown size. Runs the reading sweep of
// readCodewords, once for each binary digit of the module index.
constexpr int32_t kFixedModuleOn = -2;
constexpr int32_t kFixedModuleOff = -1;
int mapCodewordModules(int sizeIdx, int32_t* bitOfModule);

}  // namespace ecc200
