// A date text read with settings that the input chooses. Reading either gives midnight of a real
// day or fails with the one text; with a pattern of four-digit years, what is read renders and
// reads back as the same day.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/exceptions.h"
#include "platform/core/regional_settings.h"

namespace {

using kursy::RegionalSettings;

// Settings of real locales, whose dates round-trip.
const std::array<RegionalSettings, 5> kRoundTrip = {{
    {"dd.MM.yyyy", '.'},
    {"MM/dd/yyyy", '/'},
    {"yyyy-MM-dd", '-'},
    {"d/M/yyyy", '/'},
    {"dd/MM/yyyy", '.'},
}};

// The first byte picks the settings: one of the table above, or (0xFF) a POSIX d_fmt taken from
// the input up to its first NUL. The rest is the date text.
RegionalSettings PickSettings(std::string_view& input, bool& roundTrips) {
    const auto choice = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    if (choice != 0xFF) {
        roundTrips = true;
        return kRoundTrip[choice % kRoundTrip.size()];
    }
    roundTrips = false;
    const std::size_t end = input.find('\0');
    const std::string dFmt(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return RegionalSettings::FromPosixFormat(dFmt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool roundTrips = false;
    const RegionalSettings settings = PickSettings(input, roundTrips);
    const std::string text(input);

    kursy::TDateTime value;
    try {
        value = kursy::StrToDate(text, settings);
    } catch (const kursy::EConvertError& error) {
        // what() ends at a NUL that the text may hold.
        const std::string expected = "'" + text + "' is not a valid date";
        if (std::string_view(error.what()) != expected.substr(0, expected.find('\0'))) std::abort();
        return 0;
    }
    if (value.Value != std::floor(value.Value)) std::abort();

    const kursy::DateParts parts = kursy::DecodeDate(value);
    if (!kursy::IsValidDate(parts.Year, parts.Month, parts.Day)) std::abort();
    const std::string rendered = kursy::DateToStr(value, settings);
    if (roundTrips && kursy::StrToDate(rendered, settings) != value) std::abort();
    return 0;
}
