// The rates load command over the real HTTP client and XML document, against a loopback server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/month_calendar.h"
#include "platform/xml/xml_document.h"
#include "rates/rates_load_command.h"
#include "tests/support/rates_document_builder.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using test::Reply;
using test::ScriptedServer;
using testing::ElementsAre;

const AnsiString kMessage = Ansi("Курсы валют не загружены!");
const std::vector<AnsiString> kHeader = {Ansi("Цифр. код"), Ansi("Букв. код"), Ansi("Единиц"),
                                         Ansi("Валюта"), Ansi("Курс")};

AnsiString Headline(const char* dateText) {
    return Ansi("Курсы конвертируемых валют, установленные ЦБ на ") + dateText + Ansi(" г.");
}

// A windows-1251 rates document in the bank's layout, with one Valute per row of five fields.
std::string Document(const std::vector<std::vector<std::string>>& rows) {
    return test::RatesDocument(rows, test::DocumentLayout::Bank);
}

const std::vector<std::vector<std::string>> kTwoRates = {
    {"036", "AUD", "1", "Австралийский доллар", "30,9073"},
    {"392", "JPY", "100", "Японских иен", " 40,0128 "},
};

class RatesLoad : public testing::Test {
  protected:
    RatesLoad() {
        calendar.SetDate(EncodeDate(2003, 6, 21));
        http.Limits.silence = std::chrono::milliseconds(3000);
    }

    // Runs one load through server, as a proxy at 127.0.0.1: whether it showed the rates.
    bool Run(ScriptedServer& server) {
        http.Proxy = "127.0.0.1";
        http.ProxyPort = server.Port();
        return LoadRates(targets);
    }
    bool RunWithBody(const std::string& body) {
        ScriptedServer server({Reply::Ok(body)});
        return Run(server);
    }

    std::vector<AnsiString> Row(int row) const {
        std::vector<AnsiString> cells;
        cells.reserve(grid.ColCount());
        for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(grid.Cell(col, row));
        return cells;
    }
    void ExpectRowsEmptyFrom(int first) const {
        for (int row = first; row < grid.RowCount(); ++row) {
            EXPECT_THAT(Row(row), ElementsAre("", "", "", "", "")) << "row " << row;
        }
    }

    RegionalSettings settings = RegionalSettings::Russian();
    TStringGrid grid;
    TStaticText headline{Ansi("Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г.")};
    TMonthCalendar calendar{settings};
    TNMHTTP http;
    TXMLDocument document;
    RecordingServices services;
    RatesLoadTargets targets{grid, headline, calendar, http, document, services, settings};
};

TEST_F(RatesLoad, FillsTheGridAndHeadlineWithTheDaysRatesExactly) {
    calendar.SetDate(TDateTime{EncodeDate(2012, 9, 1).Value + 0.75});
    ScriptedServer server({Reply::Ok(Document(kTwoRates))});
    EXPECT_TRUE(Run(server));

    ASSERT_THAT(server.Requests(), testing::SizeIs(1));
    EXPECT_THAT(
        server.Requests()[0],
        testing::StartsWith("GET http://www.cbr.ru/scripts/XML_daily.asp?date_req=01.09.2012 "
                            "HTTP/1.0\r\n"));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(Row(0), kHeader);
    EXPECT_THAT(Row(1), ElementsAre("036", "AUD", "1", Ansi("Австралийский доллар"), "30,9073"));
    EXPECT_THAT(Row(2), ElementsAre("392", "JPY", "100", Ansi("Японских иен"), " 40,0128 "));
    EXPECT_EQ(headline.Caption(), Headline("01.09.2012"));
    EXPECT_THAT(services.Cursors(), ElementsAre(crHourGlass, crDefault));
    EXPECT_THAT(services.Boxes(), testing::IsEmpty());
}

