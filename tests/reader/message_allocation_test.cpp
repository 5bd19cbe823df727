// A message buffer that cannot be allocated: the decode exports print their
// documented "Calloc failed" diagnostic on standard error, the full reader
// writes nothing. The test program is linked with --wrap=calloc, so that
// every calloc of the library passes through here and the n-th one on this
// thread can be made to fail.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "decode/decoded_message.h"
#include "reader_test_support.h"

extern "C" void* __real_calloc(size_t count, size_t size);

namespace {

// Counts down the callocs of this thread; the one that reaches 0 fails.
thread_local long callocsBeforeFailure = 0;
thread_local bool callocFailed = false;

}  // namespace

extern "C" void* __wrap_calloc(size_t count, size_t size) {
    if (callocsBeforeFailure > 0 && --callocsBeforeFailure == 0) {
        callocFailed = true;
        errno = ENOMEM;
        return nullptr;
    }
    return __real_calloc(count, size);
}

namespace ecc200::readertest {
namespace {

// The n-th calloc of this thread from now on fails (n >= 1); 0: none.
void failCalloc(long n) {
    callocsBeforeFailure = n;
    callocFailed = false;
}

// What call writes on standard error while the n-th calloc fails, for every
// n until the call makes fewer callocs than n; the texts in order of n.
template <typename Call>
std::vector<std::string> stderrWithEachCallocFailing(Call call) {
    std::vector<std::string> texts;
    for (long n = 1; n < 2000; ++n) {
        ::testing::internal::CaptureStderr();
        failCalloc(n);
        call();
        const bool failed = callocFailed;
        failCalloc(0);
        texts.push_back(::testing::internal::GetCapturedStderr());
        if (!failed) break;
    }
    return texts;
}

constexpr char kDiagnostic[] = "Calloc failed";

TEST(MessageAllocation, CreateMessageReportsOnlyWhenAsked) {
    // Size index 0 (10x10): the record, then its three buffers.
    for (long n = 2; n <= 4; ++n) {
        SCOPED_TRACE("calloc " + std::to_string(n));
        for (bool report : {false, true}) {
            ::testing::internal::CaptureStderr();
            failCalloc(n);
            DecodedMessage* message =
                createMessage(0, report ? MessageAllocationReport::onStandardError : MessageAllocationReport::silent);
            failCalloc(0);
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(message, nullptr);
            destroyMessage(message);
            if (report) {
                EXPECT_EQ(err.rfind(kDiagnostic, 0), 0u) << err;
            } else {
                EXPECT_EQ(err, "");
            }
        }
    }
}

class MessageAllocationReads : public ::testing::Test {
protected:
    void SetUp() override {
        READER_REQUIRE_ZINT();
        RenderOptions render;
        render.moduleSize = 4.0;
        image_.reset(testing::renderSymbol(encoded("no room"), render).image);
        ASSERT_TRUE(image_);
        view_ = viewOf(*image_, ECC200_BGR24, 0);
    }

    OwnedImage image_;
    PixelView view_;
};

TEST_F(MessageAllocationReads, TheFullReaderWritesNothing) {
    for (int exact : {0, 1}) {
        SCOPED_TRACE("exact " + std::to_string(exact));
        ecc200_options options = optionsWith(1);
        options.exact = exact;
        options.threads = 1;  // every calloc on this thread
        int decoded = 0;
        const std::vector<std::string> texts = stderrWithEachCallocFailing([&] {
            ecc200_result* raw = nullptr;
            if (ecc200_read_image(&view_.image, &options, &raw) == ECC200_STATUS_DECODED) ++decoded;
            ecc200_result_free(raw);
        });
        // Every calloc of a read failed once, the message buffers among them.
        EXPECT_GT(texts.size(), 8u);
        EXPECT_GE(decoded, 1);
        for (size_t n = 0; n < texts.size(); ++n) EXPECT_EQ(texts[n], "") << "calloc " << n + 1;
    }
}

TEST_F(MessageAllocationReads, TheDecodeExportsKeepTheirDiagnostic) {
    HBITMAP bitmap = bitmapOf(*image_);
    ASSERT_NE(bitmap, nullptr);
    const std::vector<std::string> texts = stderrWithEachCallocFailing([&] {
        unsigned char output[ECC200_MAX_MESSAGE];
        int length = 0;
        DataMatrixDecodeBitmap(bitmap, output, &length, 5000);
    });
    DataMatrixDeleteBitmap(bitmap);
    int diagnostics = 0;
    for (const std::string& err : texts) {
        if (err.empty()) continue;
        EXPECT_EQ(err.rfind(kDiagnostic, 0), 0u) << err;
        ++diagnostics;
    }
    // One for each of the three buffers of the message that decodes.
    EXPECT_GE(diagnostics, 3);
}

}  // namespace
}  // namespace ecc200::readertest
