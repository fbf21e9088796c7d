// kursy-cli as a user runs it: the built binary in a folder of its own beside a proxy.ini that
// names a scripted server on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/program_copy.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

namespace fs = std::filesystem;
using test::Fixture;
using test::ProgramCopy;
using test::ReadFile;
using test::Reply;
using test::RunResult;
using test::ScriptedServer;
using test::StandardOutput;
using testing::HasSubstr;

// The local day `days` after today, as YYYY-MM-DD.
std::string IsoDayFromToday(int days) {
    // mktime normalises a day past the month's end, so 31 January plus 1 becomes 1 February.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_mday += days;
    local.tm_hour = 12;  // clear of any daylight-saving jump
    std::mktime(&local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A copy of kursy-cli whose proxy.ini names a scripted server answering with body.
class KursyCli : public testing::Test {
  protected:
    // Every request gets the same reply; the default root holds no rates and no date.
    explicit KursyCli(const std::string& body = "<ValCurs/>")
        : server_(ScriptedServer::Repeating(Reply::Ok(body))) {
        cli_.UseLoopbackProxy(server_.Port());
    }

    RunResult Run(const std::vector<std::string>& args, const std::string& locale = "C") {
        return cli_.Run(args, {"LC_ALL=" + locale});
    }

    ProgramCopy cli_{KURSY_CLI};
    ScriptedServer server_;
};

class KursyCliOnARealDocument : public KursyCli {
  protected:
    KursyCliOnARealDocument() : KursyCli(Fixture("daily_2012-09-01_cp1251_crlf.xml")) {}
};

TEST_F(KursyCliOnARealDocument, PrintsTheHeadlineAndTheRowsInUtf8) {
    // A positional date in dd.mm.yyyy form.
    RunResult r = Run({"01.09.2012"});

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string expected =
        "Курсы конвертируемых валют, установленные ЦБ на 01.09.2012 г.\n"
        "Цифр. код\tБукв. код\tЕдиниц\tВалюта\tКурс\n"
        "036\tAUD\t1\tАвстралийский доллар\t33,5797\n";
    // Only the start and the end are compared; 2 + 35 newlines are the headline, the column line
    // and 35 rates.
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_THAT(r.out, testing::EndsWith("392\tJPY\t100\tЯпонских иен\t41,5156\n"));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2 + 35);
    ASSERT_THAT(server_.Requests(), testing::SizeIs(1));
    // The date reaches the server in dd.mm.yyyy form, as given.
    EXPECT_THAT(
        server_.Requests()[0],
        testing::StartsWith("GET http://www.cbr.ru/scripts/XML_daily.asp?date_req=01.09.2012 "));
}

// The bank answers a Sunday with Saturday's list: json names both days, the other formats keep
// the day asked for.
TEST_F(KursyCliOnARealDocument, JsonNamesTheListsOwnDayBesideTheDayAsked) {
    // 2012-09-02 is asked, while the fixture's root names 1 September.
    RunResult json = Run({"--format", "json", "2012-09-02"});
    RunResult tsv = Run({"2012-09-02"});

    EXPECT_EQ(json.status, 0);
    const nlohmann::json read = nlohmann::json::parse(json.out);
    EXPECT_EQ(read["date"], "2012-09-02");
    EXPECT_EQ(read["list_date"], "2012-09-01");
    EXPECT_EQ(read["headline"], "Курсы конвертируемых валют, установленные ЦБ на 02.09.2012 г.");
    EXPECT_THAT(tsv.out, testing::StartsWith(
                             "Курсы конвертируемых валют, установленные ЦБ на 02.09.2012 г.\n"));
}

TEST_F(KursyCli, JsonListDateIsNullWhenTheRootNamesNoDay) {
    RunResult r = Run({"--format", "json", "2012-09-02"});

    EXPECT_EQ(r.status, 0);
    // The default body's root has no Date attribute.
    EXPECT_TRUE(nlohmann::json::parse(r.out).at("list_date").is_null());
}

TEST_F(KursyCli, TakesAnIsoDateAndAsksForItInTheUsersFormat) {
    RunResult r = Run({"2003-06-21"});

    EXPECT_EQ(r.status, 0);
    // An empty list still prints the headline and the column line.
    EXPECT_EQ(r.out,
              "Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г.\n"
              "Цифр. код\tБукв. код\tЕдиниц\tВалюта\tКурс\n");
    ASSERT_THAT(server_.Requests(), testing::SizeIs(1));
    // The ISO day reaches the server as 21.06.2003.
    EXPECT_THAT(server_.Requests()[0], HasSubstr("date_req=21.06.2003 HTTP/1.0\r\n"));
}

TEST(KursyCliAlone, AFailedLoadPrintsTheMessageAloneAndExitsOne) {
    ProgramCopy cli(KURSY_CLI);
    {
        // The server is destroyed at the end of the block, so its port refuses the connections
        // below.
        ScriptedServer gone({});
        cli.UseLoopbackProxy(gone.Port());
    }  // nothing listens there any more

    // The failure text is the same in every format, csv included.
    for (const char* format : {"tsv", "csv", "json"}) {
        RunResult r = cli.Run({"--format", format, "01.09.2012"});

        EXPECT_EQ(r.status, 1) << format;
        EXPECT_EQ(r.out, "") << format;
        EXPECT_EQ(r.err, "Курсы валют не загружены!\n") << format;
    }
}

TEST_F(KursyCli, AnArgumentInTheTerminalsCharacterSetComesBackAsGiven) {
    // Under a UTF-8 locale the Cyrillic argument must come back byte for byte in the error.
    RunResult r = Run({"завтра"}, "C.UTF-8");

    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, testing::StartsWith("kursy-cli: 'завтра' is not a valid date\n"));
    EXPECT_EQ(server_.Connections(), 0u);
}

