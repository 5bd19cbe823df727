// GS1 symbols end to end: zint encodes them, the test support draws them, the
// full reader reads them, and the GS1 readers check what it transmits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gs1/gs1_data.h"
#include "reader/reader_test_support.h"

namespace ecc200::gs1 {
namespace {

using readertest::OwnedResult;

struct SymbolCase {
    const char* name;
    std::string input;  // as zint takes it
    std::vector<std::string> args;
    bool gs1;          // FNC1 in the first position
    bool valid;
    std::string bracketed;
    const char* firstErrorAi;
};

const SymbolCase kSymbols[] = {
    {"GS1 element string", "[01]09521234543213[17]261231[10]ABC123[21]XYZ", {"--gs1"}, true, true,
     "(01)09521234543213(17)261231(10)ABC123(21)XYZ", ""},
    {"GS1 with a wrong check digit", "[01]09521234543214[10]A1", {"--gs1", "--gs1nocheck"}, true, false,
     "(01)09521234543214(10)A1", "01"},
    {"GS1 Digital Link URI", "https://example.com/01/09521234543213/10/ABC123?17=261231", {}, false, true,
     "(01)09521234543213(10)ABC123(17)261231", ""},
};

TEST(Gs1Symbols, ReadAndChecked) {
    READER_REQUIRE_ZINT();
    for (const SymbolCase& c : kSymbols) {
        SCOPED_TRACE(c.name);
        readertest::RenderOptions render;
        render.moduleSize = 4.0;
        render.rotationDegrees = 12.0;
        const readertest::PixelView view = readertest::renderedView(readertest::encoded(c.input, c.args), render);
        ecc200_options options = readertest::optionsWith(1);
        ecc200_result* raw = nullptr;
        ASSERT_EQ(ecc200_read_image(&view.image, &options, &raw), ECC200_STATUS_DECODED);
        OwnedResult result(raw);
        ASSERT_EQ(result->symbol_count, 1);
        const ecc200_symbol& symbol = result->symbols[0];
        EXPECT_EQ(symbol.gs1 != 0, c.gs1);
        const uint8_t* data = symbol.data;
        const size_t size = static_cast<size_t>(symbol.length);
        EXPECT_EQ(looksLikeDigitalLink(data, size), !c.gs1);
        const Gs1Data gs1 = c.gs1 ? readElementString(data, size) : readDigitalLink(data, size);
        EXPECT_EQ(gs1.valid, c.valid);
        EXPECT_EQ(gs1.bracketed, c.bracketed);
        if (!c.valid) {
            ASSERT_FALSE(gs1.errors.empty());
            EXPECT_EQ(gs1.errors.front().ai, c.firstErrorAi);
        }
    }
}

}  // namespace
}  // namespace ecc200::gs1
