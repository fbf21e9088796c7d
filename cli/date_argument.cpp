/*
 * Reads a day from an argument: ISO-shaped text with ISO settings, anything else with the user's
 * settings.
 */
#include "cli/date_argument.h"

#include <cctype>

namespace kursy {
namespace {

bool IsIsoShaped(const std::string& text) {
    // Only the shape is checked: digits and dashes in place, with no range check on month or day.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

TDateTime ReadDateArgument(const std::string& text, const RegionalSettings& settings) {
    if (IsIsoShaped(text)) {
        return StrToDate(text, RegionalSettings::Iso());
    }
    return StrToDate(text, settings);
}

}  // namespace kursy