// Usage errors: exit 2, the reason and the usage line on standard error, and no request.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // Text that standard error must contain.
    std::string says;
};

class KursyCliUsage : public KursyCli, public testing::WithParamInterface<UsageCase> {};

TEST_P(KursyCliUsage, ExitsTwoWithoutAskingTheBank) {
    RunResult r = Run(GetParam().args);

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, testing::StartsWith("kursy-cli: "));
    EXPECT_THAT(r.err, HasSubstr(GetParam().says));
    EXPECT_THAT(r.err, HasSubstr("Usage: kursy-cli [--format tsv|csv|json] [DATE]\n"));
    EXPECT_EQ(server_.Connections(), 0u);
}

// Tomorrow is the last day accepted, so the end of the message is built from today's clock.
const std::string kRange = "outside the range 1992-07-01 to " + IsoDayFromToday(1);

INSTANTIATE_TEST_SUITE_P(
    Cases, KursyCliUsage,
    testing::Values(
        UsageCase{"no_such_day", {"31.02.2012"}, "'31.02.2012' is not a valid date"},
        UsageCase{"two_digit_year", {"21.06.03"}, "'21.06.03' reads as 0003-06-21, " + kRange},
        UsageCase{"before_the_bank", {"1990-01-01"}, "'1990-01-01' is " + kRange},
        UsageCase{"day_before_the_first", {"30.06.1992"}, "reads as 1992-06-30, " + kRange},
        UsageCase{"day_after_tomorrow", {IsoDayFromToday(2)}, kRange},
        UsageCase{"unknown_format", {"--format", "xml"}, "unknown format 'xml'"},
        UsageCase{"unknown_option", {"--proxy"}, "unknown option '--proxy'"},
        UsageCase{"two_dates", {"01.09.2012", "02.09.2012"}, "one DATE at most"}),
    [](const testing::TestParamInfo<UsageCase>& row) { return std::string(row.param.name); });

// The ends of the range are days like any other.
class KursyCliRangeEnds : public KursyCli,
                          public testing::WithParamInterface<std::pair<std::string, std::string>> {
};

// Both ends of the range must be accepted and asked for in dd.mm.yyyy form.
TEST_P(KursyCliRangeEnds, AsksForTheDay) {
    RunResult r = Run({GetParam().first});

    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_THAT(server_.Requests(), testing::SizeIs(1));
    EXPECT_THAT(server_.Requests()[0], HasSubstr("date_req=" + GetParam().second + " "));
}

