#include "cli/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kursy {
namespace {

using Action = CommandLine::Action;

struct LineCase {
    const char* name;
    std::vector<std::string> args;
    Action action;
    OutputFormat format;
    std::optional<std::string> date;
};

class ReadsCommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadsCommandLine, AsAScriptWritesIt) {
    const CommandLine line = ReadCommandLine(GetParam().args);

    EXPECT_EQ(line.action, GetParam().action);
    EXPECT_EQ(line.format, GetParam().format);
    EXPECT_EQ(line.date, GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsCommandLine,
    testing::Values(
        LineCase{"nothing", {}, Action::Load, OutputFormat::Tsv, std::nullopt},
        LineCase{"date", {"01.09.2012"}, Action::Load, OutputFormat::Tsv, "01.09.2012"},
        LineCase{"format_then_date",
                 {"--format", "json", "2012-09-01"},
                 Action::Load,
                 OutputFormat::Json,
                 "2012-09-01"},
        LineCase{"date_then_format",
                 {"2012-09-01", "--format=csv"},
                 Action::Load,
                 OutputFormat::Csv,
                 "2012-09-01"},
        LineCase{"last_format_wins",
                 {"--format", "csv", "--format", "tsv"},
                 Action::Load,
                 OutputFormat::Tsv,
                 std::nullopt},
        LineCase{"date_after_double_dash", {"--", "-1"}, Action::Load, OutputFormat::Tsv, "-1"},
        LineCase{"lone_dash_is_a_date", {"-"}, Action::Load, OutputFormat::Tsv, "-"},
        LineCase{"help", {"--help"}, Action::Help, OutputFormat::Tsv, std::nullopt},
        LineCase{"short_help", {"-h"}, Action::Help, OutputFormat::Tsv, std::nullopt},
        LineCase{"help_before_a_fault",
                 {"--help", "--bogus"},
                 Action::Help,
                 OutputFormat::Tsv,
                 std::nullopt},
        LineCase{"version",
                 {"01.09.2012", "--version"},
                 Action::Version,
                 OutputFormat::Tsv,
                 "01.09.2012"}),
    [](const testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class RefusesCommandLine : public testing::TestWithParam<FaultCase> {};

TEST_P(RefusesCommandLine, SayingWhatIsWrong) {
    try {
        ReadCommandLine(GetParam().args);
        ADD_FAILURE() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().says));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesCommandLine,
    testing::Values(FaultCase{"unknown_option", {"--bogus"}, "unknown option '--bogus'"},
                    FaultCase{"short_unknown", {"-x"}, "unknown option '-x'"},
                    FaultCase{"unknown_format", {"--format", "xml"}, "unknown format 'xml'"},
                    FaultCase{"format_case_matters", {"--format=JSON"}, "unknown format 'JSON'"},
                    FaultCase{"empty_format", {"--format="}, "unknown format ''"},
                    FaultCase{"format_without_value", {"--format"}, "--format needs a value"},
                    FaultCase{"two_dates", {"01.09.2012", "02.09.2012"}, "one DATE at most"},
                    FaultCase{"fault_before_help", {"--bogus", "--help"}, "unknown option"}),
    [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy
