#include "result_json.h"

#include "json_text.h"

namespace ecc200js {

namespace {

const char* jsonBool(int value) { return value != 0 ? "true" : "false"; }

void appendGs1(std::string& out, const ecc200_gs1_data* gs1) {
    if (gs1 == nullptr) {
        out += "null";
        return;
    }
    out += "{\"valid\":";
    out += jsonBool(gs1->valid);
    out += ",\"digitalLink\":";
    out += jsonBool(gs1->digital_link);
    out += ",\"bracketed\":";
    appendJsonString(out, gs1->bracketed);
    out += ",\"elements\":[";
    for (int k = 0; k < gs1->element_count; ++k) {
        const ecc200_gs1_element& e = gs1->elements[k];
        if (k > 0) out += ',';
        out += "{\"ai\":";
        appendJsonString(out, e.ai);
        out += ",\"title\":";
        appendJsonString(out, e.title);
        out += ",\"value\":";
        appendJsonString(out, e.value, static_cast<size_t>(e.value_length));
        out += ",\"position\":" + std::to_string(e.position) + "}";
    }
    out += "],\"errors\":[";
    for (int k = 0; k < gs1->error_count; ++k) {
        const ecc200_gs1_error& e = gs1->errors[k];
        if (k > 0) out += ',';
        out += "{\"ai\":";
        if (e.ai == nullptr || e.ai[0] == '\0')
            out += "null";
        else
            appendJsonString(out, e.ai);
        out += ",\"position\":" + std::to_string(e.position);
        out += ",\"error\":";
        appendJsonString(out, e.name);
        out += ",\"message\":";
        appendJsonString(out, e.message);
        out += '}';
    }
    out += "]}";
}

// "symbol_contrast" -> "symbolContrast": the library's parameter names as
// the quality object's keys.
std::string camelCase(const char* name) {
    std::string out;
    bool upper = false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '_') {
            upper = true;
            continue;
        }
        out += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return out;
}

void appendGrade(std::string& out, int grade) { out += grade >= 0 ? std::to_string(grade) : std::string("null"); }

void appendPoint(std::string& out, const ecc200_point& p, double dx, double dy) {
    out += '[';
    appendJsonNumber(out, p.x + dx);
    out += ',';
    appendJsonNumber(out, p.y + dy);
    out += ']';
}

// Every print-quality figure; points moved by (dx, dy) like the corners.
void appendQuality(std::string& out, const ecc200_quality* q, double dx, double dy) {
    if (q == nullptr) {
        out += "null";
        return;
    }
    out += "{\"method\":";
    out += q->method == ECC200_QUALITY_DPM ? "\"dpm\"" : "\"iso15415\"";
    out += ",\"measured\":";
    out += jsonBool(q->measured);
    out += ",\"reason\":";
    appendJsonString(out, q->reason);
    out += ",\"notice\":";
    appendJsonString(out, q->notice);
    out += ",\"overallGrade\":";
    appendGrade(out, q->overall_grade);
    out += ",\"overallParameter\":";
    if (q->overall_parameter != nullptr)
        appendJsonString(out, camelCase(q->overall_parameter).c_str());
    else
        out += "null";
    const struct {
        const char* name;
        double value;
    } figures[] = {{"moduleSize", q->module_size},
                   {"aperture", q->aperture},
                   {"reflectanceMax", q->reflectance_max},
                   {"reflectanceMin", q->reflectance_min},
                   {"globalThreshold", q->global_threshold}};
    for (const auto& f : figures) {
        out += ",\"" + std::string(f.name) + "\":";
        appendJsonNumber(out, f.value);
    }
    const struct {
        const char* name;
        const ecc200_quality_parameter& p;
    } parameters[] = {{"decode", q->decode},
                      {"symbolContrast", q->symbol_contrast},
                      {"modulation", q->modulation},
                      {"reflectanceMargin", q->reflectance_margin},
                      {"fixedPatternDamage", q->fixed_pattern_damage},
                      {"axialNonuniformity", q->axial_nonuniformity},
                      {"gridNonuniformity", q->grid_nonuniformity},
                      {"unusedErrorCorrection", q->unused_error_correction},
                      {"minimumReflectance", q->minimum_reflectance},
                      {"printGrowthHorizontal", q->print_growth_horizontal},
                      {"printGrowthVertical", q->print_growth_vertical}};
    for (const auto& p : parameters) {
        out += ",\"" + std::string(p.name) + "\":{\"value\":";
        appendJsonNumber(out, p.p.value);
        out += ",\"grade\":";
        appendGrade(out, p.p.grade);
        out += '}';
    }
    out += ",\"segments\":[";
    for (int k = 0; k < q->segment_count && q->segments != nullptr; ++k) {
        const ecc200_quality_segment& s = q->segments[k];
        if (k > 0) out += ',';
        out += "{\"name\":";
        appendJsonString(out, s.name);
        out += ",\"modules\":" + std::to_string(s.modules);
        out += ",\"damagedModules\":" + std::to_string(s.damaged_modules);
        out += ",\"grade\":";
        appendGrade(out, s.grade);
        out += ",\"from\":";
        appendPoint(out, s.from, dx, dy);
        out += ",\"to\":";
        appendPoint(out, s.to, dx, dy);
        out += '}';
    }
    out += "]}";
}

void appendSymbol(std::string& out, const ecc200_result* result, int index, double dx, double dy) {
    const ecc200_symbol& s = result->symbols[index];
    const ecc200_symbol_details* details = ecc200_get_symbol_details(result, index);
    out += "{\"hex\":";
    appendJsonHex(out, s.data, static_cast<size_t>(s.length));
    out += ",\"length\":" + std::to_string(s.length);
    out += ",\"text\":";
    if (s.text != nullptr)
        appendJsonString(out, s.text, static_cast<size_t>(s.text_length));
    else
        out += "null";
    out += ",\"rows\":" + std::to_string(s.rows);
    out += ",\"columns\":" + std::to_string(s.columns);
    out += ",\"corners\":[";
    for (int k = 0; k < 4; ++k) {
        if (k > 0) out += ',';
        out += '[';
        appendJsonNumber(out, s.corners[k].x + dx);
        out += ',';
        appendJsonNumber(out, s.corners[k].y + dy);
        out += ']';
    }
    out += "],\"gs1\":";
    out += jsonBool(s.gs1);
    out += ",\"readerProgramming\":";
    out += jsonBool(s.reader_programming);
    out += ",\"macro\":" + (s.macro != 0 ? std::to_string(s.macro) : std::string("null"));
    out += ",\"mirrored\":";
    out += jsonBool(s.mirrored);
    out += ",\"eci\":[";
    for (int k = 0; k < s.eci_count; ++k) {
        if (k > 0) out += ',';
        out += "{\"position\":" + std::to_string(s.ecis[k].position) +
               ",\"eci\":" + std::to_string(s.ecis[k].eci) + "}";
    }
    out += "],\"structuredAppend\":";
    if (s.structured_append != 0) {
        out += "{\"position\":" + std::to_string(s.sa_position) +
               ",\"count\":" + (s.sa_count != 0 ? std::to_string(s.sa_count) : std::string("null")) +
               ",\"fileId\":" + std::to_string(s.sa_file_id) + "}";
    } else {
        out += "null";
    }
    out += ",\"symbologyIdentifier\":";
    if (s.symbology_identifier[0] != '\0')
        appendJsonString(out, s.symbology_identifier);
    else
        out += "null";
    out += ",\"errorsCorrected\":" + std::to_string(s.errors_corrected);
    out += ",\"errorCapacity\":" + std::to_string(s.error_capacity);
    out += ",\"strategy\":";
    const char* strategy = ecc200_strategy_name(s.strategy);
    if (strategy != nullptr)
        appendJsonString(out, strategy);
    else
        appendJsonString(out, ("strategy-" + std::to_string(s.strategy)).c_str());
    const bool encoded = ECC200_HAS_FIELD(ecc200_symbol_details, details, text_encoding_guessed) &&
                         details->text_encoding != nullptr;
    out += ",\"textEncoding\":";
    appendJsonString(out, encoded ? details->text_encoding : nullptr);
    out += ",\"textEncodingGuessed\":";
    out += encoded ? jsonBool(details->text_encoding_guessed) : "null";
    out += ",\"gs1Data\":";
    appendGs1(out, ECC200_HAS_FIELD(ecc200_symbol_details, details, gs1) ? details->gs1 : nullptr);
    out += ",\"quality\":";
    appendQuality(out, ECC200_HAS_FIELD(ecc200_symbol_details, details, quality) ? details->quality : nullptr, dx,
                  dy);
    out += '}';
}

}  // namespace

std::string resultJson(int status, const ecc200_result* result, double dx, double dy) {
    std::string out = "{\"status\":";
    appendJsonString(out, ecc200_status_text(status));
    out += ",\"statusCode\":" + std::to_string(status);
    out += ",\"symbols\":[";
    const int count = result != nullptr && status == ECC200_STATUS_DECODED ? result->symbol_count : 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        appendSymbol(out, result, i, dx, dy);
    }
    out += "]}";
    return out;
}

}  // namespace ecc200js
