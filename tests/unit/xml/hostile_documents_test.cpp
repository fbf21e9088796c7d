// Documents a hostile peer might send. Each row says whether it loads, and bounds the time and
// memory of loading it and reading every field far above what it takes, so only a fault
// such as quadratic work or a missing field's element costing memory trips them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/xml/xml_errors.h"
#include "rates/currency_list.h"
#include "rates/daily_rates_document.h"
#include "rates/series_document.h"
#include "tests/support/series_document_builder.h"
#include "tests/support/stream_of.h"

namespace kursy {
namespace {

constexpr std::array<const char*, 5> kFields = {"NumCode", "CharCode", "Nominal", "Name", "Value"};

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// name="..." pairs with distinct names.
std::string Attributes(std::string_view prefix, int count, std::string_view value) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += " ";
        out += prefix;
        out += std::to_string(i);
        out += "=\"";
        out += value;
        out += "\"";
    }
    return out;
}

const std::string kRow = "<V><NumCode>840</NumCode><Name>Dollar</Name></V>";

std::string Utf16Le(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The high-water mark of this process's resident memory, from a fresh start.
class PeakMemory {
  public:
    PeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
    long Megabytes() const {
        std::ifstream status("/proc/self/status");
        std::string key;
        long kilobytes = 0;
        while (status >> key) {
            if (key == "VmHWM:") {
                status >> kilobytes;
                break;
            }
        }
        return kilobytes / 1024;
    }
};

// rows rows, each naming one of distinct names: <a7/>, <r a7=""/>, <p7:r xmlns:p7="u"/> or
// <?t7?>. libxml2 2.9 interns every one in a dictionary that stops growing early on.
std::string Names(char shape, int rows, int distinct) {
    std::string out = "<R>";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i % distinct);
        switch (shape) {
            case 'e':
                out += "<a" + n + "/>";
                break;
            case 'a':
                out += "<r a" + n + "=\"\"/>";
                break;
            case 'p':
                out.append("<p").append(n).append(":r xmlns:p").append(n).append("=\"u\"/>");
                break;
            default:
                out += "<?t" + n + "?>";
                break;
        }
    }
    return out + "</R>";
}

// What a load ends in: so many rows, or a failure past a limit (XMLLimit::None for a document
// that is not well-formed).
struct Outcome {
    Outcome(int loadedRows) : rows(loadedRows) {}  // NOLINT(google-explicit-constructor)
    int rows;
    XMLLimit limit = XMLLimit::None;
};

Outcome Fails(XMLLimit limit = XMLLimit::None) {
    Outcome outcome(-1);
    outcome.limit = limit;
    return outcome;
}

// Which document a row stands for: the day's rates, a currency's series (of R01235, read over
// any range) or the currency list. Their reading shares one XML layer and its bounds.
enum class Kind { Rates, Series, List };

// A series of R01235 with a record a day from 1 July 1992 on; a step of -1 goes back in time.
std::string LongSeries(int records, int step = 1) {
    std::vector<test::SeriesRow> rows;
    rows.reserve(static_cast<std::size_t>(records));
    const double first = EncodeDate(1992, 7, 1).Value + (step < 0 ? records : 0);
    for (int i = 0; i < records; ++i) {
        const DateParts day = DecodeDate(TDateTime{first + i * step});
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", day.Day, day.Month, day.Year);
        rows.push_back({date, "100", "61,4704"});
    }
    return test::SeriesDocument("R01235", "", "", rows);
}

std::string LongList(int items, std::string_view id) {
    std::string body = "<Valuta>";
    for (int i = 0; i < items; ++i) {
        body += "<Item ID=\"";
        body += id;
        body +=
            "\"><Name>n</Name><Nominal>1</Nominal><ParentCode>R01235    </ParentCode>"
            "<ISO_Char_Code>USD</ISO_Char_Code></Item>";
    }
    return body + "</Valuta>";
}

struct HostileCase {
    const char* name;
    std::function<std::string()> body;
    // What loading it ends in: -2 for a load whose reading as its kind fails.
    Outcome outcome;
    // For the first row's "Name", when the document loads.
    std::optional<std::size_t> nameLength = std::nullopt;
    // Bounds of loading and reading it all, far above what it takes.
    int seconds = 60;
    long megabytes = 1024;
    Kind kind = Kind::Rates;
};

