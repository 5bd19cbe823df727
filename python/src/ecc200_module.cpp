// The Python binding of the full reader: pixel buffers and file paths in,
// symbols as dictionaries out. The decode runs without the GIL, so that
// Python threads decode pictures in parallel.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "ecc200.h"

namespace py = pybind11;

namespace {

// Results are allocated by the library, so they must go back through ecc200_result_free, which
// also frees the symbols, data and text they point to; plain delete would not.
struct ResultDeleter {
    void operator()(ecc200_result* result) const { ecc200_result_free(result); }
};
using ResultPtr = std::unique_ptr<ecc200_result, ResultDeleter>;

ecc200_options makeOptions(int timeoutMs, int maxSymbols, int threads, unsigned sizes,
                           unsigned strategies, bool exact, int effort, int quality) {
    ecc200_options options;
    ecc200_options_init(&options);
    options.effort = effort;
    options.quality = quality;
    options.time_limit_ms = timeoutMs;
    options.max_symbols = maxSymbols;
    options.threads = threads;
    options.sizes = sizes;
    options.strategies = strategies;
    options.exact = exact ? 1 : 0;
    return options;
}

// UTF-8 bytes as str; a byte that is no UTF-8 becomes U+FFFD.
py::object utf8Text(const char* text, size_t length) {
    PyObject* decoded = PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(length), "replace");
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(decoded);
}

py::object optionalText(const char* text) {
    return text != nullptr ? utf8Text(text, std::strlen(text)) : py::object(py::none());
}

// {"valid", "digital_link", "bracketed", "elements": [(ai, title, value,
// position)], "errors": [(ai, position, name, message)]}
py::dict gs1Dict(const ecc200_gs1_data& gs1) {
    py::dict out;
    out["valid"] = gs1.valid != 0;
    out["digital_link"] = gs1.digital_link != 0;
    out["bracketed"] = optionalText(gs1.bracketed);
    py::list elements;
    for (int k = 0; k < gs1.element_count; ++k) {
        const ecc200_gs1_element& e = gs1.elements[k];
        elements.append(py::make_tuple(optionalText(e.ai), optionalText(e.title),
                                       utf8Text(e.value, static_cast<size_t>(e.value_length)), e.position));
    }
    out["elements"] = elements;
    py::list errors;
    for (int k = 0; k < gs1.error_count; ++k) {
        const ecc200_gs1_error& e = gs1.errors[k];
        errors.append(py::make_tuple(e.ai[0] != '\0' ? optionalText(e.ai) : py::object(py::none()), e.position,
                                     optionalText(e.name), optionalText(e.message)));
    }
    out["errors"] = errors;
    return out;
}

py::tuple qualityParameter(const ecc200_quality_parameter& p) { return py::make_tuple(p.value, p.grade); }

py::tuple point(const ecc200_point& p) { return py::make_tuple(p.x, p.y); }

// The print-quality record: its figures by their names, parameters as
// (value, grade), segments as (name, modules, damaged, grade, from, to).
py::dict qualityDict(const ecc200_quality& q) {
    py::dict out;
    out["method"] = q.method;
    out["measured"] = q.measured != 0;
    out["reason"] = optionalText(q.reason);
    out["notice"] = optionalText(q.notice);
    out["overall_grade"] = q.overall_grade;
    out["overall_parameter"] = optionalText(q.overall_parameter);
    out["module_size"] = q.module_size;
    out["aperture"] = q.aperture;
    out["reflectance_max"] = q.reflectance_max;
    out["reflectance_min"] = q.reflectance_min;
    out["global_threshold"] = q.global_threshold;
    out["decode"] = qualityParameter(q.decode);
    out["symbol_contrast"] = qualityParameter(q.symbol_contrast);
    out["modulation"] = qualityParameter(q.modulation);
    out["reflectance_margin"] = qualityParameter(q.reflectance_margin);
    out["fixed_pattern_damage"] = qualityParameter(q.fixed_pattern_damage);
    out["axial_nonuniformity"] = qualityParameter(q.axial_nonuniformity);
    out["grid_nonuniformity"] = qualityParameter(q.grid_nonuniformity);
    out["unused_error_correction"] = qualityParameter(q.unused_error_correction);
    out["minimum_reflectance"] = qualityParameter(q.minimum_reflectance);
    out["print_growth_horizontal"] = qualityParameter(q.print_growth_horizontal);
    out["print_growth_vertical"] = qualityParameter(q.print_growth_vertical);
    py::list segments;
    for (int k = 0; k < q.segment_count && q.segments != nullptr; ++k) {
        const ecc200_quality_segment& s = q.segments[k];
        segments.append(py::make_tuple(optionalText(s.name), s.modules, s.damaged_modules, s.grade, point(s.from),
                                       point(s.to)));
    }
    out["segments"] = segments;
    return out;
}

