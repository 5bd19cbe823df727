// The full reader's C functions. Each checks its arguments, turns its input
// into a picture, runs the search and hands out a result; no C++ exception
// crosses this boundary, and running out of memory is a status.
#include <new>

#include "ecc200.h"
#include "platform/platform.h"
#include "gs1/gs1_data.h"
#include "reader/gs1_record.h"
#include "reader/picture_annotation.h"
#include "reader/picture_intake.h"
#include "reader/read_settings.h"
#include "reader/result_details.h"
#include "reader/result_record.h"
#include "reader/strategy.h"
#include "reader/symbol_grading.h"
#include "reader/symbol_reading.h"

namespace ecc200 {
namespace {

#define ECC200_TEXT(x) #x
// The extra macro layer makes the version numbers expand before # turns them into text;
// ECC200_TEXT applied directly to ECC200_VERSION_MAJOR would yield that name. With 1, 2 and 3 the
// adjacent literals join into "1.2.3" at compile time.
#define ECC200_VERSION_TEXT(a, b, c) ECC200_TEXT(a) "." ECC200_TEXT(b) "." ECC200_TEXT(c)

// Reads the picture that intake makes, into a new result at *out.
template <typename Intake>
int readInto(const ecc200_options* options, ecc200_result** out, Intake intake) {
    if (out == nullptr) return ECC200_STATUS_INVALID_ARGUMENT;
    *out = nullptr;
    ecc200_result* result = newResult(ECC200_STATUS_OUT_OF_MEMORY);
    if (result == nullptr) return ECC200_STATUS_OUT_OF_MEMORY;
    *out = result;

    ReadSettings settings;
    result->status = readSettingsFrom(options, settings);
    if (result->status != ECC200_STATUS_DECODED) return result->status;

    // The platform's loaders may run out of memory in a standard container.
    PictureIntake picture{ECC200_STATUS_OUT_OF_MEMORY, nullptr};
    try {
        picture = intake(settings.maxPixels);
    } catch (...) {
    }
    result->status = picture.status;
    if (picture.image == nullptr) return result->status;
    try {
        ReadOutcome outcome = readSymbols(*picture.image, settings);
        // Once per reported symbol, after the search, on the caller's picture.
        if (settings.quality != ECC200_QUALITY_OFF)
            gradeFoundSymbols(*picture.image, outcome.symbols, settings.quality);
        result->status = fillResult(*result, outcome.symbols, picture.image->height)
                             ? outcome.status
                             : ECC200_STATUS_OUT_OF_MEMORY;
    } catch (...) {
        // std::bad_alloc, the only exception the search can raise.
        result->status = ECC200_STATUS_OUT_OF_MEMORY;
    }
    destroyPixelImage(picture.image);
    return result->status;
}

}  // namespace
}  // namespace ecc200