// Reads every part of a loaded document of kind as the program would; the number of rows,
// records or items read.
int ReadWhole(TXMLDocument& doc, Kind kind) {
    switch (kind) {
        case Kind::Series:
            return static_cast<int>(
                ReadSeries(doc, "R01235", EncodeDate(1992, 7, 1), EncodeDate(9999, 12, 31))
                    .Records.size());
        case Kind::List:
            return static_cast<int>(ReadCurrencyList(doc).size());
        case Kind::Rates:
            break;
    }
    const int rows = RateCount(doc);
    for (int i = 0; i < rows; ++i) {
        for (const char* field : kFields) RateField(doc, i, field);
    }
    return rows;
}

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<HostileCase> Cases() {
    return {
        // Attributes and namespace declarations, each compared with all before it by libxml2.
        {"AttributesByTheHundredOnRootAndRowsLoad",
         [] {
             return "<R" + Attributes("a", 900, "1") + "><V" + Attributes("b", 500, "") +
                    "><Name>n</Name></V></R>";
         },
         1, 1},
        {"AMillionAttributesOnTheRootFail",
         [] { return "<R" + Attributes("a", 1000000, "1234") + ">" + kRow + "</R>"; },
         Fails(XMLLimit::Attributes)},
        {"AttributesPastAThousandOnARowFail",
         [] { return "<R><V" + Attributes("a", 2000, "") + "/></R>"; },
         Fails(XMLLimit::Attributes)},
        {"NamespaceDeclarationsByTheHundredLoad",
         [] { return "<R" + Attributes("xmlns:p", 150, "urn:x") + ">" + kRow + "</R>"; }, 1, 6},
        {"AHundredAndSixtyThousandNamespaceDeclarationsFail",
         [] { return "<R" + Attributes("xmlns:p", 160000, "urn:x") + ">" + kRow + "</R>"; },
         Fails(XMLLimit::NamespaceBindings)},
        {"NamespaceDeclarationsPiledUpByNestingFail",
         [] {
             std::string body = "<R>";
             for (int i = 0; i < 200; ++i) body += "<e xmlns:p" + std::to_string(i) + "=\"u\">";
             for (int i = 0; i < 200; ++i) body += "</e>";
             return body + "</R>";
         },
         Fails(XMLLimit::NamespaceBindings)},
        {"DefaultsFromTheDocumentTypePastAThousandFail",
         [] {
             std::string dtd;
             for (int i = 0; i < 1001; ++i)
                 dtd += "<!ATTLIST V d" + std::to_string(i) + " CDATA \"x\">";
             return "<!DOCTYPE R [" + dtd + "]><R>" + kRow + "</R>";
         },
         Fails(XMLLimit::Attributes)},
        {"DefaultsMultipliedOverManyElementsFail",
         [] {
             std::string dtd;
             for (int i = 0; i < 900; ++i)
                 dtd += "<!ATTLIST a d" + std::to_string(i) + " CDATA \"x\">";
             return "<!DOCTYPE R [" + dtd + "]><R>" + Repeat("<a/>", 100000) + "</R>";
         },
         Fails(XMLLimit::AttributePairs)},
        {"AnEntityHoldingAnElementWithTooManyAttributesFails",
         [] {
             return "<!DOCTYPE R [<!ENTITY e '<x" + Attributes("a", 1100, "") +
                    "/>'>]><R><V>&e;</V></R>";
         },
         Fails(XMLLimit::Attributes)},

        // Distinct names in numbers that made reading quadratic: each was a minute or more.
        {"AMillionAndAHalfDistinctElementNamesFail", [] { return Names('e', 1600000, 1600000); },
         Fails(XMLLimit::DistinctNames), std::nullopt, 10, 256},
        {"AMillionAndAHalfDistinctAttributeNamesFail", [] { return Names('a', 1600000, 1600000); },
         Fails(XMLLimit::DistinctNames), std::nullopt, 10, 256},
        {"FourHundredThousandDistinctPrefixesFail", [] { return Names('p', 400000, 400000); },
         Fails(XMLLimit::DistinctNames), std::nullopt, 10, 256},
        {"AMillionAndAHalfDistinctTargetsFail", [] { return Names('t', 1600000, 1600000); },
         Fails(XMLLimit::DistinctNames), std::nullopt, 10, 256},
        {"AMillionDistinctNamesInAContentModelFail",
         [] {
             std::string model = "a0";
             for (int i = 1; i < 1000000; ++i) model += "|a" + std::to_string(i);
             return "<!DOCTYPE R [<!ELEMENT R (" + model + ")*>]><R>" + kRow + "</R>";
         },
         Fails(XMLLimit::DistinctNames), std::nullopt, 10, 512},
        {"NineThousandNamesOverManyRowsLoad", [] { return Names('e', 300000, 9000); }, 300000, 0,
         20, 256},

        // Rows that lack every field cost nothing when their fields are read.
        {"TwoHundredThousandEmptyRowsLoadAndReadEmpty",
         [] { return "<R>" + Repeat("<a/>", 200000) + "</R>"; }, 200000, 0, 60, 128},
        {"RowsPastTheNodeLimitFailEarly", [] { return "<R>" + Repeat("<a/>", 3000000) + "</R>"; },
         Fails(XMLLimit::Nodes)},

        // A long text arrives in many pieces; none is lost and the next row is read.
        {"ATwelveMegabyteNameInPiecesLoadsWhole",
         [] {
             return "<R><V><Name>" + Repeat("xxxx&amp;", 2400000) + "</Name></V>" + kRow + "</R>";
         },
         2, 12000000},

        // Bytes left after the document, which libxml2 would stop reading at.
        {"ANulAndJunkAfterTheRootFail",
         [] { return "<R>" + kRow + "</R>" + std::string(1, '\0') + "junk<<<"; }, Fails()},
        {"AByteWindows1251LacksAfterTheRootFails",
         [] {
             return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><R>" + kRow +
                    "</R>\x98junk<<<";
         },
         Fails()},
        {"AnUnpairedSurrogateAfterTheRootFails",
         [] {
             return Utf16Le("<R>" + kRow + "</R>") + std::string("\x00\xD8", 2) +
                    Utf16Le("junk<<<").substr(2);
         },
         Fails()},
        {"AnOddLastByteOfUtf16Fails", [] { return Utf16Le("<R>" + kRow + "</R>") + "x"; }, Fails()},
        {"Utf16WithNothingAfterTheRootLoads", [] { return Utf16Le("<R>" + kRow + "</R>\r\n"); }, 1,
         6},
        // The currency list and a currency's series: the same bounds, and reading them whole
        // stays linear; a breach found late costs no more than reading up to it.
        {"TwoHundredThousandRecordsOfASeriesRead", [] { return LongSeries(200000); }, 200000,
         std::nullopt, 60, 1024, Kind::Series},
        {"ASeriesPastTheNodeLimitFails", [] { return LongSeries(450000); }, Fails(XMLLimit::Nodes),
         std::nullopt, 60, 1024, Kind::Series},
        {"TwoHundredThousandRecordsGoingBackAreRefused", [] { return LongSeries(200000, -1); }, -2,
         std::nullopt, 60, 1024, Kind::Series},
        {"ATwelveMegabyteValueIsRefused",
         [] {
             return test::SeriesDocument("R01235", "", "",
                                         {{"01.09.2018", "1", std::string(12000000, '9') + ",0"}});
         },
         -2, std::nullopt, 60, 1024, Kind::Series},
        {"ATwelveMegabyteNominalIsRefused",
         [] {
             return test::SeriesDocument("R01235", "", "",
                                         {{"01.09.2018", std::string(12000000, '1'), "1,0"}});
         },
         -2, std::nullopt, 60, 1024, Kind::Series},
        {"TwoHundredThousandItemsOfAListRead", [] { return LongList(200000, "R01235"); }, 200000,
         std::nullopt, 60, 1024, Kind::List},
        {"AListItemWithAMegabyteIdIsRefused", [] { return LongList(1, std::string(1000000, 'R')); },
         -2, std::nullopt, 60, 1024, Kind::List},

        {"AnUndecodableByteFarInsideFails",
         [] {
             return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><R>" + Repeat(kRow, 50000) +
                    "<V><Name>\x98</Name></V></R>";
         },
         Fails()},
    };
}