py::dict symbolDict(const ecc200_result& result, int index) {
    const ecc200_symbol& symbol = result.symbols[index];
    py::dict out;
    out["data"] = py::bytes(reinterpret_cast<const char*>(symbol.data),
                            static_cast<size_t>(symbol.length > 0 ? symbol.length : 0));
    if (symbol.text != nullptr) {
        // text_length bytes: the text may hold zero bytes of its own.
        PyObject* text = PyUnicode_DecodeUTF8(
            symbol.text, static_cast<Py_ssize_t>(symbol.text_length > 0 ? symbol.text_length : 0), "replace");
        if (text == nullptr) throw py::error_already_set();
        out["text"] = py::reinterpret_steal<py::object>(text);
    } else {
        out["text"] = py::none();
    }
    py::list ecis;
    for (int k = 0; k < symbol.eci_count; ++k)
        ecis.append(py::make_tuple(symbol.ecis[k].position, symbol.ecis[k].eci));
    out["eci"] = ecis;
    out["gs1"] = symbol.gs1 != 0;
    out["reader_programming"] = symbol.reader_programming != 0;
    out["macro"] = symbol.macro;
    out["mirrored"] = symbol.mirrored != 0;
    if (symbol.structured_append != 0)
        out["structured_append"] =
            py::make_tuple(symbol.sa_position, symbol.sa_count, symbol.sa_file_id);
    else
        out["structured_append"] = py::none();
    const void* end = std::memchr(symbol.symbology_identifier, '\0', sizeof symbol.symbology_identifier);
    out["symbology_identifier"] = std::string(
        symbol.symbology_identifier,
        end != nullptr ? static_cast<const char*>(end) - symbol.symbology_identifier
                       : sizeof symbol.symbology_identifier);
    out["rows"] = symbol.rows;
    out["columns"] = symbol.columns;
    py::list corners;
    for (const ecc200_point& corner : symbol.corners) corners.append(py::make_tuple(corner.x, corner.y));
    out["corners"] = py::tuple(corners);
    out["errors_corrected"] = symbol.errors_corrected;
    out["error_capacity"] = symbol.error_capacity;
    out["strategy"] = symbol.strategy;
    const ecc200_symbol_details* details = ecc200_get_symbol_details(&result, index);
    const bool known = ECC200_HAS_FIELD(ecc200_symbol_details, details, gs1);
    out["text_encoding"] = known ? optionalText(details->text_encoding) : py::object(py::none());
    out["text_encoding_guessed"] = known && details->text_encoding_guessed != 0;
    out["gs1_data"] = known && details->gs1 != nullptr ? py::object(gs1Dict(*details->gs1)) : py::object(py::none());
    const bool graded = ECC200_HAS_FIELD(ecc200_symbol_details, details, quality) && details->quality != nullptr;
    out["quality"] = graded ? py::object(qualityDict(*details->quality)) : py::object(py::none());
    return out;
}

// The GS1 reading of bytes that came from elsewhere.
py::dict parseGs1(const py::bytes& data) {
    const std::string bytes = data;
    ecc200_gs1_data* raw = nullptr;
    const int status = ecc200_gs1_parse(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &raw);
    const std::unique_ptr<ecc200_gs1_data, void (*)(ecc200_gs1_data*)> gs1(raw, [](ecc200_gs1_data* g) {
        ecc200_gs1_free(g);
    });
    if (status == ECC200_STATUS_OUT_OF_MEMORY || gs1 == nullptr) throw std::bad_alloc();
    if (status != ECC200_STATUS_DECODED) throw py::value_error("ecc200: the data cannot be parsed");
    return gs1Dict(*gs1);
}

