#include "decode_file.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "ecc200.h"
#include "file_access.h"

namespace ecc200cli {

namespace {

// On Windows the handle is a GDI object and goes back to GDI; on other platforms the library
// supplies the matching delete call.
void deleteBitmap(HBITMAP bitmap) {
#ifdef _WIN32
    DeleteObject(bitmap);
#else
    DataMatrixDeleteBitmap(bitmap);
#endif
}

// The five exports: one symbol, its plain data bytes.
void decodeExact(const std::string& path, const Options& options, FileResult& result) {
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE);
    int length = 0;
    int decoded = 0;
    const Access access = checkFile(path, options.useBmpReader, result.reason);
    if (options.useBmpReader && (access == Access::ok || access == Access::cannotOpen)) {
        // Called even for a file that cannot be opened: the BMP reader then
        // reports it in its own words.
        decoded = DataMatrixDecodeBitmapFile(path.c_str(), buffer.data(), &length,
                                             options.threshold, options.timeoutMs);
        result.reported = access == Access::cannotOpen;
    } else if (!options.useBmpReader && access == Access::ok) {
        // What DataMatrixDecodeImageFile does, in two steps, so that a file
        // that is no picture is told from a picture without a symbol.
        const HBITMAP bitmap = LoadImageEx(path.c_str());
        if (bitmap == nullptr) {
            result.outcome = Outcome::unreadable;
            result.reason = "not a picture file that can be loaded";
        } else {
            decoded = DataMatrixDecodeBitmap(bitmap, buffer.data(), &length, options.timeoutMs);
            deleteBitmap(bitmap);
        }
    }
    if (decoded == 1 && length >= 0 && length <= ECC200_MAX_MESSAGE) {
        result.outcome = Outcome::decoded;
        SymbolInfo symbol;
        symbol.data.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(length));
        result.symbols.push_back(symbol);
        result.reason.clear();
    } else if (access != Access::ok) {
        result.outcome = Outcome::unreadable;
    } else if (result.outcome != Outcome::unreadable) {
        result.outcome = Outcome::notDecoded;
        result.reason = "no symbol found";
    }
    result.status = ecc200_status_text(result.outcome == Outcome::decoded ? ECC200_STATUS_DECODED
                                       : result.outcome == Outcome::notDecoded
                                           ? ECC200_STATUS_NO_SYMBOL
                                           : ECC200_STATUS_CANNOT_LOAD);
}

SymbolInfo symbolInfoOf(const ecc200_result& result, int index, bool exact) {
    const ecc200_symbol& s = result.symbols[index];
    SymbolInfo info;
    if (s.length > 0 && s.data != nullptr)
        info.data.assign(reinterpret_cast<const char*>(s.data), static_cast<size_t>(s.length));
    info.hasText = s.text != nullptr;
    // The text may hold zero bytes: its length, not its terminator, ends it.
    if (info.hasText && s.text_length > 0) info.text.assign(s.text, static_cast<size_t>(s.text_length));
    info.positionKnown = true;
    info.contentKnown = !exact;
    info.rows = s.rows;
    info.columns = s.columns;
    for (int k = 0; k < 4; ++k) {
        info.corners[k][0] = s.corners[k].x;
        info.corners[k][1] = s.corners[k].y;
    }
    info.gs1 = s.gs1 != 0;
    info.readerProgramming = s.reader_programming != 0;
    info.mirrored = s.mirrored != 0;
    info.macro = s.macro;
    for (int k = 0; k < s.eci_count && s.ecis != nullptr; ++k)
        info.ecis.emplace_back(s.ecis[k].position, s.ecis[k].eci);
    info.structuredAppend = s.structured_append != 0;
    info.saPosition = s.sa_position;
    info.saCount = s.sa_count;
    info.saFileId = s.sa_file_id;
    const void* end = std::memchr(s.symbology_identifier, '\0', sizeof s.symbology_identifier);
    info.symbologyIdentifier.assign(
        s.symbology_identifier,
        end != nullptr ? static_cast<const char*>(end) - s.symbology_identifier
                       : sizeof s.symbology_identifier);
    info.errorsCorrected = s.errors_corrected;
    info.errorCapacity = s.error_capacity;
    info.strategy = s.strategy;
    const ecc200_symbol_details* details = ecc200_get_symbol_details(&result, index);
    if (ECC200_HAS_FIELD(ecc200_symbol_details, details, gs1)) {
        if (details->text_encoding != nullptr) info.textEncoding = details->text_encoding;
        info.textGuessed = details->text_encoding_guessed != 0;
        info.hasGs1Data = details->gs1 != nullptr;
        if (info.hasGs1Data) info.gs1Data = gs1InfoOf(*details->gs1);
    }
    if (ECC200_HAS_FIELD(ecc200_symbol_details, details, quality) && details->quality != nullptr) {
        info.hasQuality = true;
        info.quality = qualityInfoOf(*details->quality);
    }
    return info;
}

