// Reading a table of payments: delimiters, encodings, quotes, line ends, bounds, columns, cells.
#include "cli/payments_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/payment_cells.h"
#include "cli/payment_columns.h"
#include "platform/core/ansi_string.h"
#include "rates/amount_utf8.h"
#include "rates/day_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_folder.h"

namespace kursy {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Every row's cells and the line it begins on.
struct Read {
    char delimiter;
    // Whether the table reports reading its bytes as windows-1251; the cells are compared as UTF-8
    // either way.
    bool windows1251;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> lines;
};

// Copies each cell out through the table's accessors, row by row, so a test compares plain
// vectors. Each row gets only its own CellCount, so rows of different lengths keep their lengths,
// as in ShortAndLongRows.
Read ReadAll(const std::string& bytes) {
    const PaymentsTable table = ReadPaymentsTable(bytes);
    // rows and lines start empty and grow together, one entry each per row, so lines[i] is the
    // line of rows[i].
    Read read{table.Delimiter(), table.WasWindows1251(), {}, {}};
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        read.rows.emplace_back();
        for (std::size_t col = 0; col < table.CellCount(row); ++col) {
            read.rows.back().emplace_back(table.Cell(row, col));
        }
        read.lines.push_back(table.Line(row));
    }
    return read;
}

struct TableCase {
    const char* name;
    std::string bytes;
    char delimiter;
    bool windows1251;
    std::vector<std::vector<std::string>> rows;  // UTF-8
    std::vector<std::size_t> lines;
};

// GoogleTest prints a failing parameter through this overload, so a failure shows the case name
// instead of the raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadsTable : public testing::TestWithParam<TableCase> {};

// All four results are checked together: the delimiter chosen, the encoding, every cell and every
// row's line.
TEST_P(ReadsTable, KeepsEveryCellAsWritten) {
    const TableCase& c = GetParam();
    const Read read = ReadAll(c.bytes);
    EXPECT_EQ(read.delimiter, c.delimiter);
    EXPECT_EQ(read.windows1251, c.windows1251);
    EXPECT_EQ(read.rows, c.rows);
    EXPECT_EQ(read.lines, c.lines);
}

// In TabUtf8Bom the three leading bytes are dropped, so the first cell reads "date". "1,5" stays
// one cell because the delimiter is the tab. In QuotesAndLines the last row's quotes are not at
// the start of a cell, so they stay as written.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadsTable,
    testing::Values(TableCase{"TabUtf8Bom",
                              "\xEF\xBB\xBF"
                              "date\tamount\n2025-01-15\t1,5\n",
                              '\t',
                              false,
                              {{"date", "amount"}, {"2025-01-15", "1,5"}},
                              {1, 2}},
                    // A comma inside a name does not make the table comma-separated.
                    TableCase{"SemicolonOverComma",
                              "Сумма, руб.;Дата\r\n1 000,5;01.02.2025\r\n",
                              ';',
                              false,
                              {{"Сумма, руб.", "Дата"}, {"1 000,5", "01.02.2025"}},
                              {1, 2}},
                    TableCase{"Comma", "a,b\n1,2", ',', false, {{"a", "b"}, {"1", "2"}}, {1, 2}},
                    TableCase{"Windows1251",
                              Ansi("Дата;Валюта\r\n15.01.2025;USD\r\n"),
                              ';',
                              true,
                              {{"Дата", "Валюта"}, {"15.01.2025", "USD"}},
                              {1, 2}},
                    // Quotes keep a delimiter and a line end; the row after it counts its own line;
                    // blanks around cells stay, blank lines are no rows.
                    TableCase{"QuotesAndLines",
                              "a;b\n\"x;y\";\"two\nlines\"\n\n \"q\"\"\" ; 1 \n",
                              ';',
                              false,
                              {{"a", "b"}, {"x;y", "two\nlines"}, {" \"q\"\"\" ", " 1 "}},
                              {1, 2, 5}},
                    // Quote characters in a quoted header hide the delimiters inside them.
                    TableCase{"QuotedHeaderComma",
                              "\"a;b\",c\n1,2\n",
                              ',',
                              false,
                              {{"a;b", "c"}, {"1", "2"}},
                              {1, 2}},
                    TableCase{"ShortAndLongRows",
                              "a,b,c\n1\n1,2,3,4\n",
                              ',',
                              false,
                              {{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}},
                              {1, 2, 3}}));

TEST(ReadsTableBounds, RefusesWhatPassesThem) {
    // A table with no rows is refused: either no bytes, or only line ends.
    EXPECT_THROW(ReadPaymentsTable(""), EUsage);
    EXPECT_THROW(ReadPaymentsTable("\r\n\n"), EUsage);
    // A cell of 64 KiB reads; one byte more does not; windows-1251 counts characters.
    EXPECT_NO_THROW(ReadPaymentsTable("a\n" + std::string(kMaxCellBytes, 'x')));
    try {
        ReadPaymentsTable("a\n1\n" + std::string(kMaxCellBytes + 1, 'x'));
        ADD_FAILURE() << "read";
    } catch (const EUsage& e) {
        EXPECT_THAT(e.what(), HasSubstr("3"));
    }
    // The 0xC0 bytes are not well-formed UTF-8, so the table is read as windows-1251. There each
    // byte becomes a letter of two UTF-8 bytes, yet the cell still reads.
    EXPECT_NO_THROW(ReadPaymentsTable("a\n" + std::string(kMaxCellBytes, '\xC0')));

    // One header line plus kMaxTableRows data lines gives kMaxTableRows + 1 rows. The header does
    // not count against the limit; one more data row does.
    std::string rows = "a\n";
    for (std::size_t i = 0; i < kMaxTableRows; ++i) rows += "1\n";
    EXPECT_EQ(ReadPaymentsTable(rows).RowCount(), kMaxTableRows + 1);
    EXPECT_THROW(ReadPaymentsTable(rows + "1\n"), EUsage);
}

// resize_file fills the file with zero bytes, so a file exactly at the limit is made without
// writing it.
TEST(ReadsTableBounds, ReadsAFileOfSixtyFourMiBAndNoMore) {
    test::TempFolder folder;
    const std::filesystem::path path = folder.Write("big.csv", "");
    std::filesystem::resize_file(path, kMaxTableBytes);
    EXPECT_EQ(ReadTableBytes(path.string()).size(), kMaxTableBytes);
    std::filesystem::resize_file(path, kMaxTableBytes + 1);
    EXPECT_THROW(ReadTableBytes(path.string()), EUsage);
    // A file that does not exist is also reported as a usage error.
    EXPECT_THROW(ReadTableBytes((folder.Path() / "none.csv").string()), EUsage);
}

