/*
 * Tests FindTranslation, the lookup in a compiled gettext catalogue, on catalogues laid out here
 * in both byte orders, on every truncation of one and on one whose table offset points past the
 * end, and on the catalogue the build produced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/mo_file.h"
#include "tests/support/fixtures.h"

namespace kursy {
namespace {

// A compiled catalogue as msgfmt lays one out, in either byte order.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& entries,
                      bool bigEndian) {
    std::string out;
    auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            // Byte i takes bits 8·(3−i) for big-endian and 8·i for little-endian, so 0x950412de
            // starts with 0x95 or 0xde.
            const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
            out += static_cast<char>((w >> shift) & 0xff);
        }
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header is seven 4-byte words, 28 bytes, so the originals' table starts there; each table
    // holds one length-and-offset pair, 8 bytes, per entry, and the strings follow both tables.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    // Magic, revision 0, entry count, the two table offsets, then a hash table of size 0 at offset
    // 0.
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    // Side 0 writes the originals' entries, side 1 the translations', both in kEntries order; each
    // string is stored with a NUL, but its recorded length leaves the NUL out.
    for (int side = 0; side < 2; ++side) {
        for (const auto& [msgid, msgstr] : entries) {
            const std::string& text = side == 0 ? msgid : msgstr;
            word(static_cast<std::uint32_t>(text.size()));
            word(at);
            strings += text + '\0';
            at += static_cast<std::uint32_t>(text.size()) + 1;
        }
    }
    return out + strings;
}

// The empty msgid carries the header as msgfmt writes it, and the msgids are in byte order.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Broken pipe", "Обрыв канала"},
    {"unknown option '%1'", "неизвестный параметр «%1»"},
};

TEST(MoFile, FindsTranslationsInEitherByteOrder) {
    for (bool bigEndian : {false, true}) {
        const std::string mo = Catalogue(kEntries, bigEndian);
        EXPECT_EQ(FindTranslation(mo, "Broken pipe"), "Обрыв канала") << bigEndian;
        EXPECT_EQ(FindTranslation(mo, "unknown option '%1'"), "неизвестный параметр «%1»");
        // Only a whole msgid matches: a prefix or a longer text gives nothing.
        EXPECT_EQ(FindTranslation(mo, "Broken"), std::nullopt);
        EXPECT_EQ(FindTranslation(mo, "Broken pipe!"), std::nullopt);
    }
}

// A damaged file translates less, and never reads past its bytes (the sanitizer build sees to
// that): every cut of a real one, and one whose offsets point away.
TEST(MoFile, ADamagedCatalogueOnlyTranslatesLess) {
    const std::string mo = Catalogue(kEntries, false);
    // A prefix may find the translation or not, but whatever it finds must be the right text.
    for (std::size_t cut = 0; cut < mo.size(); ++cut) {
        const std::string part = mo.substr(0, cut);
        const std::optional<std::string_view> found = FindTranslation(part, "Broken pipe");
        if (found) EXPECT_EQ(*found, "Обрыв канала") << cut;
    }
    std::string away = mo;
    // Bytes 12 to 15 hold the originals' table offset, here 0xffffffff.
    away.replace(12, 4, "\xff\xff\xff\xff");  // the originals' table far past the end
    EXPECT_EQ(FindTranslation(away, "Broken pipe"), std::nullopt);
    EXPECT_EQ(FindTranslation("not a catalogue at all", "Broken pipe"), std::nullopt);
}

TEST(MoFile, ReadsWhatMsgfmtBuilt) {
    const std::string mo = test::ReadFile(KURSY_CLI_CATALOGUE);
    EXPECT_EQ(FindTranslation(mo, "Broken pipe"), "Обрыв канала");
    EXPECT_EQ(FindTranslation(mo, "'%1' is not a valid date"), "«%1» — не дата");
}

}  // namespace
}  // namespace kursy