class HostileDocuments : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileDocuments, LoadWithinBoundsOrFail) {
    const HostileCase& c = GetParam();
    const TMemoryStream stream = StreamOf(c.body());
    const PeakMemory peak;
    const long before = peak.Megabytes();
    const auto start = std::chrono::steady_clock::now();

    TXMLDocument doc;
    const int rows = c.outcome.rows;
    if (rows == -1) {
        try {
            LoadRatesDocument(doc, stream);
            ADD_FAILURE() << "loaded";
        } catch (const EDOMParseError& e) {
            EXPECT_EQ(e.Limit(), c.outcome.limit) << e.Reason();
        }
        EXPECT_FALSE(doc.Active());
    } else if (rows == -2) {
        LoadRatesDocument(doc, stream);
        EXPECT_THROW(ReadWhole(doc, c.kind), Exception);
    } else {
        LoadRatesDocument(doc, stream);
        ASSERT_EQ(ReadWhole(doc, c.kind), rows);
        if (c.nameLength) {
            EXPECT_EQ(RateField(doc, 0, "Name").size(), *c.nameLength);
        }
        EXPECT_EQ(RateCount(doc), rows);
    }

    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), c.seconds);
    EXPECT_LT(peak.Megabytes() - before, c.megabytes);
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileDocuments, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& param) {
                             return std::string(param.param.name);
                         });