TEST(IsWellFormedUtf8, TellsWellFormedFromWindows1251) {
    EXPECT_TRUE(IsWellFormedUtf8("plain"));
    EXPECT_TRUE(IsWellFormedUtf8("Дата €"));
    // Cyrillic letters in windows-1251 are bytes that form no valid UTF-8 sequence, so the check
    // fails.
    EXPECT_FALSE(IsWellFormedUtf8(Ansi("Дата")));
    EXPECT_FALSE(IsWellFormedUtf8("\xC0\x80"));      // overlong
    EXPECT_FALSE(IsWellFormedUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(IsWellFormedUtf8("\xD0"));          // cut short
}

// Columns: by their usual header names in any case, or by an option's name or number.
TEST(ResolvesColumns, ByNameNumberOrOption) {
    const TerminalText terminal;
    // The blanks and the upper case around ДАТА test that header names are matched trimmed and in
    // any case. With both СУММА and Amount present, the default picks column 3.
    const PaymentsTable table = ReadPaymentsTable(" ДАТА ;Memo;Код;СУММА;Amount\n");
    const PaymentColumns usual = ResolvePaymentColumns(table, {}, terminal);
    EXPECT_EQ(usual.date, 0U);
    EXPECT_EQ(usual.currency, 2U);
    EXPECT_EQ(usual.amount, 3U);

    // The choices are date, currency and amount, in that order. A number counts from 1, so "1"
    // gives index 0. A name matches in any case, so "memo" finds "Memo".
    const PaymentColumns chosen = ResolvePaymentColumns(table, {"memo", "1", "amount"}, terminal);
    EXPECT_EQ(chosen.date, 1U);
    EXPECT_EQ(chosen.currency, 0U);
    EXPECT_EQ(chosen.amount, 4U);

    // These dates are all refused: a name absent from the header, "6" past the five columns, and
    // "0" because numbering starts at 1. Each refusal quotes the value given and names the option.
    for (const ColumnChoice& choice : {ColumnChoice{"Дата выплаты", {}, {}},
                                       ColumnChoice{"6", {}, {}}, ColumnChoice{"0", {}, {}}}) {
        try {
            ResolvePaymentColumns(table, choice, terminal);
            ADD_FAILURE() << *choice.date;
        } catch (const EUsage& e) {
            EXPECT_THAT(e.what(), HasSubstr(*choice.date));
            EXPECT_THAT(e.what(), HasSubstr("--date-column"));
        }
    }
    try {
        // This header gets no amount column, so "sum" is not taken as an amount header, and the
        // refusal names --amount-column.
        ResolvePaymentColumns(ReadPaymentsTable("date;sum;currency\n"), {}, terminal);
        ADD_FAILURE() << "resolved";
    } catch (const EUsage& e) {
        EXPECT_THAT(e.what(), HasSubstr("--amount-column"));
    }
}

struct DateCell {
    const char* cell;
    const char* day;  // YYYY-MM-DD; nullptr: none
};

class ReadsDateCell : public testing::TestWithParam<DateCell> {};

TEST_P(ReadsDateCell, IsoDottedOrTheUsersFormat) {
    // A user whose format is month first, as under en_US.
    const RegionalSettings us{"MM/dd/yyyy", '/'};
    // Returns no value when the cell holds no day the reader accepts.
    const std::optional<TDateTime> day = ReadPaymentDate(GetParam().cell, us);
    if (GetParam().day == nullptr) {
        EXPECT_FALSE(day.has_value()) << IsoDayText(*day);
    } else {
        ASSERT_TRUE(day.has_value());
        EXPECT_EQ(IsoDayText(*day), GetParam().day);
    }
}

// A time after the date is accepted in several forms and then dropped. "31.02.2025" is refused
// because no such day exists. "15/03/2026" is refused because this user's format puts the month
// first. Trailing words such as "noon" are refused too.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReadsDateCell,
    testing::Values(DateCell{"2026-03-15", "2026-03-15"}, DateCell{"15.03.2026", "2026-03-15"},
                    DateCell{"03/15/2026", "2026-03-15"}, DateCell{" 2026-03-15 ", "2026-03-15"},
                    DateCell{"2026-03-15 10:30:00", "2026-03-15"},
                    DateCell{"2026-03-15T10:30:00Z", "2026-03-15"},
                    DateCell{"2026-03-15T10:30:00.123+03:00", "2026-03-15"},
                    DateCell{"3/15/2026 10:30 AM", "2026-03-15"},
                    DateCell{"15.03.2026 9:05", "2026-03-15"}, DateCell{"31.02.2025", nullptr},
                    DateCell{"2026-03-15 noon", nullptr}, DateCell{"15/03/2026", nullptr},
                    DateCell{"", nullptr}, DateCell{"yesterday", nullptr}));

TEST(ReadsPaymentCells, CodesAndAmounts) {
    // The trailing bytes are a no-break space in UTF-8; it is trimmed and the code comes out
    // upper-cased.
    EXPECT_EQ(PaymentCode(" usd\xC2\xA0"), "USD");
    EXPECT_EQ(PaymentCode("R01235"), "R01235");
    // Thin and narrow no-break spaces, which windows-1251 lacks, group as a no-break space.
    EXPECT_EQ(DecimalText(ReadAmountUtf8("1\xE2\x80\xAF"
                                         "234\xE2\x80\x89"
                                         "567,5")),
              "1234567,5");
    // A right single quotation mark also groups digits, and a '.' decimal comes out as ',' in
    // DecimalText.
    EXPECT_EQ(DecimalText(ReadAmountUtf8("1\xE2\x80\x99"
                                         "234.5")),
              "1234,5");
    // A currency sign inside the amount makes the whole cell invalid.
    EXPECT_THROW(ReadAmountUtf8("1 234 €"), EAmountInvalid);
}

}  // namespace
}  // namespace kursy