// (status, [symbol dictionaries])
py::tuple resultTuple(int status, ecc200_result* raw) {
    ResultPtr result(raw);
    py::list symbols;
    if (result != nullptr)
        for (int k = 0; k < result->symbol_count; ++k) symbols.append(symbolDict(*result, k));
    return py::make_tuple(status, symbols);
}

// A 2-D (grey) or 3-D (rows, columns, 3 or 4 channels) buffer of bytes whose
// pixels are contiguous; rows may be any positive distance apart.
py::tuple readArray(const py::buffer& buffer, bool bgr, int timeoutMs, int maxSymbols, int threads,
                    unsigned sizes, unsigned strategies, bool exact, int effort, int quality) {
    const py::buffer_info info = buffer.request();
    if (info.itemsize != 1 || (info.format != "B" && info.format != "b" && info.format != "c"))
        throw py::value_error("ecc200: the image must hold uint8 values");
    if (info.ndim != 2 && info.ndim != 3)
        throw py::value_error("ecc200: the image must be H x W, H x W x 3 or H x W x 4");
    const py::ssize_t height = info.shape[0];
    const py::ssize_t width = info.shape[1];
    const py::ssize_t channels = info.ndim == 3 ? info.shape[2] : 1;
    if (channels != 1 && channels != 3 && channels != 4)
        throw py::value_error("ecc200: the image needs 1, 3 or 4 channels");
    if (height < 1 || width < 1) throw py::value_error("ecc200: the image is empty");
    if (height > INT32_MAX || width > INT32_MAX)
        throw py::value_error("ecc200: the image is too large");
    const bool pixelsContiguous =
        info.strides[1] == channels && (info.ndim == 2 || info.strides[2] == 1);
    if (!pixelsContiguous || info.strides[0] < width * channels)
        throw py::value_error("ecc200: the image's pixels must be contiguous within a row");
    if (info.strides[0] > INT32_MAX) throw py::value_error("ecc200: the image's rows are too far apart");

    ecc200_image image;
    image.pixels = static_cast<const unsigned char*>(info.ptr);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.stride = static_cast<int>(info.strides[0]);
    image.format = channels == 1   ? ECC200_GRAY8
                   : channels == 3 ? (bgr ? ECC200_BGR24 : ECC200_RGB24)
                                   : (bgr ? ECC200_BGRA32 : ECC200_RGBA32);
    const ecc200_options options =
        makeOptions(timeoutMs, maxSymbols, threads, sizes, strategies, exact, effort, quality);
    ecc200_result* result = nullptr;
    int status;
    {
        // info keeps the buffer exported while the GIL is released.
        const py::gil_scoped_release released;
        status = ecc200_read_image(&image, &options, &result);
    }
    return resultTuple(status, result);
}

py::tuple readFile(const std::string& path, int timeoutMs, int maxSymbols, int threads,
                   unsigned sizes, unsigned strategies, bool exact, int effort, int quality) {
    const ecc200_options options =
        makeOptions(timeoutMs, maxSymbols, threads, sizes, strategies, exact, effort, quality);
    ecc200_result* result = nullptr;
    int status;
    {
        const py::gil_scoped_release released;
        status = ecc200_read_file(path.c_str(), &options, &result);
    }
    return resultTuple(status, result);
}

// The BMP reader of DataMatrixDecodeBitmapFile: (decoded, bytes).
py::tuple decodeBmpFile(const std::string& path, int threshold, int timeoutMs) {
    // The decode call takes no capacity, so the buffer must have room for the longest message, 2 x
    // 1558 = 3116 bytes.
    std::string buffer(ECC200_MAX_MESSAGE, '\0');
    int length = 0;
    int decoded;
    {
        const py::gil_scoped_release released;
        decoded = DataMatrixDecodeBitmapFile(path.c_str(),
                                             reinterpret_cast<unsigned char*>(&buffer[0]), &length,
                                             threshold, timeoutMs);
    }
    // length is checked before it is used to cut the buffer. Every failure looks the same to the
    // caller: False with empty bytes.
    if (decoded != 1 || length < 0 || length > ECC200_MAX_MESSAGE)
        return py::make_tuple(false, py::bytes());
    return py::make_tuple(true, py::bytes(buffer.data(), static_cast<size_t>(length)));
}

}  // namespace