extern "C" {

ECC200_API const char* ECC200_CALL ecc200_version(void) {
    return ECC200_VERSION_TEXT(ECC200_VERSION_MAJOR, ECC200_VERSION_MINOR, ECC200_VERSION_PATCH);
}

// The texts are string literals, so the caller must not free them, and an unlisted status gets a
// text instead of null.
ECC200_API const char* ECC200_CALL ecc200_status_text(int status) {
    switch (status) {
        case ECC200_STATUS_DECODED: return "decoded";
        case ECC200_STATUS_NO_SYMBOL: return "no symbol";
        case ECC200_STATUS_TIME_LIMIT: return "time limit";
        case ECC200_STATUS_CANNOT_LOAD: return "cannot load";
        case ECC200_STATUS_OUT_OF_MEMORY: return "out of memory";
        case ECC200_STATUS_INVALID_ARGUMENT: return "invalid argument";
        case ECC200_STATUS_TOO_LARGE: return "too large";
        default: return "unknown status";
    }
}

ECC200_API void ECC200_CALL ecc200_options_init(ecc200_options* options) {
    if (options != nullptr) ecc200::defaultOptions(*options);
}

ECC200_API unsigned int ECC200_CALL ecc200_strategy_info(int index, const char** name) {
    int count = 0;
    const ecc200::Strategy* strategies = ecc200::strategyList(count);
    if (index < 0 || index >= count) return 0;
    if (name != nullptr) *name = strategies[index].name;
    return strategies[index].id;
}

ECC200_API const char* ECC200_CALL ecc200_strategy_name(unsigned int strategy) {
    return ecc200::strategyValueName(strategy);
}

ECC200_API int ECC200_CALL ecc200_read_image(const ecc200_image* image,
                                             const ecc200_options* options,
                                             ecc200_result** result) {
    // The lambda keeps just the pointer, which is enough because readInto calls it before
    // returning; the pixel limit comes from the settings read out of the options.
    return ecc200::readInto(options, result, [image](int64_t maxPixels) {
        return ecc200::pictureFromView(image, maxPixels);
    });
}

ECC200_API int ECC200_CALL ecc200_read_file(const char* path, const ecc200_options* options,
                                            ecc200_result** result) {
    return ecc200::readInto(options, result, [path](int64_t maxPixels) {
        return ecc200::pictureFromFile(path, maxPixels);
    });
}

ECC200_API int ECC200_CALL ecc200_read_bitmap(HBITMAP bitmap, const ecc200_options* options,
                                              ecc200_result** result) {
    return ecc200::readInto(options, result, [bitmap](int64_t maxPixels) {
        return ecc200::pictureFromBitmap(bitmap, maxPixels);
    });
}

ECC200_API void ECC200_CALL ecc200_result_free(ecc200_result* result) { ecc200::freeResult(result); }

ECC200_API const ecc200_symbol_details* ECC200_CALL ecc200_get_symbol_details(const ecc200_result* result,
                                                                               int index) {
    const ecc200::ResultDetails* details = result != nullptr ? ecc200::resultDetails(*result) : nullptr;
    return details != nullptr ? details->symbol(index) : nullptr;
}

ECC200_API const ecc200_result_details* ECC200_CALL ecc200_get_result_details(const ecc200_result* result) {
    static const ecc200_result_details kNone{sizeof(ecc200_result_details), 0};
    if (result == nullptr) return nullptr;
    const ecc200::ResultDetails* details = ecc200::resultDetails(*result);
    return details != nullptr ? details->result() : &kNone;
}

ECC200_API int ECC200_CALL ecc200_gs1_parse(const unsigned char* data, int length, ecc200_gs1_data** gs1) {
    if (gs1 == nullptr) return ECC200_STATUS_INVALID_ARGUMENT;
    *gs1 = nullptr;
    if (length < 0 || (data == nullptr && length > 0)) return ECC200_STATUS_INVALID_ARGUMENT;
    try {
        static const unsigned char kEmpty = 0;
        const unsigned char* bytes = data != nullptr ? data : &kEmpty;
        auto* record = new ecc200::Gs1Record(ecc200::gs1::readAny(bytes, size_t(length)));
        // The record's first member is the public struct: the caller's pointer is the record's.
        *gs1 = const_cast<ecc200_gs1_data*>(record->record());
        return ECC200_STATUS_DECODED;
    } catch (...) {
        return ECC200_STATUS_OUT_OF_MEMORY;
    }
}

ECC200_API void ECC200_CALL ecc200_gs1_free(ecc200_gs1_data* gs1) {
    delete ecc200::Gs1Record::owning(gs1);
}

ECC200_API const ecc200_sequence* ECC200_CALL ecc200_get_sequence(const ecc200_result* result, int index) {
    const ecc200::ResultDetails* details = result != nullptr ? ecc200::resultDetails(*result) : nullptr;
    return details != nullptr ? details->sequence(index) : nullptr;
}

}

extern "C" ECC200_API int ECC200_CALL ecc200_annotate_file(const char* path, const ecc200_result* result,
                                                           const char* outputPath) {
    // The null test on outputPath has to precede the look at its first character. A result with no
    // symbols passes even when its array is null, as newResult leaves it.
    if (path == nullptr || result == nullptr || outputPath == nullptr || outputPath[0] == '\0' ||
        result->symbol_count < 0 || (result->symbol_count > 0 && result->symbols == nullptr))
        return ECC200_STATUS_INVALID_ARGUMENT;
    // Declared outside the try so that the release at the end still sees the picture when
    // annotating or saving throws.
    ecc200::PixelImage* image = nullptr;
    int status = ECC200_STATUS_DECODED;
    try {
        const ecc200::ReadSettings defaults;
        const ecc200::PictureIntake picture = ecc200::pictureFromFile(path, defaults.maxPixels);
        image = picture.image;
        status = picture.status;
        if (image != nullptr) {
            ecc200::annotateSymbols(*image, *result);
            if (!ecc200::savePngFile(*image, outputPath)) status = ECC200_STATUS_CANNOT_LOAD;
        }
    } catch (...) {
        status = ECC200_STATUS_OUT_OF_MEMORY;
    }
    ecc200::destroyPixelImage(image);
    return status;
}
