/*
 * Makes pictures in memory and saves them as BMP files in the scratch folder, returning the path.
 * Failures are raised as non-fatal expectations, since GoogleTest's fatal ones need a function
 * returning void; the path is therefore returned even when no file was written.
 */
#include "support/symbol_files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/pixel_image.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::testing {

std::string writeBlankBmp(int width, int height, const std::string& name) {
    const OwnedImage image(createPixelImage(width, height));
    const std::string path = scratchPath(name);
    EXPECT_NE(image, nullptr);
    if (image == nullptr) return path;
    // 255 in all three channels is white.
    std::memset(image->pixels, 255, static_cast<size_t>(width) * height * 3);
    EXPECT_TRUE(writeBmp24(*image, path));
    return path;
}

std::string writeZintSymbolBmp(const std::string& data, const std::vector<std::string>& zintArgs,
                               const std::string& name, const RenderOptions& options) {
    ModuleMatrix matrix;
    std::string error;
    // A failed encode is reported with zint's message and the function goes on; the null check
    // below covers a matrix that the renderer refuses.
    EXPECT_TRUE(zintEncode(data, zintArgs, matrix, &error)) << error;
    const RenderedSymbol symbol = renderSymbol(matrix, options);
    // Takes over the rendered picture; symbol.image remains usable as a plain pointer until the
    // return.
    const OwnedImage image(symbol.image);
    const std::string path = scratchPath(name);
    EXPECT_NE(symbol.image, nullptr);
    if (symbol.image != nullptr) {
        EXPECT_TRUE(writeBmp24(*symbol.image, path));
    }
    return path;
}

std::string writeZintSymbolBmp(const std::string& data, const std::vector<std::string>& zintArgs,
                               const std::string& name) {
    RenderOptions options;
    options.moduleSize = 6;
    return writeZintSymbolBmp(data, zintArgs, name, options);
}

}  // namespace ecc200::testing
