#include "gs1/gs1_data.h"
#include "gs1/uri_parts.h"

namespace ecc200::gs1 {

Gs1Data readAny(const uint8_t* data, size_t size, bool checkAssociations) {
    if (data && size > 0 && data[0] == '[') return readBracketedString(data, size, checkAssociations);
    if (data && hasWebScheme(reinterpret_cast<const char*>(data), size))
        return readDigitalLink(data, size, checkAssociations);
    return readElementString(data, size, checkAssociations);
}

}  // namespace ecc200::gs1
