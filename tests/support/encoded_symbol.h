// A test case's symbol: zint's encoding of some data, drawn by the renderer.
#pragma once

#include "support/symbol_renderer.h"

namespace ecc200::testing {

// Encodes data with zint at --vers=version (an empty version: the smallest
// size that holds it), lets setup fill in the render options, and draws the
// symbol with them. False when zint fails; `options` keeps what setup set.
bool renderEncoded(const char* data, const char* version, void (*setup)(RenderOptions& options),
                   RenderOptions& options, RenderedSymbol& symbol);

}  // namespace ecc200::testing
