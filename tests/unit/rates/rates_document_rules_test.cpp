/*
 * Tests how LoadRatesDocument, RateCount, RateField and RatesListDate read the bank's rate lists
 * held in a TXMLDocument. Each case loads a good document first and then its own text, so a failed
 * load is seen to drop the earlier document and leave nothing active. Once a document is loaded,
 * rows are the root's child nodes with blank text dropped. RateField looks in a row for a child
 * whose name matches in letter case and whose namespace is the row's. It returns the child's text
 * as written, or an empty string when there is none. All reads run twice, so that lookups are
 * shown to change no count or result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rates/daily_rates_document.h"
#include "tests/support/stream_of.h"

namespace kursy {
namespace {

// EXMLDocError message for a field whose content is anything but one text node: CDATA, text with a
// comment, a child element, an entity reference, or only a comment or PI.
constexpr const char* kNotSingleText = "Element does not contain a single text node";
constexpr const char* kRefused = "";  // the row node cannot hold elements; any message

// text: the expected 8-bit text; error: RateField fails with EXMLDocError with this message.
struct Read {
    int row;
    const char* field;
    const char* text;
    // nullptr: the read must succeed and return text.
    const char* error = nullptr;
};

struct DocCase {
    const char* name;
    const char* xml;
    int count;  // -1: the load fails
    std::vector<Read> reads;
};

void PrintTo(const DocCase& c, std::ostream* os) {
    *os << c.name;
}

// Loaded before every case, so a failing load has something to discard.
constexpr const char* kGoodDocument =
    "<ValCurs><Valute><NumCode>840</NumCode><Value>30,9</Value></Valute></ValCurs>";

// Worked counts: in CommentPiTextAndCDataInRootAreRowsThatFail the comment, element, PI, loose
// text and CDATA make 5 rows, and only the element reads. In EachCDataSectionIsARowOfItsOwn the
// blank between sections is dropped, so three sections give 3 rows. The first of duplicate fields
// wins. A PI named like the field gives its value. An undeclared prefix or bytes invalid in the
// encoding make the load fail.
const std::vector<DocCase> kCases = {
    {"IndentationIsNotCounted",
     "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n"
     "<ValCurs Date=\"01.09.2012\" name=\"Foreign Currency Market\">\r\n"
     "<Valute ID=\"R01010\">\r\n\t<NumCode>036</NumCode>\r\n\t<CharCode>AUD</CharCode>\r\n"
     "\t<Nominal>1</Nominal>\r\n\t<Name>AUD "
     "name</Name>\r\n\t<Value>33,5797</Value>\r\n</Valute>\r\n"
     "<Valute ID=\"R01020A\">\r\n\t<NumCode>944</NumCode>\r\n\t<CharCode>AZN</CharCode>\r\n"
     "\t<Nominal>1</Nominal>\r\n\t<Name>AZN "
     "name</Name>\r\n\t<Value>41,5235</Value>\r\n</Valute>\r\n"
     "</ValCurs>\r\n",
     2,
     {{0, "NumCode", "036"},
      {0, "Name", "AUD name"},
      {1, "CharCode", "AZN"},
      {1, "Nominal", "1"},
      {1, "Value", "41,5235"}}},
    {"EmptyRoot", "<ValCurs Date=\"01.01.2013\"/>", 0, {}},
    {"WhiteSpaceOnlyRoot", "<ValCurs>\r\n\t  \n\t</ValCurs>", 0, {}},
    {"BlanksBesideCommentsAndUnderXmlSpacePreserveAreDropped",
     "<R xml:space=\"preserve\">  <V>\n <Name> </Name> <!--c--> </V>  </R>",
     1,
     {{0, "Name", ""}}},
    {"MissingNominalReadsEmptyAndTheRestReads",
     "<ValCurs><Valute><NumCode>978</NumCode><CharCode>EUR</CharCode><Name>Euro</Name>"
     "<Value>39,5</Value></Valute></ValCurs>",
     1,
     {{0, "Nominal", ""},
      {0, "NumCode", "978"},
      {0, "CharCode", "EUR"},
      {0, "Name", "Euro"},
      {0, "Value", "39,5"},
      {0, "Nominal", ""}}},
    {"LetterCaseOfNamesMatters",
     "<R><V><name>small</name><Name>right</Name><VALUE>1</VALUE></V></R>",
     1,
     {{0, "Name", "right"}, {0, "Value", ""}}},
    {"FirstOfTwoValuesWins",
     "<R><V><Value>1,5</Value><Value>2,5</Value></V></R>",
     1,
     {{0, "Value", "1,5"}}},
    {"AnyOrderOtherElementsAndAttributesIgnored",
     "<R><V ID=\"R01235\"><Value unit=\"rub\">30,9</Value><VunitRate>3,09</VunitRate>"
     "<Name lang=\"ru\">USD</Name><Nominal>10</Nominal><CharCode>USD</CharCode>"
     "<NumCode>840</NumCode></V></R>",
     1,
     {{0, "NumCode", "840"},
      {0, "CharCode", "USD"},
      {0, "Nominal", "10"},
      {0, "Name", "USD"},
      {0, "Value", "30,9"}}},
    {"RootAndRowNamesAndAttributesDoNotMatter",
     "<Other a=\"1\"><Row x=\"y\"><Name>first</Name></Row><Valute><Name>second</Name></Valute>"
     "</Other>",
     2,
     {{0, "Name", "first"}, {1, "Name", "second"}}},
    {"TextPassesAsWritten",
     "<R><V><NumCode>008</NumCode><Value>1 234,50</Value><Name>A &amp; B &#x43;&lt;</Name></V>"
     "</R>",
     1,
     {{0, "NumCode", "008"}, {0, "Value", "1 234,50"}, {0, "Name", "A & B C<"}}},
    {"EmptyAndBlankFieldsReadEmpty",
     "<R><V><Name/><Value>  \r\n\t </Value><Nominal></Nominal></V></R>",
     1,
     {{0, "Name", ""}, {0, "Value", ""}, {0, "Nominal", ""}}},
    {"FieldNotASingleTextNodeFails",
     "<R><V><Name><![CDATA[cdata]]></Name></V>"
     "<V><Name>text<!--comment--></Name></V>"
     "<V><Name><b>child</b></Name></V>"
     "<V><Name><!--only a comment--></Name></V>"
     "<V><Name><?pi only?></Name><Value>7</Value></V></R>",
     5,
     {{0, "Name", nullptr, kNotSingleText},
      {1, "Name", nullptr, kNotSingleText},
      {2, "Name", nullptr, kNotSingleText},
      {3, "Name", nullptr, kNotSingleText},
      {4, "Name", nullptr, kNotSingleText},
      {4, "Value", "7"}}},
    {"CommentPiTextAndCDataInRootAreRowsThatFail",
     "<R><!--c--><V><Name>n</Name></V><?pi data?>loose text<![CDATA[x]]></R>",
     5,
     {{0, "Name", nullptr, kRefused},
      {1, "Name", "n"},
      {2, "Name", nullptr, kRefused},
      {3, "Name", nullptr, kRefused},
      {4, "Name", nullptr, kRefused}}},
    {"EmptyCommentCDataAndPiAreRowsThatFail",
     "<R><!----><![CDATA[]]><?pi?></R>",
     3,
     {{0, "Name", nullptr, kRefused},
      {1, "Name", nullptr, kRefused},
      {2, "Name", nullptr, kRefused}}},
    {"EachCDataSectionIsARowOfItsOwn",
     "<R><![CDATA[a]]><![CDATA[b]]> <![CDATA[c]]></R>",
     3,
     {{0, "Name", nullptr, kRefused}, {2, "Name", nullptr, kRefused}}},
    {"BanksErrorAnswerIsOneRowThatFails",
     "<ValCurs>Error in parameters</ValCurs>",
     1,
     {{0, "NumCode", nullptr, kRefused}}},
    {"ProcessingInstructionMatchedByNameGivesItsValue",
     "<R><V><?Name pi value?><Name>element</Name></V></R>",
     1,
     {{0, "Name", "pi value"}}},
    {"AnotherShapeAltogetherReadsEmpty",
     "<html><head><title>t</title></head><body><p>Please wait</p></body></html>",
     2,
     {{0, "NumCode", ""}, {1, "Value", ""}}},
    {"DefaultNamespaceIsTheRowsToo",
     "<R xmlns=\"http://www.cbr.ru/\"><V><Name>n</Name></V></R>",
     1,
     {{0, "Name", "n"}}},
    {"NamespaceUrisComparedIgnoringCase",
     "<R><p:V xmlns:p=\"URN:Rates\"><q:Name xmlns:q=\"urn:rates\">n</q:Name></p:V></R>",
     1,
     {{0, "Name", "n"}}},
    {"FieldOutsideTheRowsNamespaceIsNotFound",
     "<R><p:V xmlns:p=\"urn:rates\"><Name>no namespace</Name><p:Value>1</p:Value></p:V></R>",
     1,
     {{0, "Name", ""}, {0, "Value", "1"}}},
    {"DocumentTypeIsNotValidated",
     "<!DOCTYPE R [<!ELEMENT R EMPTY>]><R><V><Name>n</Name></V></R>",
     1,
     {{0, "Name", "n"}}},
    {"DuplicateIdsAreNotValidated",
     "<!DOCTYPE R [<!ATTLIST e id ID #IMPLIED><!ENTITY x '<e id=\"a\"/><e id=\"a\"/>'>]>"
     "<R><V id=\"a\"><Name>&x;</Name></V><V id=\"a\" xml:id=\"b\"/><V xml:id=\"b\"/></R>",
     3,
     {{0, "Name", nullptr, kNotSingleText}, {1, "Name", ""}}},
    {"InternalEntityStaysAReference",
     "<!DOCTYPE R [<!ENTITY usd \"Dollar\">]><R><V><Name>&usd;</Name><Value>1</Value></V></R>",
     1,
     {{0, "Name", nullptr, kNotSingleText}, {0, "Value", "1"}}},

    {"EmptyBodyFails", "", -1, {}},
    {"TextThatIsNotXmlFails", "Service temporarily unavailable", -1, {}},
    {"HtmlPageFails", "<html><body>Please wait<br></body></html>", -1, {}},
    {"DocumentCutShortFails", "<ValCurs><Valute><NumCode>036</NumCode><Name>Austr", -1, {}},
    {"NoRootElementFails", "<?xml version=\"1.0\"?><!-- nothing here -->", -1, {}},
    {"TwoRootElementsFail", "<ValCurs/><ValCurs/>", -1, {}},
    {"UnknownEncodingFails", "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?><R/>", -1, {}},
    {"BytesNotOfTheEncodingFail", "<R><V><Name>\xFF\xFE</Name></V></R>", -1, {}},
    {"UndeclaredPrefixFails", "<R><p:V/></R>", -1, {}},
};

class RatesDocumentRules : public testing::TestWithParam<DocCase> {};

TEST_P(RatesDocumentRules, ReadsAsTheRulesSay) {
    const DocCase& c = GetParam();
    TXMLDocument doc;
    LoadRatesDocument(doc, StreamOf(kGoodDocument));

    if (c.count < 0) {
        // A failed load throws EDOMParseError. After it, counting and reading throw EXMLDocError.
        EXPECT_THROW(LoadRatesDocument(doc, StreamOf(c.xml)), EDOMParseError);
        // Not even the earlier document is held.
        EXPECT_FALSE(doc.Active());
        EXPECT_THROW(RateCount(doc), EXMLDocError);
        EXPECT_THROW(RateField(doc, 0, "NumCode"), EXMLDocError);
        return;
    }

    LoadRatesDocument(doc, StreamOf(c.xml));
    ASSERT_TRUE(doc.Active());
    ASSERT_EQ(RateCount(doc), c.count);
    // Twice over: lookups that add to the document change no later result.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Read& r : c.reads) {
            SCOPED_TRACE(testing::Message()
                         << "row " << r.row << " " << r.field << " pass " << pass);
            // Without an expected error, the field must read as the given text.
            if (r.error == nullptr) {
                EXPECT_EQ(RateField(doc, r.row, r.field), r.text);
                continue;
            }
            try {
                RateField(doc, r.row, r.field);
                ADD_FAILURE() << "RateField did not fail";
            } catch (const EXMLDocError& e) {
                // An empty expected message accepts any failure text.
                if (*r.error != '\0') {
                    EXPECT_STREQ(e.what(), r.error);
                }
            }
            // A failed field read leaves the document loaded for the reads that follow.
            EXPECT_TRUE(doc.Active());
        }
        EXPECT_EQ(RateCount(doc), c.count);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, RatesDocumentRules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DocCase>& param) {
                             return std::string(param.param.name);
                         });

struct ListDateCase {
    const char* name;
    const char* xml;
    int year, month, day;  // year 0: no day
};

void PrintTo(const ListDateCase& c, std::ostream* os) {
    *os << c.name;
}

class ListDate : public testing::TestWithParam<ListDateCase> {};

// Only a real day in the bank's dd.mm.yyyy tells a script which list it got; anything else says
// nothing rather than something wrong.
TEST_P(ListDate, IsTheRootsDateWhenItIsARealDay) {
    const ListDateCase& c = GetParam();
    TXMLDocument doc;
    LoadRatesDocument(doc, StreamOf(c.xml));
    // nullopt unless the root carries an attribute named exactly Date, written as two-digit day,
    // two-digit month and four-digit year, that forms a real date.
    const std::optional<TDateTime> day = RatesListDate(doc);
    if (c.year == 0) {
        EXPECT_EQ(day, std::nullopt);
    } else {
        EXPECT_EQ(day, EncodeDate(c.year, c.month, c.day));
    }
}

// 29.02.2024 is a leap day and reads. 29.02.2023, month 13 and year 0000 are not days. A one-digit
// day, a sign, a trailing blank, ISO form, an empty value, a lower-case attribute name, or Date
// only on a row all give nothing.
INSTANTIATE_TEST_SUITE_P(
    Roots, ListDate,
    testing::Values(
        ListDateCase{"TheBanks", "<ValCurs Date=\"21.06.2003\" name=\"Foreign Currency Market\"/>",
                     2003, 6, 21},
        ListDateCase{"LeapDay", "<ValCurs Date=\"29.02.2024\"/>", 2024, 2, 29},
        ListDateCase{"NoAttribute", "<ValCurs name=\"Foreign Currency Market\"/>", 0, 0, 0},
        ListDateCase{"OnARowOnly", "<ValCurs><Valute Date=\"21.06.2003\"/></ValCurs>", 0, 0, 0},
        ListDateCase{"NoSuchDay", "<ValCurs Date=\"29.02.2023\"/>", 0, 0, 0},
        ListDateCase{"MonthThirteen", "<ValCurs Date=\"01.13.2003\"/>", 0, 0, 0},
        ListDateCase{"YearZero", "<ValCurs Date=\"01.01.0000\"/>", 0, 0, 0},
        ListDateCase{"Iso", "<ValCurs Date=\"2003-06-21\"/>", 0, 0, 0},
        ListDateCase{"OneDigitDay", "<ValCurs Date=\"1.06.2003\"/>", 0, 0, 0},
        ListDateCase{"Signed", "<ValCurs Date=\"+1.06.2003\"/>", 0, 0, 0},
        ListDateCase{"TrailingBlank", "<ValCurs Date=\"21.06.2003 \"/>", 0, 0, 0},
        ListDateCase{"Empty", "<ValCurs Date=\"\"/>", 0, 0, 0},
        ListDateCase{"OtherCase", "<ValCurs date=\"21.06.2003\"/>", 0, 0, 0}),
    [](const testing::TestParamInfo<ListDateCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy
