// BMP files for tests that decode through the exports or the reader: a blank
// picture, and a zint symbol drawn by the renderer. Both are written to the
// scratch folder under the given name; failures are reported to GoogleTest.
#pragma once

#include <string>
#include <vector>

#include "support/symbol_renderer.h"

namespace ecc200::testing {

// A white picture of that size.
std::string writeBlankBmp(int width, int height, const std::string& name);

// The zint symbol of data (with zint's extra arguments), drawn with options.
std::string writeZintSymbolBmp(const std::string& data, const std::vector<std::string>& zintArgs,
                               const std::string& name, const RenderOptions& options);

// The same with 6-pixel modules and the renderer's other defaults.
std::string writeZintSymbolBmp(const std::string& data, const std::vector<std::string>& zintArgs,
                               const std::string& name);

}  // namespace ecc200::testing
