// Every output format against the cells that break naive writers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "cli/json_format.h"
#include "cli/json_stream.h"
#include "cli/text_formats.h"
#include "tests/unit/cli/string_sink.h"

namespace kursy {
namespace {

// A grid as a load leaves it, the header row first, under its headline.
class Day {
  public:
    // The first row's length sets the column count, so rows must not be empty. Cells go in as
    // (column, row), the header row at row 0.
    Day(TDateTime day, const AnsiString& headline, const std::vector<std::vector<AnsiString>>& rows,
        std::optional<TDateTime> listDay = std::nullopt)
        : day_(day), listDay_(listDay), headline_(headline) {
        grid_.SetColCount(static_cast<int>(rows.front().size()));
        grid_.SetRowCount(static_cast<int>(rows.size()));
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t col = 0; col < rows[row].size(); ++col) {
                grid_.SetCell(static_cast<int>(col), static_cast<int>(row), rows[row][col]);
            }
        }
    }
    // Builds a fresh DailyPrintout from the stored parts on each call and returns all the writer
    // put into the sink.
    std::string Written(void (*write)(const Printout&, TextSink&)) const {
        test::StringSink out;
        write(DailyPrintout(day_, listDay_, headline_, grid_), out);
        return out.Text();
    }

  private:
    TDateTime day_;
    std::optional<TDateTime> listDay_;
    TStaticText headline_;
    TStringGrid grid_;
};

std::string FormatTsv(const Day& day) {
    return day.Written(&WriteTsv);
}

std::string FormatCsv(const Day& day) {
    return day.Written(&WriteCsv);
}

std::string FormatJson(const Day& day) {
    // A lambda without captures turns into the plain function pointer that Written takes.
    return day.Written([](const Printout& printout, TextSink& out) { printout.Json(out); });
}

struct CellCase {
    const char* name;
    std::string cell;  // UTF-8; the grid holds it in windows-1251
    std::string tsv;   // how the cell is written, in UTF-8
    std::string csv;
    std::string json;  // the JSON string literal
};

// The tricky cell is the fourth, under header "D", which the JSON writes under the key "Name". It
// is turned into windows-1251 before it enters the grid.
Day OneRate(const std::string& name) {
    return {EncodeDate(2012, 9, 1),
            Ansi("Курсы на 01.09.2012 г."),
            {{"A", "B", "C", "D", "E"}, {"036", "AUD", "1", Ansi(name), "33,5797"}}};
}

class FormatsTrickyCell : public testing::TestWithParam<CellCase> {};

TEST_P(FormatsTrickyCell, Tsv) {
    // The TSV and CSV writers produce code-page text, converted here so it compares with UTF-8
    // literals. JSON is compared as written.
    EXPECT_EQ(AnsiToUtf8(FormatTsv(OneRate(GetParam().cell))),
              "Курсы на 01.09.2012 г.\n"
              "A\tB\tC\tD\tE\n"
              "036\tAUD\t1\t" +
                  GetParam().tsv + "\t33,5797\n");
}

// The rate cell is quoted because of its decimal comma.
TEST_P(FormatsTrickyCell, Csv) {
    EXPECT_EQ(AnsiToUtf8(FormatCsv(OneRate(GetParam().cell))),
              "Курсы на 01.09.2012 г.\r\n"
              "A,B,C,D,E\r\n"
              "036,AUD,1," +
                  GetParam().csv + ",\"33,5797\"\r\n");
}

