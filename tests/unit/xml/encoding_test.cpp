/*
 * Tests that LoadRatesDocument decodes one rates document the same way from each encoding it may
 * arrive in, so RateField returns identical single-byte text for the name every time. Cases cover
 * windows-1251 and KOI8-R declarations, UTF-8 with or without a declaration or byte order mark,
 * UTF-16 in both byte orders, and character references. Two more tests cover characters the code
 * page lacks and a byte it cannot decode.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/xml/xml_errors.h"
#include "rates/daily_rates_document.h"
#include "tests/support/stream_of.h"

namespace kursy {
namespace {

// Writes the byte order mark, then each 16-bit unit in the chosen order: '<', 0x003C, gives 3C 00
// little-endian and 00 3C big-endian.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        char high = static_cast<char>(c >> 8);
        char low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const std::string kBody = "<ValCurs><Valute><Name>Доллар США</Name></Valute></ValCurs>";

struct EncodingCase {
    const char* name;
    std::string bytes;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<EncodingCase> Cases() {
    // In the byte order mark case the mark decides over a declared windows-1251, because kBody is
    // taken as UTF-8.
    return {
        {"Windows1251Declared", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + Ansi(kBody)},
        {"Utf8WithoutDeclaration", kBody},
        {"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kBody},
        {"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + kBody},
        {"ByteOrderMarkWinsOverTheDeclaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + kBody},
        {"Utf16LittleEndian", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                    u"<ValCurs><Valute><Name>Доллар США</Name></Valute></ValCurs>",
                                    false)},
        {"Utf16BigEndianWithoutDeclaration",
         Utf16(u"<ValCurs><Valute><Name>Доллар США</Name></Valute></ValCurs>", true)},
        {"Koi8rDeclared",
         "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><ValCurs><Valute><Name>"
         "\xE4\xCF\xCC\xCC\xC1\xD2 \xF3\xFB\xE1</Name></Valute></ValCurs>"},
        {"CharacterReferences",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs><Valute><Name>"
         "&#x414;&#1086;&#x43B;&#x43B;&#x430;&#x440; "
         "&#x421;&#x428;&#x410;</Name></Valute></ValCurs>"},
    };
}

class Encodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, SameNameGivesTheSameBytes) {
    TXMLDocument doc;
    LoadRatesDocument(doc, StreamOf(GetParam().bytes));
    ASSERT_EQ(RateCount(doc), 1);
    // The expected bytes are compared exactly, so every case must decode to one and the same byte
    // string.
    EXPECT_EQ(RateField(doc, 0, "Name"), "\xC4\xEE\xEB\xEB\xE0\xF0 \xD1\xD8\xC0");
}

INSTANTIATE_TEST_SUITE_P(Documents, Encodings, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<EncodingCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Encodings, CharacterOutsideTheCodePageBecomesASubstitute) {
    TXMLDocument doc;
    LoadRatesDocument(doc, StreamOf("<R><V><Name>Иена ¥ 円 💱 № €</Name>"
                                    "<Value>&#x5186;1</Value></V></R>"));
    // Each character the code page lacks becomes '?', while those it has become their single
    // bytes. A character reference outside it, as in Value, becomes '?' as well.
    EXPECT_EQ(RateField(doc, 0, "Name"), Ansi("Иена") + " ? ? ? \xB9 \x88");
    EXPECT_EQ(RateField(doc, 0, "Value"), "?1");
}

// 0x98 is the one byte windows-1251 leaves undefined: the load fails, and says so only by its
// exception, never on standard error.
TEST(Encodings, UndecodableBytesFailTheLoadQuietly) {
    TXMLDocument doc;
    // Captures standard error so the check below can see that nothing was printed.
    testing::internal::CaptureStderr();
    EXPECT_THROW(LoadRatesDocument(
                     doc, StreamOf("<?xml version=\"1.0\" encoding=\"windows-1251\"?><R>\x98</R>")),
                 EDOMParseError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A failed load leaves the document inactive.
    EXPECT_FALSE(doc.Active());
}

}  // namespace
}  // namespace kursy
