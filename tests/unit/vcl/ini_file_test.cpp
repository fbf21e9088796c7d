/*
 * Checks TIniFile, which reads string and integer settings from an INI file and returns a given
 * default when a value is missing. The table cases write one file into a TempFolder and look up
 * one key under each parsing rule. The other tests cover a folder in place of the file and a file
 * that must never be created or written. They also cover reading that starts only at the first
 * call, and a first reading that serves every later key even after the file changes or disappears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/vcl/ini_file.h"
#include "platform/vcl/str_to_int.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_folder.h"

namespace kursy {
namespace {

using test::TempFolder;

// The default differs from every value in the cases, so a result equal to it shows that the
// default was used.
constexpr const char* kDefault = "<default>";

struct IniCase {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    const char* section;
    const char* key;
    std::string want;
};

class IniReading : public testing::TestWithParam<IniCase> {};

TEST_P(IniReading, FindsTheValueByTheRules) {
    const IniCase& c = GetParam();
    TempFolder folder;
    // Without content, no file is written and the path stays missing.
    if (c.content) folder.Write("test.ini", *c.content);
    TIniFile ini(folder.Dir() + "test.ini");
    EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.want);
}

// Longer than the 2047 characters a value is cut to.
const std::string kLong(3000, 'a');

// Section and key names match regardless of case, and blanks around names and values are trimmed.
// An empty, blank or empty-quoted value gives the default. One matching outer pair of quotes is
// removed and inner blanks are kept; unmatched quotes stay. A quoted value of 2047 characters
// comes back whole. The first of repeated keys wins, and a repeated section is searched too. Lines
// starting with ; or # are comments, but text after a value is not. A missing ] still opens a
// section.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniReading,
    testing::Values(IniCase{"NoFile", std::nullopt, "Proxy", "IP", kDefault},
                    IniCase{"EmptyFile", "", "Proxy", "IP", kDefault},
                    IniCase{"Plain", "[Proxy]\nIP=10.1.2.3\n", "Proxy", "IP", "10.1.2.3"},
                    IniCase{"LetterCase", "[pROXY]\nip=10.1.2.3\n", "PROXY", "Ip", "10.1.2.3"},
                    IniCase{"NoSection", "[Other]\nIP=10.1.2.3\n", "Proxy", "IP", kDefault},
                    IniCase{"NoKey", "[Proxy]\nPort=3128\n", "Proxy", "IP", kDefault},
                    IniCase{"EmptyValue", "[Proxy]\nIP=\n", "Proxy", "IP", kDefault},
                    IniCase{"BlankValue", "[Proxy]\nIP= \t \n", "Proxy", "IP", kDefault},
                    IniCase{"EmptyQuotes", "[Proxy]\nIP=\"\"\n", "Proxy", "IP", kDefault},
                    IniCase{"BlanksAroundNamesAndValue", " [ Proxy ] \n\t IP \t=  a b \t\n",
                            "Proxy", "IP", "a b"},
                    IniCase{"DoubleQuotes", "[Proxy]\nIP=\" a b \"\n", "Proxy", "IP", " a b "},
                    IniCase{"SingleQuotes", "[Proxy]\nIP='a'\n", "Proxy", "IP", "a"},
                    IniCase{"OnePairOnly", "[Proxy]\nIP=\"\"a\"\"\n", "Proxy", "IP", "\"a\""},
                    IniCase{"UnmatchedQuotes", "[Proxy]\nIP=\"a'\n", "Proxy", "IP", "\"a'"},
                    IniCase{"LoneQuote", "[Proxy]\nIP=\"\n", "Proxy", "IP", "\""},
                    IniCase{"QuotesInside", "[Proxy]\nIP=a\"b\"\n", "Proxy", "IP", "a\"b\""},
                    IniCase{"First2047Characters", "[Proxy]\nIP=" + kLong + "\n", "Proxy", "IP",
                            kLong.substr(0, 2047)},
                    IniCase{"Exactly2047", "[Proxy]\nIP=\"" + kLong.substr(0, 2047) + "\"\n",
                            "Proxy", "IP", kLong.substr(0, 2047)},
                    IniCase{"EqualsInValue", "[Proxy]\nIP=a=b\n", "Proxy", "IP", "a=b"},
                    IniCase{"OtherSectionsAround", "[A]\nIP=1\n[Proxy]\nPort=2\nIP=3\n[B]\nIP=4\n",
                            "Proxy", "IP", "3"},
                    IniCase{"KeyBeforeAnySection", "IP=1\n[Proxy]\n", "Proxy", "IP", kDefault},
                    IniCase{"FirstOfRepeatedKeys", "[Proxy]\nIP=1\nIP=2\n", "Proxy", "IP", "1"},
                    IniCase{"RepeatedSection", "[Proxy]\nPort=1\n[X]\n[proxy]\nIP=2\n", "Proxy",
                            "IP", "2"},
                    IniCase{"CommentLines", "[Proxy]\n;IP=1\n # IP=2\nIP=3\n", "Proxy", "IP", "3"},
                    IniCase{"NoCommentAfterValue", "[Proxy]\nIP=1 ;x\n", "Proxy", "IP", "1 ;x"},
                    IniCase{"CrLf", "[Proxy]\r\nIP=1\r\nPort=2\r\n", "Proxy", "IP", "1"},
                    IniCase{"NoLineEndAtTheEnd", "[Proxy]\nIP=1", "Proxy", "IP", "1"},
                    IniCase{"ByteOrderMark", "\xEF\xBB\xBF[Proxy]\nIP=1\n", "Proxy", "IP", "1"},
                    IniCase{"LineWithoutEquals", "[Proxy]\nIP\nIP=1\n", "Proxy", "IP", "1"},
                    IniCase{"SectionWithoutBracket", "[Proxy\nIP=1\n", "Proxy", "IP", "1"},
                    IniCase{"TextAfterBracket", "[Proxy] x\nIP=1\n", "Proxy", "IP", "1"},
                    IniCase{"BytesKept", "[Proxy]\nIP=\xCF\xF0\xEE\xEA\xF1\xE8\n", "Proxy", "IP",
                            "\xCF\xF0\xEE\xEA\xF1\xE8"}),
    [](const testing::TestParamInfo<IniCase>& p) { return std::string(p.param.name); });

TEST(IniFile, AFolderOfThatNameReadsAsNoFile) {
    TempFolder folder;
    // A directory at the path reads as a missing file, for strings and for integers alike.
    std::filesystem::create_directory(folder.Path() / "test.ini");
    TIniFile ini(folder.Dir() + "test.ini");
    EXPECT_EQ(ini.ReadString("Proxy", "IP", kDefault), kDefault);
    EXPECT_EQ(ini.ReadInteger("Proxy", "Port", 7), 7);
}

TEST(IniFile, NeitherCreatesNorWritesTheFile) {
    TempFolder folder;
    {
        TIniFile missing(folder.Dir() + "missing.ini");
        missing.ReadString("Proxy", "IP", "");
        missing.ReadInteger("Proxy", "Port", 0);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing.ini"));

    const std::string content = "[Proxy]\nIP=1\n";
    std::filesystem::path path = folder.Write("test.ini", content);
    auto written = std::filesystem::last_write_time(path);
    {
        TIniFile ini(path.string());
        ini.ReadString("Proxy", "IP", "");
        ini.ReadString("Proxy", "Missing", "");
    }
    EXPECT_EQ(test::ReadFile(path), content);
    // Reading keeps both the content and the modification time unchanged.
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST(IniFile, DoesNotTouchTheFileBeforeItIsRead) {
    TempFolder folder;
    // The constructor does not read the file: content written after it is still found.
    TIniFile ini(folder.Dir() + "test.ini");
    folder.Write("test.ini", "[Proxy]\nIP=late\n");
    EXPECT_EQ(ini.ReadString("Proxy", "IP", ""), "late");
}

// IP and Port can never come from two versions of the file: whatever happens to it after the
// first call, every key reads the content that call found.
TEST(IniFile, EveryKeyComesFromTheFirstReading) {
    TempFolder folder;
    folder.Write("test.ini", "[Proxy]\nIP=first\nPort=1\n");
    TIniFile ini(folder.Dir() + "test.ini");
    EXPECT_EQ(ini.ReadString("Proxy", "IP", ""), "first");

    folder.Write("test.ini", "[Proxy]\nIP=second\nPort=2\n");
    // The rewritten file is not read again; Port still comes from the first reading, and so do
    // both keys after the file is removed.
    EXPECT_EQ(ini.ReadInteger("Proxy", "Port", 0), 1);
    std::filesystem::remove(folder.Path() / "test.ini");
    EXPECT_EQ(ini.ReadString("Proxy", "IP", ""), "first");
    EXPECT_EQ(ini.ReadInteger("Proxy", "Port", 0), 1);
}

TEST(IniFile, ReadsIntegersByTheTextAndFallsBackToTheDefault) {
    TempFolder folder;
    // A=0 gives 0, not the default. Text that is not a number, or an empty value, gives the
    // default. D is trimmed, and a leading $ reads it as hexadecimal, so $10 gives 16.
    folder.Write("test.ini", "[Proxy]\nA=0\nB=abc\nC=\nD= $10 \n");
    TIniFile ini(folder.Dir() + "test.ini");
    EXPECT_EQ(ini.ReadInteger("Proxy", "A", 7), 0);
    EXPECT_EQ(ini.ReadInteger("Proxy", "B", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Proxy", "C", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Proxy", "D", 7), 16);
    EXPECT_EQ(ini.ReadInteger("Proxy", "Missing", 7), 7);
}

}  // namespace
}  // namespace kursy
