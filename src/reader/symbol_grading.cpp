#include "reader/symbol_grading.h"

#include <memory>

#include "ecc200.h"
#include "quality/symbol_quality.h"
#include "reader/reader_memory.h"

namespace ecc200 {

void gradeFoundSymbols(const PixelImage& source, std::vector<FoundSymbol>& symbols, int qualityMethod) {
    const QualityMethod method =
        qualityMethod == ECC200_QUALITY_DPM ? QualityMethod::dpm29158 : QualityMethod::iso15415;
    for (FoundSymbol& symbol : symbols) {
        GradedSymbolInput input;
        input.picture = &source;
        for (int k = 0; k < 4; ++k) input.corners[k] = symbol.outline.corners[k];
        input.sizeIdx = symbol.sizeIdx;
        // Outlines of a symbol read from the mirror image are already in the
        // source's coordinates; the flag says that its modules are mirrored there.
        input.mirrored = symbol.mirrored;
        input.codewords = symbol.codewords.empty() ? nullptr : symbol.codewords.data();
        input.codewordCount = static_cast<int32_t>(symbol.codewords.size());
        readerAllocationPoint();
        symbol.quality = std::make_shared<const SymbolQuality>(gradeSymbol(input, method));
    }
}

}  // namespace ecc200