std::string RussianDate(const std::string& iso) {
    // Converts ISO to dd.mm.yyyy by position, so "2012-09-01" becomes "01.09.2012".
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

// The first day, already in dd.mm.yyyy form, and tomorrow in ISO form.
INSTANTIATE_TEST_SUITE_P(Days, KursyCliRangeEnds,
                         testing::Values(std::pair{"01.07.1992", "01.07.1992"},
                                         std::pair{IsoDayFromToday(1),
                                                   RussianDate(IsoDayFromToday(1))}));

TEST_F(KursyCli, HelpDescribesTheFormatsAndTheExitStatus) {
    RunResult r = Run({"--help"});

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Each text must appear somewhere in the help.
    for (const char* text :
         {"Usage: kursy-cli [--format tsv|csv|json] [DATE]", "proxy.ini", "YYYY-MM-DD",
          "--format csv", "RFC 4180", "--format json", "\"nominal\"", "--version",
          "0  the rates were printed", "1  the load failed", "2  usage error",
          "3  the output could not be written", "141  a broken pipe", "\"list_date\""}) {
        EXPECT_THAT(r.out, HasSubstr(text));
    }
    EXPECT_EQ(server_.Connections(), 0u);
}

TEST_F(KursyCli, VersionIsTheProjects) {
    RunResult r = Run({"--version"});

    EXPECT_EQ(r.status, 0);
    // KURSY_VERSION is a string literal, joined to the surrounding text at compile time.
    EXPECT_EQ(r.out, "kursy-cli " KURSY_VERSION "\n");
    EXPECT_EQ(server_.Connections(), 0u);
}

// Standard output that takes nothing: the system's reason on standard error, exit 3.
struct WriteFaultCase {
    const char* name;
    // How the harness sets up the program's standard output for this case.
    StandardOutput out;
    // The errno whose strerror text must follow the message.
    int error;
};

class KursyCliWriteFault
    : public KursyCli,
      public testing::WithParamInterface<std::tuple<WriteFaultCase, std::vector<std::string>>> {
  protected:
    KursyCliWriteFault() : KursyCli(Fixture("daily_2012-09-01_cp1251_crlf.xml")) {}
};

TEST_P(KursyCliWriteFault, ExitsThreeWithTheReason) {
    // Twelve combinations: three faults times four argument lists, including --help and --version,
    // since they write to standard output too.
    const auto& [fault, args] = GetParam();

    RunResult r = cli_.Run(args, {"LC_ALL=C"}, fault.out);

    // No signal: a broken pipe too must end in exit status 3, not in the program being killed.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, std::string("kursy-cli: the output could not be written: ") +
                         std::strerror(fault.error) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KursyCliWriteFault,
    testing::Combine(
        testing::Values(WriteFaultCase{"closed", StandardOutput::Closed, EBADF},
                        WriteFaultCase{"full", StandardOutput::Full, ENOSPC},
                        WriteFaultCase{"broken_pipe", StandardOutput::BrokenPipe, EPIPE}),
        testing::Values(std::vector<std::string>{"01.09.2012"},
                        std::vector<std::string>{"--format", "json", "01.09.2012"},
                        std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"})),
    [](const auto& row) {
        // Non-alphanumeric characters become '_', since gtest names allow only letters, digits and
        // underscores; broken_pipe with --format json 01.09.2012 gives
        // "broken_pipe___format_json_01_09_2012".
        std::string name = std::get<0>(row.param).name;
        for (const std::string& arg : std::get<1>(row.param)) {
            name += "_";
            for (char c : arg) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Cells that break naive writers, one rate each (in the Name column unless said), and what a
// script reading each format must get back.
constexpr const char* kTrickyDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<ValCurs Date="01.09.2012" name="Foreign Currency Market">
<Valute><NumCode>036</NumCode><CharCode>TAB</CharCode><Nominal>1</Nominal><Name>a&#9;b</Name><Value>33,5797</Value></Valute>
<Valute><NumCode>001</NumCode><CharCode>CR</CharCode><Nominal>10</Nominal><Name>a&#13;b</Name><Value>0,1</Value></Valute>
<Valute><NumCode>002</NumCode><CharCode>LF</CharCode><Nominal>100</Nominal><Name>a&#10;b</Name><Value>41,5156</Value></Valute>
<Valute><NumCode>003</NumCode><CharCode>CRLF</CharCode><Nominal>1</Nominal><Name>a&#13;&#10;</Name><Value>1</Value></Valute>
<Valute><NumCode>004</NumCode><CharCode>QUO</CharCode><Nominal>1</Nominal><Name>say "hi"</Name><Value>"</Value></Valute>
<Valute><NumCode>005</NumCode><CharCode>COM</CharCode><Nominal>1</Nominal><Name>a, b</Name><Value>1,2,3</Value></Valute>
<Valute><NumCode>006</NumCode><CharCode>BSL</CharCode><Nominal>1</Nominal><Name>C:\new\</Name><Value>\t</Value></Valute>
<Valute><NumCode>007</NumCode><CharCode>RUS</CharCode><Nominal>0100</Nominal><Name>Австралийский доллар</Name><Value>33,50</Value></Valute>
<Valute><NumCode>010</NumCode><CharCode>OUT</CharCode><Nominal>1</Nominal><Name>Złoty 中 €</Name><Value>2</Value></Valute>
<Valute><NumCode>008</NumCode><CharCode>NIL</CharCode><Nominal></Nominal><Name></Name><Value/></Valute>
<Valute><NumCode>009</NumCode><CharCode>BIG</CharCode><Nominal>9007199254740993</Nominal><Name>big</Name><Value>0,12345678901234567</Value></Valute>
</ValCurs>
)";

// Expected cells row by row, header first, in document order, so 010 comes before 008.
const std::vector<std::vector<std::string>> kTrickyCells = {
    {"Цифр. код", "Букв. код", "Единиц", "Валюта", "Курс"},
    {"036", "TAB", "1", "a\tb", "33,5797"},
    {"001", "CR", "10", "a\rb", "0,1"},
    {"002", "LF", "100", "a\nb", "41,5156"},
    {"003", "CRLF", "1", "a\r\n", "1"},
    {"004", "QUO", "1", "say \"hi\"", "\""},
    {"005", "COM", "1", "a, b", "1,2,3"},
    {"006", "BSL", "1", "C:\\new\\", "\\t"},
    {"007", "RUS", "0100", "Австралийский доллар", "33,50"},
    // Letters windows-1251 lacks are '?' in every format; the euro sign it has is kept.
    {"010", "OUT", "1", "Z?oty ? €", "2"},
    {"008", "NIL", "", "", ""},
    {"009", "BIG", "9007199254740993", "big", "0,12345678901234567"},
};

// "nominal" and "value" of each rate as exact decimals; null where there is none.
const nlohmann::json kTrickyNumbers = nlohmann::json::parse(R"([
    ["1", "33.5797"], ["10", "0.1"], ["100", "41.5156"], ["1", "1"], ["1", null],
    ["1", null], ["1", null], ["100", "33.5"], ["1", "2"], [null, null], [null, null]])");

constexpr const char* kTrickyHeadline =
    "Курсы конвертируемых валют, установленные ЦБ на 01.09.2012 г.";

std::string Quoted(const fs::path& path) {
    // Single quotes keep the shell from splitting or expanding the path.
    return "'" + path.string() + "'";
}

// What a program reading the output gets back: read_back.py's JSON.
nlohmann::json ReadBack(const std::string& format, const fs::path& file) {
    // Runs read_back.py under the configured python3 with the format and the file, reads its
    // standard output to the end and parses it as JSON.
    const std::string command = std::string(KURSY_PYTHON3) + " " + Quoted(KURSY_READ_BACK) + " " +
                                format + " " + Quoted(file);
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("popen failed");
    std::string out;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int status = ::pclose(pipe);
    // A nonzero exit of the script throws instead of parsing partial output.
    if (status != 0) throw std::runtime_error(command + " failed: " + std::to_string(status));
    return nlohmann::json::parse(out);
}

class KursyCliReadBack : public KursyCli, public testing::WithParamInterface<std::string> {
  protected:
    // Every request gets the tricky document.
    KursyCliReadBack() : KursyCli(kTrickyDocument) {}
};

TEST_P(KursyCliReadBack, AScriptGetsTheCellsOfTheGrid) {
    const std::string& format = GetParam();
    RunResult r = Run({"--format", format, "01.09.2012"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path file = cli_.Dir() / ("out." + format);
    // Written in binary mode so the bytes reach the file unchanged.
    std::ofstream(file, std::ios::binary) << r.out;

    const nlohmann::json read = ReadBack(format, file);

    EXPECT_EQ(read["headline"], kTrickyHeadline);
    // Every format must give back the same cells, control characters, quotes and backslashes
    // included.
    EXPECT_EQ(read["rows"], nlohmann::json(kTrickyCells));
    if (format == "json") {
        // Only json carries numbers, as exact decimals with the comma turned to a point: nominal
        // "0100" reads as "100" and value "33,50" as "33.5".
        EXPECT_EQ(read["numbers"], kTrickyNumbers);
        EXPECT_EQ(read["date"], "2012-09-01");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, KursyCliReadBack, testing::Values("tsv", "csv", "json"),
                         [](const auto& row) { return row.param; });

TEST_F(KursyCliOnARealDocument, JsonPassesPythonsJsonTool) {
    RunResult r = Run({"--format", "json", "01.09.2012"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path file = cli_.Dir() / "out.json";
    std::ofstream(file, std::ios::binary) << r.out;

    const std::string command = std::string(KURSY_PYTHON3) + " -m json.tool " + Quoted(file) +
                                " >" + Quoted(cli_.Dir() / "tool.txt");
    // json.tool must parse the output; its pretty-printed copy goes to tool.txt.
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The value comes out as a bare JSON number, not a string.
    EXPECT_THAT(ReadFile(cli_.Dir() / "tool.txt"), HasSubstr("\"value\": 33.5797"));
}

}  // namespace
}  // namespace kursy
