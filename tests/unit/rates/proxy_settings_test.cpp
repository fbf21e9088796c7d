/*
 * Tests ReadProxySettings, which fills a TNMHTTP's Proxy and ProxyPort from the [Proxy] section of
 * proxy.ini in the executable's folder, and reports a failed reading as one "Error" dialog through
 * the recording services. The file cases run in a fixture that moves the process into a temporary
 * working folder and seeds the client with values that reveal whether the reading replaced or kept
 * them. A second overload is fed a TCustomIniFile that throws on a chosen call, to show how far a
 * failed reading gets. Other tests read the packaged proxy.ini and compare ExecutableDir with
 * /proc/self/exe.
 */
#include <errno.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "platform/http/http_client.h"
#include "rates/proxy_settings.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_folder.h"

namespace kursy {
namespace {

using test::TempFolder;

// What stands at exeFolder/proxy.ini, or elsewhere, before the reading.
enum class Place {
    None,
    ExeFolder,
    WorkingFolderOnly,
    FolderNamedLikeTheFile,
    Fifo,         // with no writer: opening it to read could wait forever
    Device,       // a link to /dev/zero, which never ends
    PaddedTo,     // content, then comment lines up to size bytes
    SparseFileOf  // content at the start of a sparse file of size bytes
};

// One file case, giving what the client should hold afterwards.
struct ProxyCase {
    const char* name;
    Place place;
    std::string content;
    const char* wantProxy;
    int wantPort;
    std::size_t size = 0;    // PaddedTo, SparseFileOf
    bool wantError = false;  // the "Error" box
};

void PrintTo(const ProxyCase& c, std::ostream* os) {
    *os << c.name;
}

class ProxySettingsFile : public testing::TestWithParam<ProxyCase> {
  protected:
    // No case writes these values, so finding them afterwards means the reading failed. An absent
    // or non-regular file instead resets the client to an empty proxy and port 0, as NoFile shows.
    void SetUp() override {
        http.Proxy = "left over";
        http.ProxyPort = 99;
        // Moves into a separate working folder, so a lookup by bare relative name would find the
        // copy written there. TearDown moves back because the current folder belongs to the whole
        // process.
        savedWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(workingFolder.Path());
    }
    void TearDown() override { std::filesystem::current_path(savedWorkingFolder); }

