// ECI character sets to UTF-8 with iconv.
#include <iconv.h>

#include <cerrno>

#include "platform/eci_charsets.h"
#include "platform/platform.h"

namespace ecc200 {

namespace {

class IconvHandle {
public:
    explicit IconvHandle(const char* from) : handle_(iconv_open("UTF-8", from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

bool convertToUtf8(int eci, const uint8_t* bytes, size_t count, std::string& out) {
    const EciCharset* charset = findEciCharset(eci);
    if (charset == nullptr) return false;
    if (count == 0) return true;
    const IconvHandle converter(charset->iconvName);
    if (!converter.valid()) return false;

    // Two UTF-8 bytes per input byte fit most text; grown when short (up to three per byte).
    std::string converted(2 * count + 16, '\0');
    char* input = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    size_t inputLeft = count;
    size_t written = 0;
    // The character sets are stateless: nothing is left to flush at the end.
    while (inputLeft > 0) {
        char* output = &converted[written];
        size_t outputLeft = converted.size() - written;
        const size_t result = iconv(converter.get(), &input, &inputLeft, &output, &outputLeft);
        written = converted.size() - outputLeft;
        if (result != static_cast<size_t>(-1)) continue;
        // Invalid or incomplete sequences fail the conversion; only a full buffer is retried.
        if (errno != E2BIG) return false;
        converted.resize(2 * converted.size());
    }
    converted.resize(written);
    out += converted;
    return true;
}

}  // namespace ecc200
