// A header of the locator that reaches into the decoder above it: the
// layering check must refuse this tree.
#pragma once

#include "geometry/vec2.h"
#include "decode/size_detection.h"
