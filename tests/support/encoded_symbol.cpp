/*
 * Chains zint's encoder and the renderer for table-driven tests, passing the version on as an
 * argument when there is one.
 */
#include "support/encoded_symbol.h"

#include <string>
#include <vector>

#include "support/zint_symbol.h"

namespace ecc200::testing {

bool renderEncoded(const char* data, const char* version, void (*setup)(RenderOptions& options),
                   RenderOptions& options, RenderedSymbol& symbol) {
    ModuleMatrix matrix;
    std::vector<std::string> args;
    if (version != nullptr && *version != '\0') args.push_back(std::string("--vers=") + version);
    if (!zintEncode(data, args, matrix)) return false;
    // Starts from the defaults so that nothing set for an earlier case carries over.
    options = RenderOptions{};
    setup(options);
    symbol = renderSymbol(matrix, options);
    return true;
}

}  // namespace ecc200::testing