TEST_F(RatesLoad, NoRatesLeaveTheHeaderInAnOrdinaryRowAndNameTheDay) {
    RunWithBody(Document(kTwoRates));
    RunWithBody("<ValCurs Date=\"21.06.2003\" name=\"Foreign Currency Market\">\n</ValCurs>");

    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(Row(0), kHeader);
    EXPECT_EQ(headline.Caption(), Headline("21.06.2003"));
    EXPECT_THAT(services.Boxes(), testing::IsEmpty());

    // A later day with rates fixes the header again.
    RunWithBody(Document(kTwoRates));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST_F(RatesLoad, TheSameCountTwiceWritesEveryRowAgain) {
    RunWithBody(Document(kTwoRates));
    auto other = kTwoRates;
    other[0][4] = "31,0000";
    other[1][1] = "XXX";
    RunWithBody(Document(other));

    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(Row(1)[4], "31,0000");
    EXPECT_EQ(Row(2)[1], "XXX");
}

// Failures in the request, the hand-over, the document or the count: the header row over the
// rows of the last run, all empty; the headline still names the last day loaded.
TEST_F(RatesLoad, FailuresBeforeTheRowsKeepTheShapeAndTheHeadline) {
    const std::vector<Reply> failures = {
        Reply().Reset(),                                        // request fails
        Reply::Ok("<html><body>Not found</html>"),              // not a document
        Reply::Ok(""),                                          // empty body
        Reply::Ok(Document(kTwoRates).substr(0, 200)),          // cut short
        Reply().Send("HTTP/1.0 404 Not Found\r\n\r\n<p>gone"),  // error page
    };
    for (std::size_t k = 0; k < failures.size(); ++k) {
        SCOPED_TRACE(k);
        calendar.SetDate(EncodeDate(2003, 6, 21));
        RunWithBody(Document(kTwoRates));
        ASSERT_EQ(grid.RowCount(), 3);

        services = RecordingServices();
        calendar.SetDate(EncodeDate(2003, 6, 22));
        ScriptedServer server({failures[k]});
        EXPECT_FALSE(Run(server));

        // The box shows while the cursor is still busy; the cursor returns after it is closed.
        EXPECT_THAT(services.Events(), ElementsAre(ServiceEvent::CursorSet(crHourGlass),
                                                   ServiceEvent::Message(kMessage),
                                                   ServiceEvent::CursorSet(crDefault)));
        EXPECT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(grid.FixedRows(), 1);
        EXPECT_EQ(Row(0), kHeader);
        ExpectRowsEmptyFrom(1);
        EXPECT_EQ(headline.Caption(), Headline("21.06.2003"));
    }
}

// A captive portal's or a maintenance page, well-formed: its rows are head and body.
const std::string kXhtmlPage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Wi-Fi</title></head>"
    "<body><p>Sign in to go on</p></body></html>";

std::string WithNameInBody(std::string page) {
    return page.insert(page.find("</body>"), "<Name>x</Name>");
}

// Rows that hold none of the five fields are no rates table: the load fails as a document
// that does not parse would. One field in one row makes a table; no rows at all is a day
// without rates.
TEST_F(RatesLoad, RowsHoldingNoFieldFailAndOneFieldMakesATable) {
    struct Case {
        const char* name;
        std::string body;
        int rows;  // -1: the load fails
    };
    const Case cases[] = {
        {"an XHTML page", kXhtmlPage, -1},
        {"rows of other elements", "<ValCurs><Valute><Code>1</Code></Valute><Valute/></ValCurs>",
         -1},
        {"rows of text, a comment and a processing instruction", "<R>text<!--c--><?p x?></R>", -1},
        {"fields in other letter case", "<R><V><numcode>840</numcode><VALUE>1</VALUE></V></R>", -1},
        {"a field in another namespace", "<R xmlns:b=\"urn:b\"><V><b:Value>1</b:Value></V></R>",
         -1},
        {"one row of three holds one field", "<R><V/><V><Value>1,5</Value></V><V/></R>", 3},
        {"an XHTML page whose body holds a field", WithNameInBody(kXhtmlPage), 2},
        {"no rows", "<R/>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calendar.SetDate(EncodeDate(2003, 6, 21));
        RunWithBody(Document(kTwoRates));
        ASSERT_EQ(grid.RowCount(), 3);

        services = RecordingServices();
        calendar.SetDate(EncodeDate(2003, 6, 22));
        EXPECT_EQ(RunWithBody(c.body), c.rows >= 0);

        if (c.rows < 0) {
            EXPECT_THAT(services.Boxes(), ElementsAre(ServiceEvent::Message(kMessage)));
            EXPECT_EQ(grid.RowCount(), 3);
            ExpectRowsEmptyFrom(1);
            EXPECT_EQ(headline.Caption(), Headline("21.06.2003"));
        } else {
            EXPECT_THAT(services.Boxes(), testing::IsEmpty());
            EXPECT_EQ(grid.RowCount(), c.rows + 1);
            EXPECT_EQ(headline.Caption(), Headline("22.06.2003"));
        }
        EXPECT_EQ(Row(0), kHeader);
    }
}

TEST_F(RatesLoad, AFailingFieldLeavesTheCellsFilledUpToIt) {
    std::string doc = Document({kTwoRates[0], kTwoRates[1], kTwoRates[0]});
    // Row node 1's Name holds an element: reading it fails after NumCode, CharCode and Nominal.
    const std::string name = "<Name>" + Ansi("Японских иен") + "</Name>";
    doc.replace(doc.find(name), name.size(), "<Name><b>JPY</b></Name>");
    RunWithBody(doc);

    EXPECT_THAT(services.Boxes(), ElementsAre(ServiceEvent::Message(kMessage)));
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(Row(0), kHeader);
    EXPECT_THAT(Row(1), ElementsAre("036", "AUD", "1", Ansi("Австралийский доллар"), "30,9073"));
    EXPECT_THAT(Row(2), ElementsAre("392", "JPY", "100", "", ""));
    ExpectRowsEmptyFrom(3);
    EXPECT_EQ(headline.Caption(),
              Ansi("Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г."));
}

// A rate field is read as one text and nothing else: any other node in it fails the load, with
// the message, whatever the rest of the document holds.
TEST_F(RatesLoad, AFieldHoldingMoreThanItsTextFailsTheLoad) {
    struct Case {
        const char* name;
        std::string value;  // the content of the first row's Value
        bool loads;
    };
    const Case cases[] = {
        {"text and references of the five entities and of characters", "30,9&amp;&#x41;", true},
        {"a CDATA section", "<![CDATA[30,9073]]>", false},
        {"an empty CDATA section", "<![CDATA[]]>", false},
        {"a comment beside the text", "30,9073<!--c-->", false},
        {"a processing instruction", "<?p 30,9073?>", false},
        {"a child element", "<b>30,9073</b>", false},
        {"a declared entity's reference", "&v;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = Document(kTwoRates);
        const std::string value = "<Value>30,9073</Value>";
        doc.replace(doc.find(value), value.size(), "<Value>" + c.value + "</Value>");
        doc.insert(doc.find("<ValCurs"), "<!DOCTYPE ValCurs [<!ENTITY v \"30,9073\">]>");
        services = RecordingServices();

        EXPECT_EQ(RunWithBody(doc), c.loads);
        if (c.loads) {
            EXPECT_THAT(services.Boxes(), testing::IsEmpty());
            EXPECT_EQ(grid.Cell(4, 1), "30,9&A");
        } else {
            EXPECT_THAT(services.Boxes(), ElementsAre(ServiceEvent::Message(kMessage)));
        }
    }
}

// The window, its clipboard and every kursy-cli format show the grid's text, which is
// windows-1251: a character the code page lacks arrives there as '?'.
TEST_F(RatesLoad, ACharacterOutsideWindows1251IsAQuestionMark) {
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ValCurs><Valute><NumCode>985</NumCode>"
        "<CharCode>PLN</CharCode><Nominal>1</Nominal><Name>Złoty 中 €</Name>"
        "<Value>9,1</Value></Valute></ValCurs>";
    EXPECT_TRUE(RunWithBody(doc));
    EXPECT_EQ(grid.Cell(3, 1), "Z?oty ? \x88");
}

TEST_F(RatesLoad, AMissingFieldReadsEmptyAndTheRunGoesOn) {
    std::string doc = Document(kTwoRates);
    doc.erase(doc.find("<Nominal>1</Nominal>"), std::string("<Nominal>1</Nominal>").size());
    RunWithBody(doc);

    EXPECT_THAT(services.Boxes(), testing::IsEmpty());
    EXPECT_THAT(Row(1), ElementsAre("036", "AUD", "", Ansi("Австралийский доллар"), "30,9073"));
}

TEST_F(RatesLoad, HeaderIsWrittenOnAFailedRunOverAnUntouchedGrid) {
    ScriptedServer server({Reply().Reset()});
    Run(server);

    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(Row(0), kHeader);
    ExpectRowsEmptyFrom(1);
}

// Short date formats of real locales (their d_fmt in UTF-8): the bank always reads the day as
// dd.MM.yyyy, the headline shows it as the user writes it.
struct LocaleCase {
    const char* locale;
    const char* dFmt;      // nullptr: a locale that names no region, which gets the program's own
    const char* headline;  // the date text of 1 September 2012 in the headline
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.locale;
}

class RatesLoadIn : public RatesLoad, public testing::WithParamInterface<LocaleCase> {};

TEST_P(RatesLoadIn, AsksForDayMonthYearAndShowsTheUsersFormat) {
    const LocaleCase& c = GetParam();
    settings = c.dFmt == nullptr ? RegionalSettings::Russian()
                                 : RegionalSettings::FromLocaleFormat(c.dFmt, "UTF-8");
    calendar.SetDate(TDateTime{EncodeDate(2012, 9, 1).Value + 0.75});
    ScriptedServer server({Reply::Ok(Document(kTwoRates))});
    Run(server);

    ASSERT_THAT(server.Requests(), testing::SizeIs(1));
    EXPECT_THAT(server.Requests()[0],
                testing::StartsWith("GET http://www.cbr.ru/scripts/XML_daily.asp?"
                                    "date_req=01.09.2012 HTTP/1.0\r\n"));
    EXPECT_EQ(headline.Caption(), Headline(c.headline));
    EXPECT_THAT(services.Boxes(), testing::IsEmpty());
    EXPECT_EQ(grid.RowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RatesLoadIn,
    testing::Values(LocaleCase{"en_US", "%m/%d/%Y", "09/01/2012"},  // month first
                    LocaleCase{"en_GB", "%d/%m/%y", "01/09/12"},    // two-digit year
                    LocaleCase{"uk_UA", "%d.%m.%y", "01.09.12"},
                    LocaleCase{"th_TH", "%d/%m/%Ey", "01/09/12"},
                    LocaleCase{"fa_IR", "%Oy/%Om/%Od", "12/09/01"},  // year first, two digits
                    LocaleCase{"fr_CA", "%Y-%m-%d", "2012-09-01"},
                    LocaleCase{"hu_HU", "%Y-%m-%d", "2012-09-01"},
                    LocaleCase{"sl_SI", "%d. %m. %Y", "01. 09. 2012"},  // blanks
                    // letters the code page lacks: YYYY-MM-DD instead
                    LocaleCase{"ja_JP", "%Y\u5E74%m\u6708%d\u65E5", "2012-09-01"},
                    LocaleCase{"ar_EG", "%d %b, %Y", "01 , 2012"},  // the month name dropped
                    LocaleCase{"C", nullptr, "01.09.2012"},
                    LocaleCase{"ru_RU", "%d.%m.%Y", "01.09.2012"}),
    [](const testing::TestParamInfo<LocaleCase>& row) { return std::string(row.param.locale); });

// Only the final answer's status counts. An error status ends in the message even when its body is
// a good rates document: a server or proxy may well answer errors in XML.
struct StatusCase {
    const char* name;
    std::vector<std::string> replies;  // one per connection, in order
    bool loads;
};

std::string Answer(const std::string& statusLine, const std::string& more = {}) {
    return statusLine + "\r\n" + more + "\r\n" + Document(kTwoRates);
}

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class RatesLoadStatus : public RatesLoad, public testing::WithParamInterface<StatusCase> {};

TEST_P(RatesLoadStatus, AnErrorStatusFailsTheLoad) {
    const StatusCase& c = GetParam();
    std::vector<Reply> replies;
    replies.reserve(c.replies.size());
    for (const std::string& bytes : c.replies) replies.push_back(Reply().Send(bytes));
    ScriptedServer server(replies);
    EXPECT_EQ(Run(server), c.loads);

    EXPECT_EQ(server.Connections(), c.replies.size());
    if (c.loads) {
        EXPECT_THAT(services.Boxes(), testing::IsEmpty());
        EXPECT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(headline.Caption(), Headline("21.06.2003"));
    } else {
        EXPECT_THAT(services.Boxes(), ElementsAre(ServiceEvent::Message(kMessage)));
        EXPECT_EQ(grid.RowCount(), 5);
        EXPECT_EQ(Row(0), kHeader);
        ExpectRowsEmptyFrom(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RatesLoadStatus,
    testing::Values(
        StatusCase{"Ok200", {Answer("HTTP/1.0 200 OK")}, true},
        StatusCase{"Repeat299ThenOk", {Answer("HTTP/1.0 299 X"), Answer("HTTP/1.0 200 OK")}, true},
        StatusCase{"Repeat399ThenOk", {Answer("HTTP/1.0 399 X"), Answer("HTTP/1.0 200 OK")}, true},
        StatusCase{"NoStatusIs0", {Answer("HTTP/1.0 OK")}, true},
        StatusCase{"BadRequest400", {Answer("HTTP/1.0 400 Bad Request")}, false},
        StatusCase{"Forbidden403", {Answer("HTTP/1.0 403 Forbidden")}, false},
        StatusCase{"NotFound404", {Answer("HTTP/1.0 404 Not Found")}, false},
        StatusCase{"ServerError500", {Answer("HTTP/1.0 500 Internal Server Error")}, false},
        StatusCase{"Unavailable503", {Answer("HTTP/1.0 503 Service Unavailable")}, false},
        StatusCase{
            "RedirectTo404",
            {Answer("HTTP/1.0 302 Found", "Location: /gone\r\n"), Answer("HTTP/1.0 404 Not Found")},
            false}),
    [](const testing::TestParamInfo<StatusCase>& row) { return std::string(row.param.name); });

// A second load started from inside the first one's wait, as a double-click would.
TEST_F(RatesLoad, ASecondLoadDuringTheWaitFailsAloneAndTheFirstCompletes) {
    // The first reply is late, so the first load is still waiting when the hook runs.
    ScriptedServer server({Reply()
                               .Pause(std::chrono::milliseconds(200))
                               .Send("HTTP/1.0 200 OK\r\n\r\n" + Document(kTwoRates))});
    int nested = 0;
    http.OnWait = [&] {
        if (nested++ > 0) return;
        calendar.SetDate(EncodeDate(2003, 6, 22));
        EXPECT_FALSE(LoadRates(targets));
        // The second load has ended; the first still runs, under the busy cursor.
        EXPECT_EQ(services.Cursor(), crHourGlass);
    };
    calendar.SetDate(EncodeDate(2003, 6, 21));
    EXPECT_TRUE(Run(server));

    EXPECT_THAT(services.Boxes(), ElementsAre(ServiceEvent::Message(kMessage)));
    EXPECT_EQ(server.Connections(), 1u);
    EXPECT_THAT(services.Cursors(), ElementsAre(crHourGlass, crHourGlass, crDefault, crDefault));
    EXPECT_EQ(services.Cursor(), crDefault);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_THAT(Row(1), ElementsAre("036", "AUD", "1", Ansi("Австралийский доллар"), "30,9073"));
    EXPECT_EQ(headline.Caption(), Headline("21.06.2003"));
}

// The second load's box may stay open longer than the client's silence limit: the first load's
// answer came meanwhile, and the first load still shows its own day.
TEST_F(RatesLoad, TheSecondLoadsBoxLeftOpenDoesNotFailTheFirst) {
    ScriptedServer server({Reply()
                               .Pause(std::chrono::milliseconds(100))
                               .Send("HTTP/1.0 200 OK\r\n\r\n" + Document(kTwoRates))});
    http.Limits.slice = std::chrono::milliseconds(5);
    http.Limits.silence = std::chrono::milliseconds(300);
    int nested = 0;
    http.OnWait = [&] {
        if (nested++ == 0) LoadRates(targets);
    };
    services.OnBox = [](const ServiceEvent&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    };
    Run(server);

    EXPECT_THAT(services.Boxes(), ElementsAre(ServiceEvent::Message(kMessage)));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_THAT(Row(1), ElementsAre("036", "AUD", "1", Ansi("Австралийский доллар"), "30,9073"));
    EXPECT_EQ(headline.Caption(), Headline("21.06.2003"));
}

// A load its program ends (the window closing) shows no message and reports no success.
TEST_F(RatesLoad, ALoadEndedByTheProgramSaysNothing) {
    ScriptedServer server({Reply().Hold()});
    http.OnWait = [&] { http.Abort(); };
    EXPECT_FALSE(Run(server));
    EXPECT_TRUE(services.Boxes().empty());
    EXPECT_THAT(services.Cursors(), ElementsAre(crHourGlass, crDefault));
    EXPECT_TRUE(server.WaitUntilDone());
}

}  // namespace
}  // namespace kursy
