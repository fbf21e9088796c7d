// A table given back with its rates, against a loopback server playing the bank: every row kept,
// a reason for each row not converted, the formats, the count for the exit status.
#include "cli/conversion_printout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli/text_formats.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"
#include "tests/support/series_document_builder.h"
#include "tests/unit/cli/string_sink.h"

namespace kursy {
namespace {

using test::Reply;
using test::ScriptedServer;
using test::SeriesDocument;

// A minimal HTTP/1.0 200 reply with no Content-Length, so the client reads the body until the
// server closes the connection.
std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\n\r\n" + body;
}

// Short English notes stand in for the real ones, so the expected output shows which reason each
// row got; %1 takes the row's value, as in "unknown XYZ".
ConversionNotes EnglishNotes() {
    ConversionNotes notes;
    notes.dateUnread = "date?";
    notes.noCode = "code?";
    notes.unknownCode = "unknown %1";
    notes.outsideRange = "outside";
    notes.noRecord = "no record of %1";
    notes.notQuoted = "not quoted %1";
    // Reasons for an amount that can't be used; the expected output shows "abc" getting the second
    // one, NaN.
    notes.amount = {"empty", "NaN", "sign", "groups", "digits", "too large", "no rate"};
    notes.tooLarge = "too large";
    notes.oldRubles = "old rubles";
    return notes;
}

// A semicolon table with CRLF line ends and one row per path: a Monday taking Saturday's record, a
// nominal of 100, a date before 1998, rubles themselves, an impossible day, an unknown code, an
// unreadable amount, a date before the rates begin, no code, an empty row and an amount too large.
// The quoted memo holds a semicolon to test field quoting.
const std::string kTable =
    "date;currency;amount;memo\r\n"
    "2018-09-03;usd;100;Monday: Saturday's record\r\n"
    "04.09.2018;JPY;1 000;nominal 100\r\n"
    "1997-12-15;R01235;1,5;\"before 1998; old rubles\"\r\n"
    "2018-09-03;RUB;777,77;at 1\r\n"
    "31.02.2018;USD;1;no such day\r\n"
    "2018-09-03;XYZ;1;unknown\r\n"
    "2018-09-03;USD;abc;not a number\r\n"
    "1990-01-01;USD;1;too early\r\n"
    "2018-09-03;;1;no code\r\n"
    ";;;\r\n"
    "2018-09-03;USD;999999999999999999;too large\r\n";

class Conversion : public testing::Test {
  protected:
    // The server gives replies[i] to the i-th connection, so these tests also require the rates to
    // be fetched in this order: the two daily files, then the R01235 series, then R01820.
    Conversion()
        : server_({
              Reply().Send(Ok(test::Fixture("valfull_d0.xml"))),
              Reply().Send(Ok(test::Fixture("valfull_d1.xml"))),
              Reply().Send(Ok(SeriesDocument("R01235", "x", "x",
                                             {{"12.12.1997", "1", "5900,0000"},
                                              {"01.09.2018", "1", "68,0447"},
                                              {"04.09.2018", "1", "67,7443"}}))),
              Reply().Send(Ok(SeriesDocument(
                  "R01820", "x", "x",
                  {{"01.09.2018", "100", "61,4704"}, {"04.09.2018", "100", "61,0172"}}))),
          }),
          table_(ReadPaymentsTable(kTable)) {
        // The loopback server is set as the HTTP client's proxy, so the scripted replies answer
        // the requests.
        http_.Proxy = "127.0.0.1";
        http_.ProxyPort = server_.Port();
        const PaymentColumns columns = ResolvePaymentColumns(table_, {}, terminal_);
        PaymentCells cells = ReadPaymentCells(table_, columns, settings_);
        // Rates are built from the days the cells need, so the cells must be read first; the date
        // argument is fixed rather than taken from the clock.
        rates_.emplace(http_, document_, cells.Days(), EncodeDate(2026, 12, 13));
        // cells is moved in only after rates_ has taken its days, and printout_ takes *rates_, so
        // it is built last.
        printout_.emplace(table_, std::move(cells), *rates_, settings_, EnglishNotes());
    }

    // Runs one writer over the printout into a string sink and returns the text it wrote.
    std::string Written(void (*write)(const Printout&, TextSink&)) const {
        test::StringSink out;
        write(*printout_, out);
        return out.Text();
    }

