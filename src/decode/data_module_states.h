// Writes module states decided per symbol module into a message's mapping
// matrix, for samplers that judge each module on its own.
#pragma once

#include "decode/decoded_message.h"
#include "decode/module_placement.h"
#include "decode/symbol_size.h"

namespace ecc200 {

// on(row, col) for every data module (symbol rows and columns from the finder
// corner) into message.array (0x17 on, 0x10 off). 0 for an unknown size or an
// array too small for it.
template <typename On>
int writeDataModuleStates(DecodedMessage& message, int sizeIdx, On on) {
    const int regionRows = symbolAttribute(attrRegionRows, sizeIdx);
    const int regionCols = symbolAttribute(attrRegionCols, sizeIdx);
    const int horizRegions = symbolAttribute(attrHorizRegions, sizeIdx);
    const int vertRegions = symbolAttribute(attrVertRegions, sizeIdx);
    const int mappingRows = symbolAttribute(attrMappingRows, sizeIdx);
    const int mappingCols = symbolAttribute(attrMappingCols, sizeIdx);
    if (regionRows < 1 || regionCols < 1 || horizRegions < 1 || vertRegions < 1 || message.array == nullptr ||
        message.arraySize < mappingRows * mappingCols)
        return 0;
    for (int v = 0; v < vertRegions; ++v)
        for (int h = 0; h < horizRegions; ++h)
            for (int i = 0; i < regionRows; ++i)
                for (int j = 0; j < regionCols; ++j) {
                    // Region rows count upwards; mapping row 0 is the top of the top regions.
                    const int mappingRow = (vertRegions - v) * regionRows - 1 - i;
                    const bool isOn = on(1 + v * (regionRows + 2) + i, 1 + h * (regionCols + 2) + j);
                    message.array[mappingRow * mappingCols + h * regionCols + j] =
                        isOn ? (kModuleOnBits | kModuleAssigned) : kModuleAssigned;
                }
    return 1;
}

}  // namespace ecc200
