// Module arrays -> codeword placement reading, for any size index.
//
// Input: a size byte (index = value % 32 - 1, so -1 and 30 are unknown
// sizes), a mask byte, then the module flags of the mapping matrix row by
// row; modules past the input's end are 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "decode/module_placement.h"
#include "decode/symbol_size.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ecc200::fuzz::InputReader input(data, size);
    const int sizeIdx = input.byte() % 32 - 1;
    const int mask = input.byte();
    const int rows = ecc200::symbolAttribute(ecc200::attrMappingRows, sizeIdx);
    const int cols = ecc200::symbolAttribute(ecc200::attrMappingCols, sizeIdx);
    const int codeSize = ecc200::symbolAttribute(ecc200::attrDataWords, sizeIdx) +
                         ecc200::symbolAttribute(ecc200::attrEccWords, sizeIdx);
    if (rows < 1 || cols < 1) {
        uint8_t module = 0;
        uint8_t codeword = 0;
        if (ecc200::readCodewords(&module, &codeword, sizeIdx, mask) != -1) __builtin_trap();
        return 0;
    }

    // Buffers of exactly the size's extent, so that any stray access is caught.
    const size_t moduleCount = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    std::vector<uint8_t> modules(moduleCount, 0);
    std::memcpy(modules.data(), input.rest(),
                input.restSize() < moduleCount ? input.restSize() : moduleCount);
    bool anyVisited = false;
    for (const uint8_t module : modules) anyVisited |= (module & ecc200::kModuleVisited) != 0;
    std::vector<uint8_t> codewords(static_cast<size_t>(codeSize), 0);
    // Modules already marked visited are skipped, so such an array may give fewer codewords;
    // a fresh one gives all of them.
    const int read = ecc200::readCodewords(modules.data(), codewords.data(), sizeIdx, mask);
    if (read < 0 || read > codeSize || (!anyVisited && read != codeSize)) __builtin_trap();
    return 0;
}
