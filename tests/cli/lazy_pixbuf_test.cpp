// The reader loads gdk-pixbuf (and with it GLib) only for a picture that its
// own decoders leave to it: reading a PNG, a JPEG or a 24-bit BMP maps
// neither, reading a GIF maps gdk-pixbuf through dlopen. The dynamic
// loader's own report (LD_DEBUG=files) tells which libraries a run mapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/encoder_picture_writers.h"
#include "platform/picture_file_writers.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

using testing::Bytes;

std::string cliPath() {
    const char* fromEnvironment = std::getenv("ECC200_CLI");
    return fromEnvironment != nullptr ? fromEnvironment : std::string(ECC200_BINARY_DIR) + "/ecc200";
}

// What the dynamic loader reported while the reader read the file.
std::string loaderReport(const std::string& picture) {
    const std::string report = testing::scratchPath("lazy-pixbuf-report.txt");
    const std::string command = "LD_DEBUG=files '" + cliPath() + "' --effort fast '" + picture +
                                "' >/dev/null 2>'" + report + "'";
    const int status = std::system(command.c_str());
    EXPECT_NE(status, -1) << command;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool mapped(const std::string& report, const std::string& library) {
    return report.find("file=" + library) != std::string::npos;
}

Bytes smallJpeg() {
    testing::JpegPicture p;
    p.width = 24;
    p.height = 16;
    p.samples.assign(static_cast<size_t>(p.width * p.height * 3), 200);
    return testing::jpegFile(p);
}

TEST(LazyPixbuf, OwnFormatsMapNeitherGdkPixbufNorGlibAndAGifMapsGdkPixbuf) {
    const std::string jpeg = testing::scratchPath("lazy-pixbuf.jpg");
    ASSERT_TRUE(testing::writeFileBytes(jpeg, smallJpeg()));
    const std::string gif = testing::scratchPath("lazy-pixbuf.gif");
    ASSERT_TRUE(testing::writeFileBytes(gif, testing::gifFile(5, 3, 1, {std::vector<int>(15, 1)},
                                                              {{0, 0, 0}, {255, 255, 255}}, -1)));
    for (const std::string& own : {testing::sourcePath("samples/sample.png"),
                                   testing::sourcePath("samples/sample.bmp"), jpeg}) {
        const std::string report = loaderReport(own);
        // The report is there: the reader's own library was mapped.
        ASSERT_TRUE(mapped(report, "libstdc++")) << own << ":\n" << report;
        EXPECT_FALSE(mapped(report, "libgdk_pixbuf")) << own;
        EXPECT_FALSE(mapped(report, "libglib")) << own;
    }
    const std::string report = loaderReport(gif);
    EXPECT_TRUE(mapped(report, "libgdk_pixbuf-2.0.so.0")) << report;
    EXPECT_NE(report.find("dynamically loaded"), std::string::npos) << report;
}

}  // namespace
}  // namespace ecc200