// Smaller limits, as tests may set them, hold for the parser and for the tree alike.
struct LimitCase {
    const char* name;
    XMLReadLimits limits;
    std::function<std::string()> body;
    bool loads;
    XMLLimit limit = XMLLimit::None;  // the one passed, when it fails
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

// The limits every load keeps.
XMLReadLimits Production() {
    return {};
}

XMLReadLimits Nodes(std::size_t nodes) {
    XMLReadLimits limits;
    limits.nodes = nodes;
    return limits;
}

XMLReadLimits DistinctNames(std::size_t names) {
    XMLReadLimits limits;
    limits.names = names;
    return limits;
}

XMLReadLimits Megabytes(std::size_t megabytes) {
    XMLReadLimits limits;
    limits.memoryBytes = megabytes << 20;
    return limits;
}

// bindings namespace bindings in scope at the innermost element: half of them declared on the
// root, the rest one on each element nested in it.
std::string NamespaceBindings(int bindings) {
    const int nested = bindings - bindings / 2;
    std::string body = "<R" + Attributes("xmlns:p", bindings / 2, "urn:x") + ">";
    for (int i = 0; i < nested; ++i) body += "<e xmlns:q" + std::to_string(i) + "=\"urn:y\">";
    for (int i = 0; i < nested; ++i) body += "</e>";
    return body + "</R>";
}

// An element with attributes attributes, defaults of them given by the document type.
std::string AttributesWithDefaults(int attributes, int defaults) {
    std::string dtd;
    for (int i = 0; i < defaults; ++i) dtd += "<!ATTLIST V d" + std::to_string(i) + " CDATA \"x\">";
    return "<!DOCTYPE R [" + dtd + "]><R><V" + Attributes("a", attributes - defaults, "") +
           "/></R>";
}

// How many elements of kMaxAttributes attributes each the duplicate check's budget takes.
constexpr long long kMostAttributeElements =
    kMaxAttributePairs / (static_cast<long long>(kMaxAttributes) * kMaxAttributes);

// count elements of kMaxAttributes attributes each.
std::string ElementsOfMostAttributes(long long count) {
    return "<R>" +
           Repeat("<V" + Attributes("a", kMaxAttributes, "") + "/>",
                  static_cast<std::size_t>(count)) +
           "</R>";
}

const std::string kProlog = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// A root holding open, length letters, then close.
std::string Within(std::string_view open, std::size_t length, std::string_view close) {
    return "<R>" + std::string(open) + std::string(length, 'x') + std::string(close) + "</R>";
}

std::string ContentModel(int names) {
    std::string model = "a";
    for (int i = 1; i < names; ++i) model += "|a";
    return "<!DOCTYPE R [<!ELEMENT R (" + model + ")*>]><R>" + kRow + "</R>";
}

const LimitCase kLimitCases[] = {
    // Attributes on one element and namespace bindings in scope are bounded at the limits alone.
    {"AttributesUpToTheLimitLoad", Production(),
     [] { return "<R><V" + Attributes("a", kMaxAttributes, "") + "/></R>"; }, true},
    {"AttributesPastTheLimitFail", Production(),
     [] { return "<R><V" + Attributes("a", kMaxAttributes + 1, "") + "/></R>"; }, false,
     XMLLimit::Attributes},
    {"AttributesWithDefaultsUpToTheLimitLoad", Production(),
     [] { return AttributesWithDefaults(kMaxAttributes, 100); }, true},
    {"AttributesWithDefaultsPastTheLimitFail", Production(),
     [] { return AttributesWithDefaults(kMaxAttributes + 1, 100); }, false, XMLLimit::Attributes},
    // The sum over elements of attributes squared: 1 174 elements of the most attributes an
    // element may have load, 1 175 fail.
    {"AttributePairsUpToTheLimitLoad", Production(),
     [] { return ElementsOfMostAttributes(kMostAttributeElements); }, true},
    {"AttributePairsPastTheLimitFail", Production(),
     [] { return ElementsOfMostAttributes(kMostAttributeElements + 1); }, false,
     XMLLimit::AttributePairs},
    {"NamespaceBindingsUpToTheLimitLoad", Production(),
     [] { return NamespaceBindings(kMaxNamespaceBindings); }, true},
    {"NamespaceBindingsPastTheLimitFail", Production(),
     [] { return NamespaceBindings(kMaxNamespaceBindings + 1); }, false,
     XMLLimit::NamespaceBindings},
    // The root and its rows are nodes, and so is the text of each field.
    {"NodesUpToTheLimitLoad", Nodes(100), [] { return "<R>" + Repeat("<a/>", 99) + "</R>"; }, true},
    {"NodesPastTheLimitFail", Nodes(100), [] { return "<R>" + Repeat("<a/>", 100) + "</R>"; },
     false, XMLLimit::Nodes},
    {"NodesOfEveryKindUpToTheLimitLoad", Nodes(101),
     [] { return "<R>" + Repeat("<a/>t<!--c--><?p?><![CDATA[d]]>", 20) + "</R>"; }, true},
    {"NodesOfEveryKindPastTheLimitFail", Nodes(100),
     [] { return "<R>" + Repeat("<a/>t<!--c--><?p?><![CDATA[d]]>", 20) + "</R>"; }, false,
     XMLLimit::Nodes},
    // Names that never reach the tree count as well as those of elements.
    {"NamesWithinTheLimitLoad", DistinctNames(100), [] { return Names('e', 1000, 60); }, true},
    {"ElementNamesPastTheLimitFail", DistinctNames(100), [] { return Names('e', 150, 150); }, false,
     XMLLimit::DistinctNames},
    {"AttributeNamesPastTheLimitFail", DistinctNames(100), [] { return Names('a', 150, 150); },
     false, XMLLimit::DistinctNames},
    {"PrefixesPastTheLimitFail", DistinctNames(100), [] { return Names('p', 150, 150); }, false,
     XMLLimit::DistinctNames},
    {"TargetsPastTheLimitFail", DistinctNames(100), [] { return Names('t', 150, 150); }, false,
     XMLLimit::DistinctNames},
    {"DeclaredNamesPastTheLimitFail", DistinctNames(100),
     [] {
         std::string dtd;
         for (int i = 0; i < 150; ++i) dtd += "<!ELEMENT d" + std::to_string(i) + " ANY>";
         return "<!DOCTYPE R [" + dtd + "]><R>" + kRow + "</R>";
     },
     false, XMLLimit::DistinctNames},
    // The document's own names, exactly, under the bank's prolog: R and a0 to a9998 load, one
    // more fails. The names the parser holds of its own ("xml", "xmlns", its namespace) do not
    // count.
    {"DistinctNamesUpToTheLimitLoad", Production(),
     [] { return kProlog + Names('e', kMaxDistinctNames - 1, kMaxDistinctNames - 1); }, true},
    {"DistinctNamesPastTheLimitFail", Production(),
     [] { return kProlog + Names('e', kMaxDistinctNames, kMaxDistinctNames); }, false,
     XMLLimit::DistinctNames},
    {"TextWithinTheMemoryLimitLoads", Megabytes(4),
     [] { return "<R><V><Name>" + std::string(1 << 20, 'x') + "</Name></V></R>"; }, true},
    {"TextPastTheMemoryLimitFails", Megabytes(4),
     [] { return "<R><V><Name>" + std::string(4 << 20, 'x') + "</Name></V></R>"; }, false,
     XMLLimit::Memory},
    // libxml2 holds a document type's content models itself: its memory counts too.
    {"ContentModelWithinTheMemoryLimitLoads", Megabytes(64), [] { return ContentModel(10000); },
     true},
    {"ContentModelPastTheMemoryLimitFails", Megabytes(64), [] { return ContentModel(2000000); },
     false, XMLLimit::Memory},
    // libxml2's own limits, as README.md states them.
    {"ElementsNested257DeepLoad", Production(),
     [] { return Repeat("<e>", 257) + Repeat("</e>", 257); }, true},
    {"ElementsNested258DeepFail", Production(),
     [] { return Repeat("<e>", 258) + Repeat("</e>", 258); }, false},
    {"NameOf50000BytesLoads", Production(), [] { return Within("<", 50000, "/>"); }, true},
    {"NameOf50001BytesFails", Production(), [] { return Within("<", 50001, "/>"); }, false},
    {"CommentOf10000000BytesLoads", Production(), [] { return Within("<!--", 10000000, "-->"); },
     true},
    {"CommentOf10000001BytesFails", Production(), [] { return Within("<!--", 10000001, "-->"); },
     false},
    {"CDataSectionOf10000000BytesLoads", Production(),
     [] { return Within("<![CDATA[", 10000000, "]]>"); }, true},
    {"CDataSectionOf10000001BytesFails", Production(),
     [] { return Within("<![CDATA[", 10000001, "]]>"); }, false},
};

class ReadLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(ReadLimits, HoldForTheWholeLoad) {
    const LimitCase& c = GetParam();
    TXMLDocument doc;
    doc.SetReadLimits(c.limits);
    if (c.loads) {
        LoadRatesDocument(doc, StreamOf(c.body()));
        EXPECT_TRUE(doc.Active());
    } else {
        try {
            LoadRatesDocument(doc, StreamOf(c.body()));
            ADD_FAILURE() << "loaded";
        } catch (const EDOMParseError& e) {
            EXPECT_EQ(e.Limit(), c.limit) << e.Reason();
        }
        EXPECT_FALSE(doc.Active());
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ReadLimits, testing::ValuesIn(kLimitCases),
                         [](const testing::TestParamInfo<LimitCase>& param) {
                             return std::string(param.param.name);
                         });

// The limits a load keeps are the ones README.md states; the edges above are tested at them, or,
// where a full-size document would be slow, at smaller limits set as tests may.
TEST(ReadLimits, AreTheOnesTheReadmeStates) {
    const XMLReadLimits limits;
    EXPECT_EQ(limits.memoryBytes, std::size_t{384} * 1024 * 1024);
    EXPECT_EQ(limits.nodes, 2097152u);
    EXPECT_EQ(limits.names, 10000u);
    EXPECT_EQ(kMaxAttributes, 956);
    EXPECT_EQ(kMaxAttributePairs, 1LL << 30);
    EXPECT_EQ(kMaxNamespaceBindings, 160);
}

// The memory budget is exact: a document loads within the budget it needs and fails for want of
// memory one byte below it, and one more byte of kept text needs one more byte of budget.
struct MemoryCase {
    const char* name;
    std::function<std::string(std::size_t)> body;  // with that many bytes of text
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.name;
}

const MemoryCase kMemoryCases[] = {
    {"CDataSection",
     [](std::size_t n) { return "<R><V><![CDATA[" + std::string(n, 'x') + "]]></V></R>"; }},
    {"ProcessingInstruction",
     [](std::size_t n) { return "<R><V><?p " + std::string(n, 'x') + "?></V></R>"; }},
    {"AttributeValue",
     [](std::size_t n) { return "<R><V a=\"" + std::string(n, 'x') + "\"/></R>"; }},
};

// Empty when the document loads within bytes, else the limit it passes.
std::optional<XMLLimit> FailureWithin(std::size_t bytes, const std::string& body) {
    XMLReadLimits limits;
    limits.memoryBytes = bytes;
    TXMLDocument doc;
    doc.SetReadLimits(limits);
    try {
        LoadRatesDocument(doc, StreamOf(body));
    } catch (const EDOMParseError& e) {
        return e.Limit();
    }
    return std::nullopt;
}

class MemoryBudget : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryBudget, LoadsWithinWhatItNeedsAndNotAByteLess) {
    const std::string body = GetParam().body(1000);
    const std::string longer = GetParam().body(1001);
    std::size_t fails = 0;
    std::size_t loads = std::size_t{64} << 20;
    ASSERT_EQ(FailureWithin(loads, body), std::nullopt);
    while (loads - fails > 1) {
        const std::size_t middle = fails + (loads - fails) / 2;
        (FailureWithin(middle, body) ? fails : loads) = middle;
    }

    EXPECT_EQ(FailureWithin(loads, body), std::nullopt);
    EXPECT_EQ(FailureWithin(loads - 1, body), XMLLimit::Memory);
    EXPECT_EQ(FailureWithin(loads + 1, longer), std::nullopt);
    EXPECT_EQ(FailureWithin(loads, longer), XMLLimit::Memory);
}

INSTANTIATE_TEST_SUITE_P(Documents, MemoryBudget, testing::ValuesIn(kMemoryCases),
                         [](const testing::TestParamInfo<MemoryCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kursy
