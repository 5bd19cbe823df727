// Any bytes through every reader: the results keep their invariants (the
// verdict agrees with the errors, positions lie within the input) and nothing
// reads outside it (the sanitizer builds run this too).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gs1/gs1_data.h"

namespace ecc200::gs1 {
namespace {

void expectConsistent(const Gs1Data& data, size_t size) {
    EXPECT_EQ(data.valid, data.parsed && data.errors.empty());
    if (!data.valid) {
        EXPECT_FALSE(data.errors.empty());
    }
    for (const Gs1Error& e : data.errors) {
        EXPECT_GE(e.position, 0);
        EXPECT_LE(static_cast<size_t>(e.position), size);
        EXPECT_FALSE(e.message.empty());
        EXPECT_NE(e.code, Gs1ErrorCode::none);
    }
    for (const Gs1Element& e : data.elements) {
        EXPECT_GE(e.position, 0);
        EXPECT_LT(static_cast<size_t>(e.position), size);
    }
}

void readAll(const std::string& input) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    expectConsistent(readElementString(bytes, input.size()), input.size());
    expectConsistent(readBracketedString(bytes, input.size()), input.size());
    expectConsistent(readDigitalLink(bytes, input.size()), input.size());
    expectConsistent(readAny(bytes, input.size(), false), input.size());
    looksLikeDigitalLink(bytes, input.size());
}

TEST(Gs1Garbage, EveryByteAlone) {
    for (int b = 0; b < 256; ++b) {
        const std::string input(1, static_cast<char>(b));
        SCOPED_TRACE(b);
        readAll(input);
        EXPECT_FALSE(readElementString(reinterpret_cast<const uint8_t*>(input.data()), 1).valid);
    }
}

// Random bytes, and random mixes of the characters the readers look for.
TEST(Gs1Garbage, RandomInputs) {
    std::mt19937 rng(7);
    const std::string alphabet = "0123456789[]/?&=%+#\x1d" "ABCabc:-";
    const std::vector<std::string> prefixes = {"", "[", "https://e.x/", "https://e.x/01/", "01", "8110"};
    for (int i = 0; i < 3000; ++i) {
        std::string input = prefixes[rng() % prefixes.size()];
        const size_t length = rng() % 60;
        const bool anyByte = i % 3 == 0;
        for (size_t k = 0; k < length; ++k)
            input += anyByte ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
        readAll(input);
    }
}

}  // namespace
}  // namespace ecc200::gs1
