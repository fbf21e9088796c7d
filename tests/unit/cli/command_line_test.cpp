/*
 * Checks ReadCommandLine against argument lists as a script would pass them. One table of accepted
 * lines compares the action, format name, date, currency and range it yields; another table of
 * refused lines expects an EUsage whose message contains a given phrase; a last test covers
 * --convert with its file and column options. Each case's name field becomes the test's suffix
 * through the name lambda.
 */
#include "cli/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kursy {
namespace {

using Action = CommandLine::Action;

// One accepted line and every field ReadCommandLine should produce from it; currency, from and to
// default to absent, so most cases can stop after date.
struct LineCase {
    const char* name;
    std::vector<std::string> args;
    Action action;
    const char* format;
    std::optional<std::string> date;
    std::optional<std::string> currency = std::nullopt;
    std::optional<std::string> from = std::nullopt;
    std::optional<std::string> to = std::nullopt;
};

class ReadsCommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadsCommandLine, AsAScriptWritesIt) {
    const CommandLine line = ReadCommandLine(GetParam().args);

    EXPECT_EQ(line.action, GetParam().action);
    // EXPECT_STREQ compares the texts rather than the pointers, since the expected name is a
    // separate literal.
    EXPECT_STREQ(line.format->name, GetParam().format);
    EXPECT_EQ(line.date, GetParam().date);
    EXPECT_EQ(line.currency, GetParam().currency);
    EXPECT_EQ(line.from, GetParam().from);
    EXPECT_EQ(line.to, GetParam().to);
}

// The cases pin down the rules: the last --format wins; --help or --version still keeps the date
// read before it; --help wins over a later fault; after -- even -1 is a date, and a lone - is one
// too; an option that takes a value takes the next argument even when it looks like an option.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsCommandLine,
    testing::Values(
        LineCase{"nothing", {}, Action::Load, "tsv", std::nullopt},
        LineCase{"date", {"01.09.2012"}, Action::Load, "tsv", "01.09.2012"},
        LineCase{"format_then_date",
                 {"--format", "json", "2012-09-01"},
                 Action::Load,
                 "json",
                 "2012-09-01"},
        LineCase{
            "date_then_format", {"2012-09-01", "--format=csv"}, Action::Load, "csv", "2012-09-01"},
        LineCase{"last_format_wins",
                 {"--format", "csv", "--format", "tsv"},
                 Action::Load,
                 "tsv",
                 std::nullopt},
        LineCase{"date_after_double_dash", {"--", "-1"}, Action::Load, "tsv", "-1"},
        LineCase{"lone_dash_is_a_date", {"-"}, Action::Load, "tsv", "-"},
        LineCase{"help", {"--help"}, Action::Help, "tsv", std::nullopt},
        LineCase{"short_help", {"-h"}, Action::Help, "tsv", std::nullopt},
        LineCase{"help_before_a_fault", {"--help", "--bogus"}, Action::Help, "tsv", std::nullopt},
        LineCase{"version", {"01.09.2012", "--version"}, Action::Version, "tsv", "01.09.2012"},
        LineCase{"currency_alone", {"--currency", "usd"}, Action::Load, "tsv", std::nullopt, "usd"},
        LineCase{
            "currency_with_its_range",
            {"--to=2018-09-04", "--currency=R01235", "--format", "csv", "--from", "01.09.2018"},
            Action::Load,
            "csv",
            std::nullopt,
            "R01235",
            "01.09.2018",
            "2018-09-04"},
        LineCase{"a_value_that_looks_like_an_option",
                 {"--currency", "--help"},
                 Action::Load,
                 "tsv",
                 std::nullopt,
                 "--help"}),
    [](const testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

// A refused line and a phrase the EUsage message must contain; only a substring is checked, so a
// phrase may be just part of the message.
struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class RefusesCommandLine : public testing::TestWithParam<FaultCase> {};

TEST_P(RefusesCommandLine, SayingWhatIsWrong) {
    // If ReadCommandLine returns, ADD_FAILURE records it; any exception other than EUsage escapes
    // the test body and fails the test as well.
    try {
        ReadCommandLine(GetParam().args);
        ADD_FAILURE() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().says));
    }
}

// Faults are caught in argument order, so --bogus before --help is refused even though --help
// first is not; a range needs --currency, and a DATE beside --currency is refused by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesCommandLine,
    testing::Values(
        FaultCase{"unknown_option", {"--bogus"}, "unknown option '--bogus'"},
        FaultCase{"short_unknown", {"-x"}, "unknown option '-x'"},
        FaultCase{"unknown_format", {"--format", "xml"}, "unknown format 'xml' (tsv, csv, json)"},
        FaultCase{"format_case_matters", {"--format=JSON"}, "unknown format 'JSON'"},
        FaultCase{"empty_format", {"--format="}, "unknown format ''"},
        FaultCase{"format_without_value", {"--format"}, "--format needs a value"},
        FaultCase{"two_dates", {"01.09.2012", "02.09.2012"}, "one DATE at most"},
        FaultCase{"fault_before_help", {"--bogus", "--help"}, "unknown option"},
        FaultCase{"currency_without_value", {"--currency"}, "--currency needs a value"},
        FaultCase{"to_without_value", {"--currency", "USD", "--to"}, "--to needs a value"},
        FaultCase{
            "currency_and_date", {"--currency", "USD", "01.09.2018"}, "not DATE ('01.09.2018')"},
        FaultCase{
            "from_without_currency", {"--from", "01.09.2018"}, "--from and --to need --currency"},
        FaultCase{"to_without_currency",
                  {"--to=01.09.2018", "01.09.2018"},
                  "--from and --to need --currency"},
        FaultCase{"convert_two_files", {"--convert", "a.csv", "b.csv"}, "one FILE at most"},
        FaultCase{"convert_and_currency", {"--convert", "--currency", "USD"}, "--convert takes no"},
        FaultCase{"column_without_convert", {"--amount-column", "3"}, "need --convert"},
        FaultCase{
            "column_without_value", {"--convert", "--date-column"}, "--date-column needs a value"}),
    [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

// --convert: FILE in the place of DATE, the columns as given, and whether --format was.
TEST(ReadsConvertLine, FileColumnsAndFormat) {
    // Options come in any order and in either the --opt=value or the --opt value form; a lone -
    // becomes the FILE, and column names can be any text, Cyrillic included.
    const CommandLine line = ReadCommandLine(
        {"--amount-column=Сумма", "-", "--convert", "--date-column", "2", "--currency-column=код"});
    EXPECT_TRUE(line.convert);
    EXPECT_EQ(line.file, "-");
    EXPECT_EQ(line.date, std::nullopt);
    EXPECT_EQ(line.dateColumn, "2");
    EXPECT_EQ(line.currencyColumn, "код");
    EXPECT_EQ(line.amountColumn, "Сумма");
    // formatGiven tells whether --format appeared, which the format pointer can't show, since it
    // names tsv when none is given.
    EXPECT_FALSE(line.formatGiven);

    const CommandLine json = ReadCommandLine({"--convert", "--format", "json"});
    // Without a FILE argument, file stays absent rather than defaulting to -.
    EXPECT_EQ(json.file, std::nullopt);
    EXPECT_TRUE(json.formatGiven);
    EXPECT_STREQ(json.format->name, "json");
}

}  // namespace
}  // namespace kursy
