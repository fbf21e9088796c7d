#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kursy {

// The JSON number of a cell that is a plain decimal (digits, at most one decimal comma with
// digits on both sides; leading zeros allowed), when one reads back as the same decimal: a whole
// number prints without a fraction, "33,5797" as 33.5797. None for any other cell, and for a
// decimal with more significant digits than a double holds.
std::optional<nlohmann::ordered_json> DecimalNumber(std::string_view cell);

// The JSON number of cell ÷ divisor, by the same rule: only where the quotient of the plain
// decimal cell is itself a decimal (it ends) that the number printed reads back as; always a
// fraction ("5,9600" ÷ 1000 gives 0.00596, "100,0000" ÷ 10 gives 10.0). None otherwise.
std::optional<nlohmann::ordered_json> DecimalQuotientNumber(std::string_view cell,
                                                            std::uint64_t divisor);

}  // namespace kursy
