// A currency's series in every output format, and the one table the formats come from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/output_formats.h"
#include "cli/series_printout.h"
#include "tests/unit/cli/string_sink.h"

namespace kursy {
namespace {

// Arguments in order: the day, the bank's nominal and value texts, the nominal and value as
// numbers, and the rate for one unit.
SeriesRecord Record(TDateTime day, const char* nominal, const char* value, std::int64_t n, double v,
                    double unit) {
    return {day, nominal, value, n, v, unit};
}

// As a load gives them: the bank's texts beside the numbers.
CurrencySeries Across1998() {
    // The name is held in windows-1251, as a load leaves it; every format must write it as UTF-8.
    CurrencyItem currency{"R01235", Ansi("Доллар США"), "1", "R01235", "USD"};
    // The headline takes its bounds from this requested range, 30.12.1997 to 06.01.1998, not from
    // the first and last records.
    Series rates{"R01235", EncodeDate(1997, 12, 30), EncodeDate(1998, 1, 6), {}};
    // The first record has value 5960 yet unit_rate 5.96, and the JSON output keeps both as given.
    rates.Records = {Record(EncodeDate(1997, 12, 31), "1", "5960,0000", 1, 5960, 5.96),
                     Record(EncodeDate(1998, 1, 6), "1", "5,9600", 1, 5.96, 5.96)};
    return {currency, rates};
}

const RegionalSettings kRussian = RegionalSettings::Russian();
const TerminalText kUtf8;

// Looks a format up by name and writes the series printout into a string. Only known names are
// passed, since an unknown name yields nullptr.
std::string In(const char* format, const CurrencySeries& loaded,
               const RegionalSettings& settings = kRussian) {
    test::StringSink out;
    WriteOut(*FindOutputFormat(format), SeriesPrintout(loaded, settings), kUtf8, out);
    return out.Text();
}

TEST(SeriesOutput, Tsv) {
    EXPECT_EQ(In("tsv", Across1998()),
              "Динамика курса: Доллар США (USD), 30.12.1997 — 06.01.1998\n"
              "Дата\tЕдиниц\tКурс\n"
              "31.12.1997\t1\t5960,0000\n"
              "06.01.1998\t1\t5,9600\n");
}

// CSV ends lines with CRLF. It quotes the headline, which holds a comma, and each value with a
// decimal comma. The dates follow the user's month-first format.
TEST(SeriesOutput, CsvInTheUsersDateFormat) {
    EXPECT_EQ(In("csv", Across1998(), RegionalSettings{"MM/dd/yyyy", '/'}),
              "\"Динамика курса: Доллар США (USD), 12/30/1997 — 01/06/1998\"\r\n"
              "Дата,Единиц,Курс\r\n"
              "12/31/1997,1,\"5960,0000\"\r\n"
              "01/06/1998,1,\"5,9600\"\r\n");
}

TEST(SeriesOutput, Json) {
    const nlohmann::json json = nlohmann::json::parse(In("json", Across1998()));
    EXPECT_EQ(json, nlohmann::json::parse(R"({
      "currency": {"id": "R01235", "code": "USD", "name": "Доллар США"},
      "from": "1997-12-30", "to": "1998-01-06",
      "records": [
        {"date": "1997-12-31", "Nominal": "1", "Value": "5960,0000", "nominal": 1,
         "value": 5960.0, "unit_rate": 5.96},
        {"date": "1998-01-06", "Nominal": "1", "Value": "5,9600", "nominal": 1, "value": 5.96,
         "unit_rate": 5.96}]})"));
    // In the order the bank's fields are named, and the numbers in their shortest form.
    EXPECT_THAT(In("json", Across1998()),
                testing::HasSubstr("\"Nominal\": \"1\",\n      \"Value\": \"5,9600\",\n      "
                                   "\"nominal\": 1,\n      \"value\": 5.96,\n      "
                                   "\"unit_rate\": 5.96\n"));
}

// With no records, the headline and header row are still written, and JSON gives an empty array.
TEST(SeriesOutput, ARangeWithoutRatesHasNoRecords) {
    CurrencySeries empty = Across1998();
    empty.Rates.Records.clear();
    EXPECT_EQ(In("tsv", empty),
              "Динамика курса: Доллар США (USD), 30.12.1997 — 06.01.1998\nДата\tЕдиниц\tКурс\n");
    EXPECT_EQ(nlohmann::json::parse(In("json", empty))["records"], nlohmann::json::array());
}

// A currency of the list without a letter code shows its ID.
TEST(SeriesOutput, WithoutALetterCodeTheIdStands) {
    CurrencySeries loaded = Across1998();
    loaded.Currency.CharCode.clear();
    EXPECT_THAT(In("tsv", loaded), testing::StartsWith("Динамика курса: Доллар США (R01235), "));
    EXPECT_EQ(nlohmann::json::parse(In("json", loaded))["currency"]["code"], "R01235");
}

// The names, the help and the writer come from one table: each format its row.
TEST(OutputFormats, OneTableGivesNamesHelpAndWriter) {
    // The names are joined by the separator given, in table order.
    EXPECT_EQ(OutputFormatNames("|"), "tsv|csv|json");
    const std::string help = OutputFormatHelp();
    // at moves past each found line, so each format's help line must come after the one before it.
    std::size_t at = 0;
    for (const OutputFormatRow& format : OutputFormats()) {
        EXPECT_EQ(FindOutputFormat(format.name), &format);
        const std::size_t line = help.find(std::string("  --format ") + format.name, at);
        ASSERT_NE(line, std::string::npos) << format.name;
        at = line + 1;
    }
    EXPECT_EQ(FindOutputFormat("xml"), nullptr);
    // Lookup is case-sensitive.
    EXPECT_EQ(FindOutputFormat("TSV"), nullptr);
    // Every line of the help stays within 80 columns.
    std::size_t start = 0;
    // Each line ending in '\n' is measured without the '\n'; text after the last '\n' is not
    // checked.
    for (std::size_t end = help.find('\n'); end != std::string::npos;
         start = end + 1, end = help.find('\n', start)) {
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    }
}

}  // namespace
}  // namespace kursy