PYBIND11_MODULE(_ecc200, module) {
    module.doc() = "Binding of the ecc200 C library; use the ecc200 package instead.";
    module.def("read_array", &readArray);
    module.def("read_file", &readFile);
    module.def("decode_bmp_file", &decodeBmpFile);
    module.def("parse_gs1", &parseGs1);
    module.def("status_text", [](int status) { return std::string(ecc200_status_text(status)); });
    module.def("version", []() { return std::string(ecc200_version()); });
    module.def("strategies", []() {
        // (name, bit) of every strategy, in the order the library tries them.
        py::list list;
        const char* name = nullptr;
        for (int i = 0; unsigned bit = ecc200_strategy_info(i, &name); ++i) list.append(py::make_tuple(name, bit));
        return list;
    });
    module.def("strategy_name", [](unsigned strategy) -> py::object {
        const char* name = ecc200_strategy_name(strategy);
        return name != nullptr ? py::object(py::str(name)) : py::object(py::none());
    });
    module.attr("QUALITY_OFF") = ECC200_QUALITY_OFF;
    module.attr("QUALITY_ISO15415") = ECC200_QUALITY_ISO15415;
    module.attr("QUALITY_DPM") = ECC200_QUALITY_DPM;
    module.attr("EFFORT_FAST") = ECC200_EFFORT_FAST;
    module.attr("EFFORT_BALANCED") = ECC200_EFFORT_BALANCED;
    module.attr("EFFORT_THOROUGH") = ECC200_EFFORT_THOROUGH;
    module.attr("STATUS_DECODED") = static_cast<int>(ECC200_STATUS_DECODED);
    module.attr("STATUS_NO_SYMBOL") = static_cast<int>(ECC200_STATUS_NO_SYMBOL);
    module.attr("STATUS_TIME_LIMIT") = static_cast<int>(ECC200_STATUS_TIME_LIMIT);
    module.attr("STATUS_CANNOT_LOAD") = static_cast<int>(ECC200_STATUS_CANNOT_LOAD);
    module.attr("STATUS_OUT_OF_MEMORY") = static_cast<int>(ECC200_STATUS_OUT_OF_MEMORY);
    module.attr("STATUS_INVALID_ARGUMENT") = static_cast<int>(ECC200_STATUS_INVALID_ARGUMENT);
    module.attr("STATUS_TOO_LARGE") = static_cast<int>(ECC200_STATUS_TOO_LARGE);
    module.attr("SIZES_SQUARE") = ECC200_SIZES_SQUARE;
    module.attr("SIZES_RECTANGLE") = ECC200_SIZES_RECTANGLE;
    module.attr("SIZES_DMRE") = ECC200_SIZES_DMRE;
    module.attr("SIZES_ALL") = ECC200_SIZES_ALL;
    module.attr("STRATEGY_MARGIN") = ECC200_STRATEGY_MARGIN;
    module.attr("STRATEGY_SMOOTH") = ECC200_STRATEGY_SMOOTH;
    module.attr("STRATEGY_CONTRAST") = ECC200_STRATEGY_CONTRAST;
    module.attr("STRATEGY_UPSCALE") = ECC200_STRATEGY_UPSCALE;
    module.attr("STRATEGY_MIRROR") = ECC200_STRATEGY_MIRROR;
    module.attr("STRATEGY_INVERT") = ECC200_STRATEGY_INVERT;
    module.attr("STRATEGY_TIMING_GRID") = ECC200_STRATEGY_TIMING_GRID;
    module.attr("STRATEGY_WIDE_ANGLE") = ECC200_STRATEGY_WIDE_ANGLE;
    module.attr("STRATEGY_PATTERN_FIT") = ECC200_STRATEGY_PATTERN_FIT;
    module.attr("STRATEGY_DAMAGED") = ECC200_STRATEGY_DAMAGED;
    module.attr("STRATEGY_ALL") = ECC200_STRATEGY_ALL;
}
