#include "cli/json_format.h"

#include <array>

#include <nlohmann/json.hpp>

#include "cli/date_argument.h"
#include "cli/decimal_number.h"

namespace kursy {
namespace {

using Json = nlohmann::ordered_json;

// The document's field names, in column order.
constexpr std::array<const char*, 5> kFields = {"NumCode", "CharCode", "Nominal", "Name", "Value"};
constexpr std::size_t kNominal = 2;
constexpr std::size_t kValue = 4;

Json Rate(const std::vector<AnsiString>& row) {
    Json rate = Json::object();
    for (std::size_t col = 0; col < kFields.size(); ++col) {
        rate[kFields[col]] = col < row.size() ? AnsiToUtf8(row[col]) : std::string();
    }
    for (auto [col, key] : {std::pair{kNominal, "nominal"}, std::pair{kValue, "value"}}) {
        if (col >= row.size()) continue;
        if (auto number = DecimalNumber(row[col])) rate[key] = *std::move(number);
    }
    return rate;
}

}  // namespace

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
    out["list_date"] = table.listDay ? Json(IsoDateText(*table.listDay)) : Json(nullptr);
    out["headline"] = AnsiToUtf8(table.headline);
    out["columns"] = std::move(columns);
    out["rates"] = std::move(rates);
    return out.dump(2) + "\n";
}

}  // namespace kursy