    ScriptedServer server_;
    TNMHTTP http_;
    TXMLDocument document_;
    const TerminalText terminal_;
    const RegionalSettings settings_ = RegionalSettings::Russian();
    PaymentsTable table_;
    // Both optionals are filled in the constructor body, after http_ is pointed at the server,
    // which members initialised in the list can't wait for.
    std::optional<PaymentRates> rates_;
    std::optional<ConversionPrintout> printout_;
};

// Worked products: 100 × 68,0447 = 6804,47; 1000 × 61,0172 / 100 = 610,17; 1,5 × 5900 = 8850,00
// with an old-rubles note. Of 11 rows the empty one is no payment, leaving 10; six rows carry a
// reason; the four requests match the four scripted replies.
TEST_F(Conversion, EveryRowComesBackWithItsRateOrItsReason) {
    EXPECT_EQ(Written(&WriteCsv),
              "date;currency;amount;memo;Курс на;Единиц;Курс;Сумма, руб.;Примечание\r\n"
              "2018-09-03;usd;100;Monday: Saturday's record;01.09.2018;1;68,0447;6804,47;\r\n"
              "04.09.2018;JPY;1 000;nominal 100;04.09.2018;100;61,0172;610,17;\r\n"
              "1997-12-15;R01235;1,5;\"before 1998; old rubles\";12.12.1997;1;5900,0000;8850,00;"
              "old rubles\r\n"
              "2018-09-03;RUB;777,77;at 1;03.09.2018;1;1,0000;777,77;\r\n"
              "31.02.2018;USD;1;no such day;;;;;date?\r\n"
              "2018-09-03;XYZ;1;unknown;;;;;unknown XYZ\r\n"
              "2018-09-03;USD;abc;not a number;;;;;NaN\r\n"
              "1990-01-01;USD;1;too early;;;;;outside\r\n"
              "2018-09-03;;1;no code;;;;;code?\r\n"
              ";;;;;;;;\r\n"
              "2018-09-03;USD;999999999999999999;too large;;;;;too large\r\n");
    EXPECT_EQ(printout_->Payments(), 10U);
    EXPECT_EQ(printout_->NotConverted(), 6U);
    EXPECT_EQ(rates_->Requests(), 4U);
}

// Tab-separated, the memo that holds a semicolon comes back without quotes.
TEST_F(Conversion, TsvHasNoHeadlineAndEscapesAsTheOtherOutputs) {
    const std::string tsv = Written(&WriteTsv);
    EXPECT_TRUE(
        tsv.starts_with("date\tcurrency\tamount\tmemo\tКурс на\tЕдиниц\tКурс\t"
                        "Сумма, руб.\tПримечание\n"));
    EXPECT_NE(tsv.find("1997-12-15\tR01235\t1,5\tbefore 1998; old rubles\t12.12.1997\t"),
              std::string::npos);
}

TEST_F(Conversion, JsonGivesTheExactProductBesideTheKopecks) {
    const nlohmann::json json =
        nlohmann::json::parse(Written([](const Printout& p, TextSink& out) { p.Json(out); }));
    const nlohmann::json& rows = json.at("rows");
    ASSERT_EQ(rows.size(), 11U);
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"({
        "line": 3, "cells": ["04.09.2018", "JPY", "1 000", "nominal 100"], "date": "2018-09-04",
        "currency": "JPY", "amount": "1000", "rate_date": "2018-09-04", "Nominal": "100",
        "Value": "61,0172", "rub": "610,17", "rub_exact": "610,172", "note": null})"));
    EXPECT_EQ(rows[3].at("rub_exact"), "777,77");
    EXPECT_EQ(rows[6], nlohmann::json::parse(R"({
        "line": 8, "cells": ["2018-09-03", "USD", "abc", "not a number"], "date": "2018-09-03",
        "currency": "USD", "amount": null, "rate_date": null, "Nominal": null, "Value": null,
        "rub": null, "rub_exact": null, "note": "NaN"})"));
    // The empty row still comes back, with four empty cells and a null note, since it is not
    // counted as a payment.
    EXPECT_EQ(rows[9].at("cells"), nlohmann::json::parse(R"(["", "", "", ""])"));
    EXPECT_EQ(rows[9].at("note"), nullptr);
}

}  // namespace
}  // namespace kursy
