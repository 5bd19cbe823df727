// ecc200_gs1_parse: the shared table of GS1 data with its verdicts (the
// command-line reader and the Python package run the same table), the
// records' shape, and the arguments it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ecc200.h"
#include "support/test_paths.h"

namespace {

struct VerdictCase {
    std::string data;
    bool valid;
    std::string ai;     // of the first error; "" for none
    std::string error;  // its name; "" for none
};

std::string withSeparators(std::string text) {
    const std::string token = "<GS>";
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), "\x1d");
    return text;
}

std::vector<VerdictCase> verdictCases() {
    std::ifstream file(ecc200::testing::sourcePath("tests/gs1/verdict_cases.txt"));
    std::vector<VerdictCase> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string data, verdict, ai, error;
        std::getline(fields, data, '\t');
        std::getline(fields, verdict, '\t');
        std::getline(fields, ai, '\t');
        std::getline(fields, error, '\t');  // the last field, whether a symbol's data splits, is the reader's
        cases.push_back({withSeparators(data), verdict == "valid", ai == "-" ? "" : ai, error == "-" ? "" : error});
    }
    return cases;
}

struct Gs1Free {
    void operator()(ecc200_gs1_data* gs1) const { ecc200_gs1_free(gs1); }
};
using OwnedGs1 = std::unique_ptr<ecc200_gs1_data, Gs1Free>;

OwnedGs1 parsed(const std::string& data) {
    ecc200_gs1_data* gs1 = nullptr;
    const int status =
        ecc200_gs1_parse(reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), &gs1);
    EXPECT_EQ(status, ECC200_STATUS_DECODED);
    return OwnedGs1(gs1);
}

TEST(Gs1Parse, VerdictAndFirstErrorOfEveryCase) {
    const std::vector<VerdictCase> cases = verdictCases();
    ASSERT_FALSE(cases.empty());
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.data);
        const OwnedGs1 gs1 = parsed(c.data);
        ASSERT_TRUE(ECC200_HAS_FIELD(ecc200_gs1_data, gs1, errors));
        EXPECT_EQ(gs1->valid, c.valid ? 1 : 0);
        EXPECT_EQ(gs1->digital_link, c.data.compare(0, 4, "http") == 0 ? 1 : 0);
        if (c.valid) {
            EXPECT_EQ(gs1->error_count, 0);
            ASSERT_NE(gs1->bracketed, nullptr);
            continue;
        }
        ASSERT_GE(gs1->error_count, 1);
        const ecc200_gs1_error& first = gs1->errors[0];
        EXPECT_EQ(first.ai, c.ai);
        EXPECT_STREQ(first.name, c.error.c_str());
        EXPECT_GE(first.position, 0);
        EXPECT_LE(first.position, int(c.data.size()));
        // The message names the AI it is about.
        EXPECT_NE(std::string(first.message).find("AI (" + c.ai + ")"), std::string::npos) << first.message;
    }
}

TEST(Gs1Parse, ElementsOfEachFormAreTheSame) {
    // One message in the three forms the call takes.
    const char* const forms[] = {"[01]09521234543213[10]ABC123[17]261231",
                                 "010952123454321310ABC123\x1d" "17261231",
                                 "https://example.com/01/09521234543213/10/ABC123?17=261231"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        const OwnedGs1 gs1 = parsed(form);
        ASSERT_NE(gs1, nullptr);
        EXPECT_EQ(gs1->valid, 1);
        ASSERT_EQ(gs1->element_count, 3);
        const std::string expected[][3] = {{"01", "GTIN", "09521234543213"},
                                           {"10", "BATCH/LOT", "ABC123"},
                                           {"17", "USE BY or EXPIRY", "261231"}};
        for (int k = 0; k < 3; ++k) {
            const ecc200_gs1_element& e = gs1->elements[k];
            EXPECT_EQ(e.ai, expected[k][0]);
            EXPECT_EQ(e.title, expected[k][1]);
            EXPECT_EQ(std::string(e.value, size_t(e.value_length)), expected[k][2]);
            EXPECT_EQ(e.value[e.value_length], '\0');
        }
        EXPECT_STREQ(gs1->bracketed, "(01)09521234543213(10)ABC123(17)261231");
    }
}

TEST(Gs1Parse, RefusesBadArgumentsAndFreesNull) {
    ecc200_gs1_data* gs1 = reinterpret_cast<ecc200_gs1_data*>(&gs1);
    EXPECT_EQ(ecc200_gs1_parse(nullptr, 3, &gs1), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(gs1, nullptr);
    const unsigned char data[] = "01";
    EXPECT_EQ(ecc200_gs1_parse(data, -1, &gs1), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(ecc200_gs1_parse(data, 2, nullptr), ECC200_STATUS_INVALID_ARGUMENT);
    // No data at all is data that is not valid, not a refused call.
    EXPECT_EQ(ecc200_gs1_parse(nullptr, 0, &gs1), ECC200_STATUS_DECODED);
    ASSERT_NE(gs1, nullptr);
    EXPECT_EQ(gs1->valid, 0);
    EXPECT_EQ(gs1->bracketed, nullptr);
    EXPECT_GE(gs1->error_count, 1);
    ecc200_gs1_free(gs1);
    ecc200_gs1_free(nullptr);
}

}  // namespace