    TempFolder exeFolder;
    TempFolder workingFolder;
    std::filesystem::path savedWorkingFolder;
    TNMHTTP http;
    RecordingServices services;
};

TEST_P(ProxySettingsFile, SetsProxyAndPortFromTheFileBesideTheExecutable) {
    const ProxyCase& c = GetParam();
    switch (c.place) {
        case Place::None:
            break;
        case Place::ExeFolder:
            exeFolder.Write("proxy.ini", c.content);
            break;
        case Place::WorkingFolderOnly:
            workingFolder.Write("proxy.ini", c.content);
            break;
        case Place::FolderNamedLikeTheFile:
            std::filesystem::create_directory(exeFolder.Path() / "proxy.ini");
            break;
        case Place::Fifo:
            // A FIFO with no writer; ASSERT ends the test if it cannot be made.
            ASSERT_EQ(::mkfifo((exeFolder.Dir() + "proxy.ini").c_str(), 0600), 0);
            break;
        case Place::Device:
            std::filesystem::create_symlink("/dev/zero", exeFolder.Path() / "proxy.ini");
            break;
        case Place::PaddedTo: {
            std::string text = c.content;
            while (text.size() < c.size) text += ";" + std::string(99, '-') + "\n";
            exeFolder.Write("proxy.ini", text.substr(0, c.size));
            break;
        }
        case Place::SparseFileOf:
            // Extends the written file to size bytes without writing them, giving a large sparse
            // file that costs little disk.
            std::filesystem::resize_file(exeFolder.Write("proxy.ini", c.content), c.size);
            break;
    }

    const auto start = std::chrono::steady_clock::now();
    ReadProxySettings(http, exeFolder.Dir(), services);
    // Far above the real figure: only a wait or a whole read of the file would pass it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    EXPECT_EQ(http.Proxy, c.wantProxy);
    EXPECT_EQ(http.ProxyPort, c.wantPort);
    // A failure must show exactly one dialog titled Error; a success or an absent file shows none.
    if (c.wantError) {
        EXPECT_THAT(services.Events(), testing::ElementsAre(ServiceEvent::ErrorDialog("Error")));
    } else {
        EXPECT_THAT(services.Events(), testing::IsEmpty());
    }
}

// A full section. The cases below vary its letter case, quoting, keys and values.
constexpr const char* kFull = "[Proxy]\nIP=127.0.0.1\nPort=3128\n";
// 1048576 bytes, the largest size the cases below accept.
constexpr std::size_t kMiB = 1 << 20;

// Port is read as a whole number, and 0X hex is allowed: 0X0c38 is 12·256+3·16+8 = 3128. "3128abc"
// gives 0, not 3128. Section and key names match in any letter case, quotes around IP are removed,
// a missing or empty key gives an empty proxy or port 0, and any other section name counts as no
// section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProxySettingsFile,
    testing::Values(
        ProxyCase{"NoFile", Place::None, "", "", 0},
        ProxyCase{"BesideTheExecutable", Place::ExeFolder, kFull, "127.0.0.1", 3128},
        ProxyCase{"OnlyInTheWorkingFolder", Place::WorkingFolderOnly, kFull, "", 0},
        ProxyCase{"AFolderNamedProxyIni", Place::FolderNamedLikeTheFile, "", "", 0},
        ProxyCase{"OtherLetterCase", Place::ExeFolder, "[PROXY]\nip=127.0.0.1\nport=3128\n",
                  "127.0.0.1", 3128},
        ProxyCase{"QuotedIp", Place::ExeFolder, "[Proxy]\nIP=\"proxy.local\"\nPort=8080\n",
                  "proxy.local", 8080},
        ProxyCase{"IpWithoutPort", Place::ExeFolder, "[Proxy]\nIP=127.0.0.1\n", "127.0.0.1", 0},
        ProxyCase{"PortWithoutIp", Place::ExeFolder, "[Proxy]\nPort=3128\n", "", 3128},
        ProxyCase{"EmptyValues", Place::ExeFolder, "[Proxy]\nIP=\nPort=\n", "", 0},
        ProxyCase{"HexPort", Place::ExeFolder, "[Proxy]\nIP=h\nPort=0X0c38\n", "h", 3128},
        ProxyCase{"PortNotANumber", Place::ExeFolder, "[Proxy]\nIP=h\nPort=3128abc\n", "h", 0},
        ProxyCase{"OtherSection", Place::ExeFolder, "[proxy server]\nIP=h\nPort=1\n", "", 0},
        // Only a regular file is read; anything else counts as absent.
        ProxyCase{"AFifoNamedProxyIni", Place::Fifo, "", "", 0},
        ProxyCase{"ADeviceNamedProxyIni", Place::Device, "", "", 0},
        // Up to 1 MiB is a file like any other; past it the reading fails and nothing is set,
        // so the component keeps what it had: the defaults at start-up.
        ProxyCase{"FileOf1MiB", Place::PaddedTo, kFull, "127.0.0.1", 3128, kMiB},
        ProxyCase{"FileOver1MiB", Place::PaddedTo, kFull, "left over", 99, kMiB + 1, true},
        ProxyCase{"SparseFileOf256MiB", Place::SparseFileOf, kFull, "left over", 99, 256 * kMiB,
                  true}),
    [](const testing::TestParamInfo<ProxyCase>& p) { return std::string(p.param.name); });

// When both folders hold a file, only the one beside the executable is read.
TEST_F(ProxySettingsFile, TheExecutablesFolderWinsOverTheWorkingFolder) {
    workingFolder.Write("proxy.ini", "[Proxy]\nIP=working\nPort=1\n");
    exeFolder.Write("proxy.ini", "[Proxy]\nIP=beside\nPort=2\n");
    ReadProxySettings(http, exeFolder.Dir(), services);
    EXPECT_EQ(http.Proxy, "beside");
    EXPECT_EQ(http.ProxyPort, 2);
}

// A reader whose reading fails at its n-th call (counted from 0).
class FailingIniFile : public TCustomIniFile {
  public:
    explicit FailingIniFile(int failAt) : failAt_(failAt) {}

    AnsiString ReadString(const AnsiString&, const AnsiString& ident, const AnsiString&) override {
        if (calls_++ == failAt_) throw std::bad_alloc();
        return ident == "IP" ? "10.0.0.1" : "8080";
    }

