/*
 * Checks ReadSeries, which turns a loaded dynamic-series document into a Series for one currency
 * ID and day range, or throws ESeriesInvalid. Read loads a body with LoadRatesDocument and then
 * calls ReadSeries. Small bodies are assembled from kHead, Record and kTail, with helpers that
 * vary one field of a single record. Each BrokenRule row breaks exactly one check and requires a
 * message fragment. Each UnitCase row, built by SeriesDocument, fixes the unit rate of every
 * record. Separate tests read fixtures for a normal answer, an empty range, a falsified VunitRate
 * and range ends given with a time of day.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "rates/daily_rates_document.h"
#include "rates/series_document.h"
#include "tests/support/fixtures.h"
#include "tests/support/series_document_builder.h"

namespace kursy {
namespace {

using test::Fixture;
using test::SeriesDocument;
using test::SeriesRow;

// Read's default range equals the DateRange attributes in kHead and the range of the main fixture.
const TDateTime kFrom = EncodeDate(2018, 9, 1);
const TDateTime kTo = EncodeDate(2018, 9, 4);

// The defaults match kHead, so most cases pass only a body; the document lives only for this call.
Series Read(const std::string& body, const char* id = "R01235", TDateTime from = kFrom,
            TDateTime to = kTo) {
    TXMLDocument doc;
    LoadRatesDocument(doc, body);
    return ReadSeries(doc, id, from, to);
}

// The head declares the same ID and range that Read asks for, so only what follows it can break
// the read.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\" "
    "DateRange1=\"01.09.2018\" DateRange2=\"04.09.2018\">";
const std::string kTail = "</ValCurs>";

// A record of R01235 as the bank writes it, with the given Date and fields.
std::string Record(const std::string& date, const std::string& fields =
                                                "<Nominal>1</Nominal>"
                                                "<Value>68,0447</Value>") {
    return "<Record Date=\"" + date + "\" Id=\"R01235\">" + fields + "</Record>";
}

// Valued, Nominal and Dated each change one part of a single record dated on the first day of the
// range; that record is otherwise valid, so only the changed part can fail.
std::string Valued(const std::string& value) {
    return kHead + Record("01.09.2018", "<Nominal>1</Nominal><Value>" + value + "</Value>") + kTail;
}

std::string Nominal(const std::string& nominal) {
    return kHead +
           Record("01.09.2018", "<Nominal>" + nominal + "</Nominal><Value>68,0447</Value>") + kTail;
}

std::string Dated(const std::string& date) {
    return kHead + Record(date) + kTail;
}

// Every rule a series is checked against, each broken by one small body; the message names it.
struct BrokenRule {
    const char* rule;
    std::string body;
    const char* message;  // a part of it
};

void PrintTo(const BrokenRule& c, std::ostream* os) {
    *os << c.rule;
}

// Record and node numbers in the messages count from 1, and text between records counts as a node.
// A missing ID reads as '', and IDs match case-sensitively. A Date must be exactly two-digit day,
// two-digit month and four-digit year with dots, and must be a real day. Dates must strictly
// increase. A Nominal is digits only, positive, and must fit its type. A Value needs digits on
// both sides of one comma, must be positive, and must fit a double.
const BrokenRule kBrokenRules[] = {
    {"RootIsOfAnotherCurrency", "<ValCurs ID=\"R01239\">" + Record("01.09.2018") + kTail,
     "The series is of 'R01239'"},
    {"RootHasNoId", "<ValCurs>" + Record("01.09.2018") + kTail, "The series is of ''"},
    {"RootIdDiffersInCase", "<ValCurs ID=\"r01235\"></ValCurs>", "The series is of 'r01235'"},
    {"AWebPage", "<html><body><p>Please wait</p></body></html>", "The series is of ''"},
    {"ErrorInParameters", "<ValCurs>Error in parameters</ValCurs>", "The series is of ''"},
    {"ChildIsNoRecord",
     kHead + "<Valute ID=\"R01235\"><Nominal>1</Nominal><Value>1,0</Value></Valute>" + kTail,
     "Node 1 of the series is no Record"},
    {"TextBesideRecords", kHead + Record("01.09.2018") + "junk" + kTail,
     "Node 2 of the series is no Record"},
    {"RecordIsOfAnotherCurrency",
     kHead + Record("01.09.2018") +
         "<Record Date=\"04.09.2018\" Id=\"R01239\"><Nominal>1</Nominal><Value>1,0</Value>"
         "</Record>" +
         kTail,
     "Record 2 is of 'R01239'"},
    {"RecordHasNoId",
     kHead + "<Record Date=\"01.09.2018\"><Nominal>1</Nominal><Value>1,0</Value></Record>" + kTail,
     "Record 1 is of ''"},
    {"RecordHasNoDate",
     kHead + "<Record Id=\"R01235\"><Nominal>1</Nominal><Value>1,0</Value></Record>" + kTail,
     "the Date '' is no day"},
    {"DateIsNoDay", Dated("31.09.2018"), "the Date '31.09.2018' is no day"},
    {"DateIsNoLeapDay", Dated("29.02.2019"), "the Date '29.02.2019' is no day"},
    {"DateWithOneDigitDay", Dated("1.09.2018"), "the Date '1.09.2018' is no day"},
    {"DateWithTwoDigitYear", Dated("01.09.18"), "the Date '01.09.18' is no day"},
    {"DateInIsoForm", Dated("2018-09-01"), "the Date '2018-09-01' is no day"},
    {"DateWithSlashes", Dated("01/09/2018"), "the Date '01/09/2018' is no day"},
    {"DateWithABlank", Dated(" 01.09.2018"), "the Date ' 01.09.2018' is no day"},
    {"DateWithASign", Dated("+1.09.2018"), "the Date '+1.09.2018' is no day"},
    {"DateBeforeTheRange", Dated("31.08.2018"), "31.08.2018 lies outside the range"},
    {"DateAfterTheRange", Dated("05.09.2018"), "05.09.2018 lies outside the range"},
    {"DateRepeats", kHead + Record("01.09.2018") + Record("01.09.2018") + kTail,
     "Record 2: 01.09.2018 does not follow"},
    {"DatesGoBack", kHead + Record("04.09.2018") + Record("01.09.2018") + kTail,
     "Record 2: 01.09.2018 does not follow"},
    {"NominalIsZero", Nominal("0"), "the Nominal '0' is no positive whole number"},
    {"NominalIsNegative", Nominal("-1"), "the Nominal '-1' is no positive whole number"},
    {"NominalHasAFraction", Nominal("1,5"), "the Nominal '1,5' is no positive whole number"},
    {"NominalIsPadded", Nominal(" 1"), "the Nominal ' 1' is no positive whole number"},
    {"NominalIsEmpty", Nominal(""), "the Nominal '' is no positive whole number"},
    {"NominalPastWhatFits", Nominal("99999999999999999999"),
     "the Nominal '99999999999999999999' is no positive whole number"},
    {"NominalIsMissing", kHead + Record("01.09.2018", "<Value>68,0447</Value>") + kTail,
     "Record 1 has no Nominal"},
    {"ValueIsMissing", kHead + Record("01.09.2018", "<Nominal>1</Nominal>") + kTail,
     "Record 1 has no Value"},
    {"ValueWithAPoint", Valued("68.0447"), "the Value '68.0447' is no positive decimal"},
    {"ValueWithoutAComma", Valued("68"), "the Value '68' is no positive decimal"},
    {"ValueIsZero", Valued("0,0000"), "the Value '0,0000' is no positive decimal"},
    {"ValueIsNegative", Valued("-68,0447"), "the Value '-68,0447' is no positive decimal"},
    {"ValueWithTwoCommas", Valued("68,04,47"), "the Value '68,04,47' is no positive decimal"},
    {"ValueWithNothingAfterTheComma", Valued("68,"), "the Value '68,' is no positive decimal"},
    {"ValueWithNothingBeforeTheComma", Valued(",5"), "the Value ',5' is no positive decimal"},
    {"ValueWithAnExponent", Valued("6,8E+01"), "the Value '6,8E+01' is no positive decimal"},
    {"ValueIsPadded", Valued("68,0447 "), "the Value '68,0447 ' is no positive decimal"},
    {"ValuePastADouble", Valued(std::string(400, '9') + ",0"), "is no positive decimal"},
    {"ValueHoldsMarkup", Valued("68<b/>,0447"), "Record 1: its Value holds more than text"},
};

class SeriesChecks : public testing::TestWithParam<BrokenRule> {};

// Read must throw ESeriesInvalid: a normal return reaches FAIL, and any other exception escapes
// and fails the test.
TEST_P(SeriesChecks, FailTheWholeSeries) {
    const BrokenRule& c = GetParam();
    try {
        Read(c.body);
        FAIL() << "read";
    } catch (const ESeriesInvalid& e) {
        // Only a fragment has to match, so wording around it can change; the full message is
        // printed on a mismatch.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SeriesChecks, testing::ValuesIn(kBrokenRules),
                         [](const testing::TestParamInfo<BrokenRule>& row) {
                             return std::string(row.param.rule);
                         });

// The Series keeps both the text of each field as written and its parsed number; UnitRate is Value
// / Nominal, here 68.0447 / 1.
TEST(Series, ReadsTheBanksAnswer) {
    const Series series = Read(Fixture("dynamic_R01235_2018-09-01_2018-09-04.xml"));
    EXPECT_EQ(series.Id, "R01235");
    EXPECT_EQ(series.From, kFrom);
    EXPECT_EQ(series.To, kTo);
    // ASSERT keeps Records[1] below within bounds.
    ASSERT_EQ(series.Records.size(), 2u);
    const SeriesRecord& first = series.Records[0];
    EXPECT_EQ(first.Day, kFrom);
    EXPECT_EQ(first.NominalText, "1");
    EXPECT_EQ(first.ValueText, "68,0447");
    EXPECT_EQ(first.Nominal, 1);
    // Exact double equality: parsing "68,0447" must give the same double as the literal 68.0447.
    EXPECT_EQ(first.Value, 68.0447);
    EXPECT_EQ(first.UnitRate, 68.0447);
    EXPECT_EQ(series.Records[1].Day, kTo);
    EXPECT_EQ(series.Records[1].ValueText, "67,7443");
}

// A range the bank has no rates for yields no records rather than an error.
TEST(Series, ARangeWithoutRatesIsEmpty) {
    const Series series = Read(Fixture("dynamic_R01235_2018-09-02_2018-09-03_empty.xml"), "R01235",
                               EncodeDate(2018, 9, 2), EncodeDate(2018, 9, 3));
    EXPECT_TRUE(series.Records.empty());
}

// The bank's own VunitRate is its rounding of the same quotient, and a wrong one changes nothing.
TEST(Series, VunitRateIsNeverRead) {
    const std::string body = Fixture("dynamic_R01235_2026-03-01_2026-03-05_vunitrate.xml");
    const TDateTime from = EncodeDate(2026, 3, 1);
    const TDateTime to = EncodeDate(2026, 3, 5);
    // Every VunitRate that begins with 77, is rewritten as a negative number in a copy of the
    // body.
    std::string lying = body;
    for (std::size_t at = lying.find("<VunitRate>77,"); at != std::string::npos;
         at = lying.find("<VunitRate>77,", at + 1)) {
        // 14 is the length of "<VunitRate>77,", and the replacement has the same length, so the
        // rest of the document stays in place.
        lying.replace(at, 14, "<VunitRate>-5,");
    }
    // Guards against a fixture without such a VunitRate, in which case both reads would get the
    // same text and prove nothing.
    ASSERT_NE(lying, body);
    const Series series = Read(body, "R01235", from, to);
    ASSERT_EQ(series.Records.size(), 3u);
    // Both reads give 77.8009, so the unit rate comes from Nominal and Value alone.
    EXPECT_EQ(series.Records[2].UnitRate, 77.8009);
    const Series same = Read(lying, "R01235", from, to);
    ASSERT_EQ(same.Records.size(), 3u);
    EXPECT_EQ(same.Records[2].UnitRate, 77.8009);
}

// The range counts whole days, whatever time of day it was given with.
TEST(Series, TheRangesEndsAreWholeDays) {
    // If the ends kept their fraction, the first record's day at midnight would lie before kFrom +
    // 0.9 and fail the range check.
    const Series series = Read(Fixture("dynamic_R01235_2018-09-01_2018-09-04.xml"), "R01235",
                               TDateTime{kFrom.Value + 0.9}, TDateTime{kTo.Value + 0.1});
    EXPECT_EQ(series.Records.size(), 2u);
}

// Unit rates in today's rubles: value / nominal, and / 1000 before 1 January 1998.
struct UnitCase {
    const char* name;
    std::vector<SeriesRow> rows;
    // One expected unit rate for each row, in the same order.
    std::vector<double> unitRates;
};

void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

// For example, 61,4704 / 100 = 0.614704. Before the redenomination a value is also divided by
// 1000: 5960 / 1 / 1000 = 5.96 and 1234,5 / 1000 / 1000 = 0.0012345. 10.0 / 3 matches exactly only
// if the quotient is not rounded. With leading zeros, 0061,4704 / 010 = 6.14704.
const UnitCase kUnitCases[] = {
    {"NominalOfAHundred", {{"01.09.2018", "100", "61,4704"}}, {0.614704}},
    {"NominalChangesFromOneToTen",
     {{"29.12.2000", "1", "5,1234"}, {"30.12.2000", "10", "51,2340"}},
     {5.1234, 5.1234}},
    {"NominalChangesFromAHundredToOne",
     {{"01.09.2018", "100", "61,4704"}, {"04.09.2018", "1", "0,6102"}},
     {0.614704, 0.6102}},
    {"AcrossFirstOfJanuary1998",
     {{"30.12.1997", "1", "5960,0000"},
      {"31.12.1997", "1", "5960,0000"},
      {"01.01.1998", "1", "5,9600"}},
     {5.96, 5.96, 5.96}},
    {"OldRublesWithANominal", {{"15.03.1995", "1000", "1234,5000"}}, {0.0012345}},
    {"FirstDayOfTheSeries", {{"01.07.1992", "1", "125,2600"}}, {0.12526}},
    {"NominalNoPowerOfTen", {{"01.09.2018", "3", "10,0000"}}, {10.0 / 3}},
    {"LeadingZeros", {{"01.09.2018", "010", "0061,4704"}}, {6.14704}},
};

class UnitRates : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitRates, AreInTodaysRublesForOneUnit) {
    const UnitCase& c = GetParam();
    // The empty strings leave the document's range attributes blank, and the range passed here
    // covers every row's date.
    const Series series = Read(SeriesDocument("R01235", "", "", c.rows), "R01235",
                               EncodeDate(1992, 7, 1), EncodeDate(2026, 12, 31));
    ASSERT_EQ(series.Records.size(), c.unitRates.size());
    for (std::size_t i = 0; i < c.unitRates.size(); ++i) {
        // The text fields must keep the row's characters, so leading zeros survive in NominalText
        // and ValueText.
        EXPECT_EQ(series.Records[i].UnitRate, c.unitRates[i]) << c.rows[i].date;
        EXPECT_EQ(series.Records[i].NominalText, c.rows[i].nominal);
        EXPECT_EQ(series.Records[i].ValueText, c.rows[i].value);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, UnitRates, testing::ValuesIn(kUnitCases),
                         [](const testing::TestParamInfo<UnitCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace kursy
