#pragma once

#include <functional>

#include "platform/vcl/string_grid.h"

namespace kursy {

// Fits the five columns to the grid's inner width: a tenth of it for each short column, the rest
// less 9 pixels for the currency name, so every column is in view with 4 pixels to spare.
// clientWidth gives the width at the moment of asking.
void LayOutColumns(TStringGrid& grid, const std::function<int()>& clientWidth);

}  // namespace kursy