TEST_P(FormatsTrickyCell, Json) {
    const std::string out = FormatJson(OneRate(GetParam().cell));

    // The exact literal pins the escaping; parsing back must give the original cell and exactly
    // one rate.
    EXPECT_NE(out.find("\"Name\": " + GetParam().json + ",\n"), std::string::npos) << out;
    const nlohmann::json read = nlohmann::json::parse(out);
    EXPECT_EQ(read["rates"][0]["Name"], GetParam().cell);
    EXPECT_EQ(read["rates"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FormatsTrickyCell,
    testing::Values(CellCase{"tab", "a\tb", "a\\tb", "a\tb", R"("a\tb")"},
                    CellCase{"cr", "a\rb", "a\\rb", "\"a\rb\"", R"("a\rb")"},
                    CellCase{"lf", "a\nb", "a\\nb", "\"a\nb\"", R"("a\nb")"},
                    CellCase{"crlf_at_the_end", "a\r\n", "a\\r\\n", "\"a\r\n\"", R"("a\r\n")"},
                    CellCase{"quote", "say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\"",
                             R"("say \"hi\"")"},
                    CellCase{"lone_quote", "\"", "\"", "\"\"\"\"", R"("\"")"},
                    CellCase{"comma", "a, b", "a, b", "\"a, b\"", R"("a, b")"},
                    CellCase{"backslash", "C:\\new", "C:\\\\new", "C:\\new", R"("C:\\new")"},
                    CellCase{"backslash_then_t", "\\t", "\\\\t", "\\t", R"("\\t")"},
                    CellCase{"cyrillic", "Австралийский доллар", "Австралийский доллар",
                             "Австралийский доллар", R"("Австралийский доллар")"},
                    CellCase{"empty", "", "", "", R"("")"},
                    CellCase{"other_control", "a\x01", "a\x01", "a\x01", R"("a\u0001")"},
                    CellCase{"blanks_kept", "  a  ", "  a  ", "  a  ", R"("  a  ")"}),
    [](const testing::TestParamInfo<CellCase>& row) { return std::string(row.param.name); });

TEST(TsvFormat, EscapesTheHeadlineAndTheHeaderRowLikeAnyCell) {
    // The grid has only a header row, so the output is the escaped headline and that row.
    const Day table{EncodeDate(2012, 9, 1), "a\tb\\", {{"x\ny"}}};
    EXPECT_EQ(FormatTsv(table), "a\\tb\\\\\nx\\ny\n");
}

TEST(CsvFormat, QuotesTheHeadlineWhenItHoldsAComma) {
    const Day table{EncodeDate(2012, 9, 1), "Rates, 01.09.2012", {{"a", "b"}}};
    EXPECT_EQ(FormatCsv(table), "\"Rates, 01.09.2012\"\r\na,b\r\n");
}

TEST(JsonFormat, IsOneObjectWithTheDayTheHeadlineTheColumnsAndTheRates) {
    const Day table{EncodeDate(2012, 9, 1),
                    Ansi("Курсы на 01.09.2012 г."),
                    {{"A", "B", "C", "D", "E"},
                     {"036", "AUD", "1", Ansi("Австралийский доллар"), "33,5797"},
                     {"944", "AZN", "", Ansi("Азербайджанский манат"), "n/a"}},
                    EncodeDate(2012, 8, 31)};  // the day asked for had no list of its own

    // ordered_json keeps the keys in the order written, so the dump comparison below can check
    // that order.
    const nlohmann::ordered_json read = nlohmann::ordered_json::parse(FormatJson(table));

    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
        "date": "2012-09-01",
        "list_date": "2012-08-31",
        "headline": "Курсы на 01.09.2012 г.",
        "columns": ["A", "B", "C", "D", "E"],
        "rates": [
            {"NumCode": "036", "CharCode": "AUD", "Nominal": "1", "Name": "Австралийский доллар",
             "Value": "33,5797", "nominal": 1, "value": 33.5797},
            {"NumCode": "944", "CharCode": "AZN", "Nominal": "", "Name": "Азербайджанский манат",
             "Value": "n/a"}
        ]})");
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.dump(), expected.dump());  // the keys in this order, too
}

TEST(JsonFormat, ListDateIsNullWhenTheDocumentNamesNoDay) {
    // OneRate passes no list day, yet the key is still written, as null.
    const nlohmann::json read = nlohmann::json::parse(FormatJson(OneRate("x")));
    ASSERT_TRUE(read.contains("list_date"));
    EXPECT_TRUE(read["list_date"].is_null());
    EXPECT_EQ(read["date"], "2012-09-01");
}

TEST(JsonFormat, AnEmptyDayHasTheColumnsAndNoRates) {
    // A grid with only its header row.
    const Day table{EncodeDate(2013, 1, 1), "H", {{"A", "B", "C", "D", "E"}}};
    EXPECT_EQ(nlohmann::json::parse(FormatJson(table))["rates"], nlohmann::json::array());
}

TEST(JsonFormat, IsUtf8WhateverTheCodePageHeld) {
    // Letters of the code page outside the basic Cyrillic block.
    const Day table{EncodeDate(2012, 9, 1), Ansi("Ёё№"), {{"A"}}};
    EXPECT_NE(FormatJson(table).find("\"headline\": \"Ёё№\""), std::string::npos);
}

// A string is escaped straight into the sink, byte for byte as the library would escape it: every
// control byte, quotes, backslashes, DEL and Cyrillic, and a string longer than one piece.
TEST(JsonStream, EscapesAStringAsTheLibraryDoes) {
    // Every byte from 0x01 to 0x7F, then Cyrillic letters and "№".
    std::string all;
    for (int c = 1; c < 0x80; ++c) all += static_cast<char>(c);
    all += "Доллар США №";
    // The second text is long, with 200000 quotes that each escape to two bytes, so it cannot fit
    // in one piece.
    for (const std::string& text :
         {all, std::string(200000, '"') + "Ё" + std::string(70000, 'x')}) {
        test::StringSink out;
        JsonStream json(out);
        json.String(text);
        EXPECT_EQ(out.Text(), nlohmann::ordered_json(text).dump());
    }
}

}  // namespace
}  // namespace kursy
