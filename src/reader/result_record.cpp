#include "reader/result_record.h"

#include <cstdlib>
#include <cstring>

#include <new>
#include <unordered_set>

#include "decode/symbol_size.h"
#include "platform/platform.h"
#include "reader/reader_memory.h"
#include "reader/result_details.h"
#include "reader/symbol_reading.h"

namespace ecc200 {
namespace {

// What a read call hands out: the public record first, so that a pointer to
// it is a pointer to the box, and the details beside it.
struct ResultBox {
    ecc200_result result;
    ResultDetails* details;
};

// The live results whose symbols carry print-quality records, behind the
// platform's lock (std::mutex is missing from the Windows cross builds'
// thread model).
class GradedResults {
public:
    void add(const ecc200_result* result) {
        const PlatformLockHold hold(lock_);
        results_.insert(result);
    }
    void remove(const ecc200_result* result) {
        const PlatformLockHold hold(lock_);
        results_.erase(result);
    }
    bool has(const ecc200_result* result) {
        const PlatformLockHold hold(lock_);
        return results_.count(result) != 0;
    }

private:
    PlatformLock lock_;
    std::unordered_set<const ecc200_result*> results_;
};

GradedResults& gradedResults() {
    static GradedResults results;
    return results;
}

bool anyGraded(const std::vector<FoundSymbol>& symbols) {
    for (const FoundSymbol& s : symbols)
        if (s.quality) return true;
    return false;
}

ResultBox& boxOf(ecc200_result& result) { return reinterpret_cast<ResultBox&>(result); }
const ResultBox& boxOf(const ecc200_result& result) { return reinterpret_cast<const ResultBox&>(result); }

void freeSymbolBuffers(ecc200_symbol& symbol) {
    std::free(const_cast<unsigned char*>(symbol.data));
    std::free(const_cast<char*>(symbol.text));
    std::free(const_cast<ecc200_eci*>(symbol.ecis));
    symbol.data = nullptr;
    symbol.text = nullptr;
    symbol.text_length = 0;
    symbol.ecis = nullptr;
}

void freeSymbols(ecc200_result& result) {
    ResultBox& box = boxOf(result);
    if (box.details != nullptr) gradedResults().remove(&result);
    delete box.details;
    box.details = nullptr;
    auto* symbols = const_cast<ecc200_symbol*>(result.symbols);
    for (int i = 0; symbols != nullptr && i < result.symbol_count; ++i) freeSymbolBuffers(symbols[i]);
    std::free(symbols);
    result.symbols = nullptr;
    result.symbol_count = 0;
}

// A copy of bytes followed by a zero byte, or null.
template <typename T>
T* copyWithZero(const void* bytes, size_t count) {
    // The added byte stays zero from the allocator and gives empty input a valid one-byte buffer,
    // so null can mean only failure. The count test below keeps memcpy away from the null pointer
    // an empty vector may give.
    auto* copy = static_cast<T*>(readerCalloc(count + 1, 1));
    if (copy != nullptr && count > 0) std::memcpy(copy, bytes, count);
    return copy;
}

bool fillContent(ecc200_symbol& out, const SymbolContent& content) {
    // Without entries the pointer and count keep the zeros of the fresh record.
    if (!content.ecis.empty()) {
        auto* ecis = static_cast<ecc200_eci*>(readerCalloc(content.ecis.size(), sizeof(ecc200_eci)));
        if (ecis == nullptr) return false;
        for (size_t i = 0; i < content.ecis.size(); ++i)
            ecis[i] = ecc200_eci{content.ecis[i].position, content.ecis[i].eci};
        out.ecis = ecis;
        out.eci_count = static_cast<int>(content.ecis.size());
    }
    out.gs1 = content.gs1 ? 1 : 0;
    out.reader_programming = content.readerProgramming ? 1 : 0;
    out.macro = content.macro;
    out.structured_append = content.structuredAppend ? 1 : 0;
    out.sa_position = content.saPosition;
    out.sa_count = content.saCount;
    out.sa_file_id = content.saFileId;
    std::memcpy(out.symbology_identifier, content.symbologyId, sizeof out.symbology_identifier);
    out.symbology_identifier[sizeof out.symbology_identifier - 1] = '\0';
    return true;
}

bool fillSymbol(ecc200_symbol& out, const FoundSymbol& in, int32_t height) {
    // A zero byte after the data, for callers that print it.
    const std::vector<uint8_t>& data = in.content.data;
    out.data = copyWithZero<unsigned char>(data.data(), data.size());
    if (out.data == nullptr) return false;
    out.length = static_cast<int>(data.size());
    // Without text the pointer stays null, while an empty text becomes a one-byte string of length
    // 0, so callers can tell the two apart.
    if (in.hasText) {
        out.text = copyWithZero<char>(in.text.data(), in.text.size());
        if (out.text == nullptr) return false;
        out.text_length = static_cast<int>(in.text.size());
    }
    if (in.hasContent && !fillContent(out, in.content)) return false;
    out.mirrored = in.mirrored ? 1 : 0;
    out.rows = in.rows;
    out.columns = in.cols;
    // Outline order: finder corner, solid row end, timing corner, solid column end.
    const Vec2* c = in.outline.corners;
    // The public order runs clockwise from the top left, the reverse of the outline's: index 3
    // becomes 0, 2 becomes 1, 1 becomes 2 and 0 becomes 3.
    const Vec2 topLeft = topLeftOrigin(c[3], height);
    const Vec2 topRight = topLeftOrigin(c[2], height);
    const Vec2 bottomRight = topLeftOrigin(c[1], height);
    const Vec2 bottomLeft = topLeftOrigin(c[0], height);
    out.corners[0] = ecc200_point{topLeft.x, topLeft.y};
    out.corners[1] = ecc200_point{topRight.x, topRight.y};
    out.corners[2] = ecc200_point{bottomRight.x, bottomRight.y};
    out.corners[3] = ecc200_point{bottomLeft.x, bottomLeft.y};
    out.errors_corrected = in.errorsCorrected;
    const int capacity = symbolAttribute(attrMaxCorrectable, in.sizeIdx);
    // A negative answer from the attribute lookup is reported as 0.
    out.error_capacity = capacity > 0 ? capacity : 0;
    out.strategy = in.strategy;
    return true;
}

}  // namespace

ecc200_result* newResult(int status) {
    auto* box = static_cast<ResultBox*>(readerCalloc(1, sizeof(ResultBox)));
    if (box == nullptr) return nullptr;
    box->result.status = status;
    return &box->result;
}

bool fillResult(ecc200_result& result, const std::vector<FoundSymbol>& symbols, int32_t pictureHeight) {
    freeSymbols(result);
    if (symbols.empty()) return true;
    auto* records = static_cast<ecc200_symbol*>(readerCalloc(symbols.size(), sizeof(ecc200_symbol)));
    if (records == nullptr) return false;
    result.symbols = records;
    for (const FoundSymbol& s : symbols) {
        // Counted before filling, so that a half-filled record is freed too.
        ecc200_symbol& record = records[result.symbol_count++];
        if (!fillSymbol(record, s, pictureHeight)) {
            freeSymbols(result);
            return false;
        }
    }
    try {
        boxOf(result).details = new ResultDetails(symbols, pictureHeight);
        if (anyGraded(symbols)) gradedResults().add(&result);
    } catch (const std::bad_alloc&) {
        freeSymbols(result);
        return false;
    }
    return true;
}

const ResultDetails* resultDetails(const ecc200_result& result) { return boxOf(result).details; }

const ResultDetails* gradedResultDetails(const ecc200_result* result) {
    if (result == nullptr || !gradedResults().has(result)) return nullptr;
    return boxOf(*result).details;
}

void freeResult(ecc200_result* result) {
    if (result == nullptr) return;
    freeSymbols(*result);
    std::free(result);
}

}  // namespace ecc200
