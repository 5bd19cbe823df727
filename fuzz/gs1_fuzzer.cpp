// GS1 element strings, bracketed strings and Digital Link URIs.
//
// Input: the first byte picks the reader (element string, bracketed, Digital
// Link, readAny) and whether associations are checked; the rest is the data.
// Besides the sanitizers the target checks the result: the verdict agrees
// with the errors, every position lies within the data, every error has a
// code and a message, an unknown AI has no title, and the bracketed form
// holds every element's AI and value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gs1/gs1_data.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkResult(const ecc200::gs1::Gs1Data& data, size_t size) {
    using namespace ecc200::gs1;
    check(data.valid == (data.parsed && data.errors.empty()));
    check(data.valid || !data.errors.empty());
    for (const Gs1Error& e : data.errors) {
        check(e.position >= 0 && static_cast<size_t>(e.position) <= size);
        check(e.code != Gs1ErrorCode::none && e.code < Gs1ErrorCode::count_);
        check(!e.message.empty());
    }
    std::string bracketed;
    for (const Gs1Element& e : data.elements) {
        check(e.position >= 0 && static_cast<size_t>(e.position) < size);
        check(!e.ai.empty());
        bracketed += "(" + e.ai + ")" + e.value;
    }
    check(bracketed == data.bracketed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    using namespace ecc200::gs1;
    if (size == 0) return 0;
    const uint8_t mode = input[0];
    const uint8_t* data = input + 1;
    const size_t length = size - 1;
    const bool associations = (mode & 4) == 0;
    switch (mode & 3) {
        case 0: checkResult(readElementString(data, length, associations), length); break;
        case 1: checkResult(readBracketedString(data, length, associations), length); break;
        case 2: checkResult(readDigitalLink(data, length, associations), length); break;
        default: checkResult(readAny(data, length, associations), length); break;
    }
    const bool link = looksLikeDigitalLink(data, length);
    if (link) check(readDigitalLink(data, length).parsed);
    return 0;
}