  private:
    int failAt_;
    int calls_ = 0;
};

// failAt 0 breaks the first read and nothing changes. At 1 the new IP stays with the old port 99,
// which shows IP is read and stored before Port is read.
struct FailureCase {
    int failAt;
    const char* wantProxy;
    int wantPort;
};

class ProxySettingsFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ProxySettingsFailure, ShowsOneErrorDialogAndKeepsWhatWasSet) {
    const FailureCase& c = GetParam();
    TNMHTTP http;
    http.Proxy = "before";
    http.ProxyPort = 99;
    RecordingServices services;
    FailingIniFile ini(c.failAt);

    // The bad_alloc must not escape; the reading turns it into the dialog.
    EXPECT_NO_THROW(ReadProxySettings(http, ini, services));

    EXPECT_EQ(http.Proxy, c.wantProxy);
    EXPECT_EQ(http.ProxyPort, c.wantPort);
    EXPECT_THAT(services.Events(), testing::ElementsAre(ServiceEvent::ErrorDialog("Error")));
}

INSTANTIATE_TEST_SUITE_P(Steps, ProxySettingsFailure,
                         testing::Values(FailureCase{0, "before", 99},
                                         FailureCase{1, "10.0.0.1", 99}));

// Without the executable's folder there is no file to read, and the working folder is no stand-in.
TEST_F(ProxySettingsFile, AnUnknownExecutableFolderIsAFailureOfTheReading) {
    workingFolder.Write("proxy.ini", "[Proxy]\nIP=working\nPort=1\n");
    // An empty folder string stands for an executable folder that could not be found.
    ReadProxySettings(http, "", services);
    EXPECT_EQ(http.Proxy, "left over");
    EXPECT_EQ(http.ProxyPort, 99);
    EXPECT_THAT(services.Events(), testing::ElementsAre(ServiceEvent::ErrorDialog("Error")));
}

// The package's /etc/kursy/proxy.ini holds only comments, and its example is a working section once
// its lines lose their "; ".
struct ShippedCase {
    const char* name;
    bool uncommentExample;
    const char* wantProxy;
    int wantPort;
};

// No working-folder change here: only the executable's folder is written.
class ShippedProxyIni : public testing::TestWithParam<ShippedCase> {
  protected:
    TempFolder exeFolder;
    TNMHTTP http;
    RecordingServices services;
};

TEST_P(ShippedProxyIni, ReadsAsItsCommentsSay) {
    const ShippedCase& c = GetParam();
    // KURSY_SHIPPED_PROXY_INI is a build-time macro holding the packaged file's path. The file is
    // opened in binary so its line endings pass through unchanged.
    std::ifstream in(KURSY_SHIPPED_PROXY_INI, std::ios::binary);
    ASSERT_TRUE(in) << KURSY_SHIPPED_PROXY_INI;
    std::string text;
    for (std::string line; std::getline(in, line);) {
        // The line after its first two characters; min stops substr from throwing on lines shorter
        // than two.
        const std::string rest = line.substr(std::min<std::size_t>(2, line.size()));
        const bool example =
            line.starts_with("; ") &&
            (rest.starts_with("[Proxy]") || rest.starts_with("IP=") || rest.starts_with("Port="));
        // Only "; " lines that go on with [Proxy], IP= or Port= lose their prefix; every other
        // line, comments included, is kept.
        text += (c.uncommentExample && example ? rest : line) + "\n";
    }
    exeFolder.Write("proxy.ini", text);

    ReadProxySettings(http, exeFolder.Dir(), services);

    EXPECT_EQ(http.Proxy, c.wantProxy);
    EXPECT_EQ(http.ProxyPort, c.wantPort);
    EXPECT_THAT(services.Events(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedProxyIni,
    testing::Values(ShippedCase{"AsShipped", false, "", 0},
                    ShippedCase{"ExampleUncommented", true, "127.0.0.1", 3128}),
    [](const testing::TestParamInfo<ShippedCase>& p) { return std::string(p.param.name); });

TEST(ExecutableDir, IsTheFolderOfTheRunningProgramWithItsSeparator) {
    std::string dir = ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // program_invocation_short_name, declared through errno.h on glibc, is the running program's
    // file name. The folder plus that name must be the same file as /proc/self/exe.
    EXPECT_TRUE(std::filesystem::equivalent(dir + program_invocation_short_name, "/proc/self/exe"));
}

}  // namespace
}  // namespace kursy
