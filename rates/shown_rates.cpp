#include "rates/shown_rates.h"

#include <string_view>

#include "rates/rate_columns.h"

namespace kursy {
namespace {

// The grid's column of a rate field.
constexpr int ColumnOf(const RateColumn& column) {
    for (std::size_t i = 0; i < kRateColumns.size(); ++i) {
        if (std::string_view(kRateColumns[i].field) == column.field) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

ShownRates RatesOfGrid(const TStringGrid& grid, int count, TDateTime day) {
    ShownRates shown{day, {}};
    shown.Rates.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int row = 1; row <= count; ++row) {
        shown.Rates.push_back(
            {grid.Cell(ColumnOf(kCharCodeColumn), row), grid.Cell(ColumnOf(kNameColumn), row),
             grid.Cell(ColumnOf(kNominalColumn), row), grid.Cell(ColumnOf(kValueColumn), row)});
    }
    return shown;
}

}  // namespace kursy
