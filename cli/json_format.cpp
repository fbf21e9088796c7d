#include "cli/json_format.h"

#include <nlohmann/json.hpp>

#include "cli/date_argument.h"
#include "cli/decimal_number.h"
#include "rates/rate_columns.h"

namespace kursy {
namespace {

using Json = nlohmann::ordered_json;

Json Rate(const std::vector<AnsiString>& row) {
    Json rate = Json::object();
    for (std::size_t col = 0; col < kRateColumns.size(); ++col) {
        rate[kRateColumns[col].field] = col < row.size() ? AnsiToUtf8(row[col]) : std::string();
    }
    for (std::size_t col = 0; col < kRateColumns.size() && col < row.size(); ++col) {
        if (!kRateColumns[col].number) continue;
        if (auto number = DecimalNumber(row[col])) {
            rate[NumberKey(kRateColumns[col])] = *std::move(number);
        }
    }
    return rate;
}

}  // namespace

std::string NumberKey(const RateColumn& column) {
    std::string key = column.field;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string FormatJson(const RatesTable& table) {
    Json columns = Json::array();
    Json rates = Json::array();
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        if (row == 0) {
            for (const AnsiString& cell : table.rows[row]) columns.push_back(AnsiToUtf8(cell));
        } else {
            rates.push_back(Rate(table.rows[row]));
        }
    }
    Json out = Json::object();
    out["date"] = IsoDateText(table.day);
    out["headline"] = AnsiToUtf8(table.headline);
    out["columns"] = std::move(columns);
    out["rates"] = std::move(rates);
    return out.dump(2) + "\n";
}

}  // namespace kursy
