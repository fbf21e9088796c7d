#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kursy {

// A column of the rates: the field of a row it shows (the element's name in the bank's
// documents), its title, and whether the field holds a number. Every field is shown as the bank
// gives it; kursy-cli's json gives a number field's value beside its text.
struct RateColumn {
    const char* field;
    const char* title;  // UTF-8
    bool number;
};

inline constexpr RateColumn kNumCodeColumn{"NumCode", "Цифр. код", false};
inline constexpr RateColumn kCharCodeColumn{"CharCode", "Букв. код", false};
inline constexpr RateColumn kNominalColumn{"Nominal", "Единиц", true};
inline constexpr RateColumn kNameColumn{"Name", "Валюта", false};
inline constexpr RateColumn kValueColumn{"Value", "Курс", true};

// The day's rates, in the grid's order.
inline constexpr std::array<RateColumn, 5> kRateColumns = {
    kNumCodeColumn, kCharCodeColumn, kNominalColumn, kNameColumn, kValueColumn};

// Where column shows in the grid: its place in kRateColumns.
constexpr int RateColumnIndex(const RateColumn& column) {
    for (std::size_t i = 0; i < kRateColumns.size(); ++i) {
        if (std::string_view(kRateColumns[i].field) == column.field) return static_cast<int>(i);
    }
    return -1;
}

// A currency's series: the day of each record (its Date attribute) under this title, then the
// record's fields, named and titled as the day's rates name and title them.
inline constexpr const char* kSeriesDateTitle = "Дата";
inline constexpr std::array<RateColumn, 2> kSeriesColumns = {kNominalColumn, kValueColumn};

}  // namespace kursy