// Why a read call found nothing, in the words of the reader's messages.
std::string reasonOf(int status) {
    switch (status) {
        case ECC200_STATUS_NO_SYMBOL: return "no symbol found";
        case ECC200_STATUS_TIME_LIMIT: return "time limit reached, no symbol found";
        case ECC200_STATUS_CANNOT_LOAD: return "not a picture file that can be loaded";
        case ECC200_STATUS_OUT_OF_MEMORY: return "out of memory";
        case ECC200_STATUS_TOO_LARGE: return "picture too large";
        default: return ecc200_status_text(status);
    }
}

// Writes the annotated picture of path at outPath and records how that went.
void annotate(const std::string& path, const ecc200_result* read, const std::string& outPath,
              FileResult& result) {
    const int written = ecc200_annotate_file(path.c_str(), read, outPath.c_str());
    if (written == ECC200_STATUS_DECODED) {
        result.annotation = read->symbol_count > 0 ? Annotation::written
                                                   : Annotation::writtenWithoutSymbols;
        return;
    }
    result.annotation = Annotation::failed;
    // The picture was just read, so a load failure is the output file's.
    result.annotationReason =
        written == ECC200_STATUS_CANNOT_LOAD ? writeFailureReason(outPath) : reasonOf(written);
}

// The full reader: every symbol asked for, with its content and position.
void decodeFull(const std::string& path, const Options& options, FileResult& result) {
    if (checkFile(path, false, result.reason) != Access::ok) {
        result.outcome = Outcome::unreadable;
        result.status = ecc200_status_text(ECC200_STATUS_CANNOT_LOAD);
        return;
    }
    ecc200_options readOptions;
    ecc200_options_init(&readOptions);
    readOptions.time_limit_ms = options.timeoutMs;
    readOptions.threads = options.threads;
    if (options.effort != 0) readOptions.effort = options.effort;
    readOptions.max_symbols = options.exact ? 1 : options.maxSymbols;
    readOptions.exact = options.exact ? 1 : 0;
    readOptions.quality = options.quality;
    ecc200_result* read = nullptr;
    const int status = ecc200_read_file(path.c_str(), &readOptions, &read);
    result.status = ecc200_status_text(status);
    const bool decoded = status == ECC200_STATUS_DECODED && read != nullptr;
    const bool searched = status == ECC200_STATUS_NO_SYMBOL || status == ECC200_STATUS_TIME_LIMIT;
    if (decoded) {
        result.outcome = Outcome::decoded;
        for (int k = 0; k < read->symbol_count; ++k)
            result.symbols.push_back(symbolInfoOf(*read, k, options.exact));
    } else {
        result.outcome = searched ? Outcome::notDecoded : Outcome::unreadable;
        result.reason = reasonOf(status);
    }
    // A picture that was read is annotated whether or not a symbol was found.
    if (!options.annotatePath.empty() && (decoded || searched)) {
        const ecc200_result nothingFound = {status, 0, nullptr};
        annotate(path, read != nullptr ? read : &nothingFound, options.annotatePath, result);
    }
    ecc200_result_free(read);
}

}  // namespace

FileResult decodeFile(const std::string& path, const Options& options) {
    const auto start = std::chrono::steady_clock::now();
    FileResult result;
    // The exports tell no position; --exact with --position, --annotate or
    // --quality runs the full reader's exact mode, which reads what the
    // exports read.
    const bool needsPosition = options.position || !options.annotatePath.empty() || options.quality != 0;
    if (options.useBmpReader || (options.exact && !needsPosition))
        decodeExact(path, options, result);
    else
        decodeFull(path, options, result);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    result.ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return result;
}

}  // namespace ecc200cli
