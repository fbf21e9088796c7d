/*
 * Checks that two real daily-rate fixtures, one with CRLF line ends and one on a single line, load
 * through LoadRatesDocument and read through RateCount and RateField. The first test compares the
 * row count and all five fields of the first and last rows. The second test loads every prefix of
 * a fixture into one reused TXMLDocument. A prefix that still lacks the end of the root element
 * must throw EDOMParseError and leave the document inactive. Any longer prefix must load fully.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/ansi_string.h"
#include "rates/daily_rates_document.h"
#include "tests/support/fixtures.h"
#include "tests/support/stream_of.h"

namespace kursy {
namespace {

using test::Fixture;

// Fields are read in this order, and it matches the order of the first and last arrays in
// RealDocument.
constexpr std::array<const char*, 5> kFields = {"NumCode", "CharCode", "Nominal", "Name", "Value"};

struct RealDocument {
    const char* label;
    const char* file;
    int count;
    // The expected texts are converted with Ansi before they are compared, so the literals here
    // can stay in UTF-8.
    std::array<const char*, 5> first;  // UTF-8
    std::array<const char*, 5> last;
};

// gtest prints a failing parameter by its fixture file name instead of dumping the struct's bytes.
void PrintTo(const RealDocument& d, std::ostream* os) {
    *os << d.file;
}

const RealDocument kDocuments[] = {
    {"Crlf2012",
     "daily_2012-09-01_cp1251_crlf.xml",
     35,
     {"036", "AUD", "1", "Австралийский доллар", "33,5797"},
     {"392", "JPY", "100", "Японских иен", "41,5156"}},
    {"OneLine2022",
     "daily_2022-03-15_cp1251_oneline.xml",
     34,
     {"036", "AUD", "1", "Австралийский доллар", "83,5173"},
     {"392", "JPY", "100", "Японских иен", "99,4486"}},
};

// Reads every field of every row and ignores the values, so a cut document that did load still
// exercises every lookup.
void ReadEveryField(TXMLDocument& doc) {
    const int n = RateCount(doc);
    for (int i = 0; i < n; ++i) {
        for (const char* field : kFields) RateField(doc, i, field);
    }
}

class RealDocuments : public testing::TestWithParam<RealDocument> {};

TEST_P(RealDocuments, FirstAndLastRowsRead) {
    const RealDocument& d = GetParam();
    TXMLDocument doc;
    LoadRatesDocument(doc, StreamOf(Fixture(d.file)));
    // ASSERT stops the test here on a wrong count, so the row index d.count - 1 below is never out
    // of range.
    ASSERT_EQ(RateCount(doc), d.count);
    for (std::size_t j = 0; j < kFields.size(); ++j) {
        EXPECT_EQ(RateField(doc, 0, kFields[j]), Ansi(d.first[j])) << kFields[j];
        EXPECT_EQ(RateField(doc, d.count - 1, kFields[j]), Ansi(d.last[j])) << kFields[j];
    }
}

// Cut at every byte, the document loads only once its root element is closed, and never crashes.
TEST_P(RealDocuments, CutAtEveryByteLoadsOnlyWhenComplete) {
    const RealDocument& d = GetParam();
    const std::string whole = Fixture(d.file);
    // Offset just past the closing root tag: a prefix of this length or longer holds the whole
    // root, while a shorter one does not.
    const std::size_t complete = whole.find("</ValCurs>") + std::string("</ValCurs>").size();
    // One document serves every cut, so a failed load that follows a successful one must still
    // leave it inactive.
    TXMLDocument doc;
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        try {
            LoadRatesDocument(doc, StreamOf(std::string_view(whole).substr(0, cut)));
            // Getting here means the load succeeded, which is allowed only from the complete
            // length on; bytes after the root do not prevent loading.
            ASSERT_GE(cut, complete);
            ASSERT_EQ(RateCount(doc), d.count);
            ReadEveryField(doc);
        } catch (const EDOMParseError&) {
            ASSERT_LT(cut, complete);
            ASSERT_FALSE(doc.Active());
        }
    }
}

// Test names come from each label instead of the parameter index.
INSTANTIATE_TEST_SUITE_P(Fixtures, RealDocuments, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<RealDocument>& param) {
                             return std::string(param.param.label);
                         });

}  // namespace
}  // namespace kursy
