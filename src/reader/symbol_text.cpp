// Splits the transmitted data at its ECI designators and converts each range.
#include "reader/symbol_text.h"

#include <algorithm>

#include "platform/platform.h"

namespace ecc200 {

namespace {

constexpr int kDefaultEci = 3;  // ISO/IEC 8859-1

}  // namespace

bool symbolText(const SymbolContent& content, std::string& out) {
    const size_t size = content.data.size();
    // The trailer follows the last range whatever its character set: RS EOT as they are.
    const size_t trailer = content.macro != 0 && size >= size_t(kMacroTrailerLength) ? kMacroTrailerLength : 0;
    const size_t end = size - trailer;
    std::string text;
    size_t start = 0;
    int eci = kDefaultEci;
    const auto convertUpTo = [&](size_t stop) {
        stop = std::min(std::max(stop, start), end);
        // A range without bytes needs no character set (an ECI followed at once by another).
        if (stop > start && !convertToUtf8(eci, content.data.data() + start, stop - start, text)) return false;
        start = stop;
        return true;
    };
    for (const EciMark& mark : content.ecis) {
        if (!convertUpTo(mark.position < 0 ? 0 : size_t(mark.position))) return false;
        eci = mark.eci;
    }
    if (!convertUpTo(end)) return false;
    text.append(content.data.begin() + end, content.data.end());
    out.swap(text);
    return true;
}

}  // namespace ecc200
