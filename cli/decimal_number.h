#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kursy {

// The JSON number of a cell that is a plain decimal (digits, at most one decimal comma with
// digits on both sides; leading zeros allowed), when one reads back as the same decimal: a whole
// number prints without a fraction, "33,5797" as 33.5797. None for any other cell, and for a
// decimal with more significant digits than a double holds.
std::optional<nlohmann::ordered_json> DecimalNumber(std::string_view cell);

}  // namespace kursy
