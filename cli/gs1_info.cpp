#include "gs1_info.h"

namespace ecc200cli {

Gs1Info gs1InfoOf(const ecc200_gs1_data& record) {
    Gs1Info info;
    info.valid = record.valid != 0;
    info.digitalLink = record.digital_link != 0;
    info.hasBracketed = record.bracketed != nullptr;
    if (info.hasBracketed) info.bracketed = record.bracketed;
    for (int k = 0; k < record.element_count; ++k) {
        const ecc200_gs1_element& e = record.elements[k];
        Gs1ElementInfo element;
        element.ai = e.ai;
        element.hasTitle = e.title != nullptr;
        if (element.hasTitle) element.title = e.title;
        element.value.assign(e.value, static_cast<size_t>(e.value_length));
        element.position = e.position;
        info.elements.push_back(element);
    }
    for (int k = 0; k < record.error_count; ++k) {
        const ecc200_gs1_error& e = record.errors[k];
        info.errors.push_back(Gs1ErrorInfo{e.ai, e.position, e.name, e.message});
    }
    return info;
}

bool parseGs1(const std::string& data, Gs1Info& out) {
    ecc200_gs1_data* record = nullptr;
    const int status = ecc200_gs1_parse(reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), &record);
    if (status != ECC200_STATUS_DECODED || record == nullptr) return false;
    out = gs1InfoOf(*record);
    ecc200_gs1_free(record);
    return true;
}

}  // namespace ecc200cli
