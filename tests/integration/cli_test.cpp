// kursy-cli as a user runs it: the built binary in a folder of its own beside a proxy.ini.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ansi_string.h"
#include "scripted_server.h"

namespace kursy {
namespace {

namespace fs = std::filesystem;
using test::Reply;
using test::ScriptedServer;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class KursyCli : public testing::Test {
  protected:
    KursyCli() : dir_(fs::temp_directory_path() / ("kursy-cli-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        fs::copy_file(KURSY_CLI, dir_ / "kursy-cli", fs::copy_options::overwrite_existing);
    }
    ~KursyCli() override { fs::remove_all(dir_); }

    void WriteProxyIni(int port) {
        std::ofstream(dir_ / "proxy.ini") << "[Proxy]\r\nIP=127.0.0.1\r\nPort=" << port << "\r\n";
    }

    // Runs the copy from another working folder, in the C locale unless told otherwise.
    Result Run(const std::string& args, const std::string& locale = "C") {
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        std::string command = "cd / && env -i LC_ALL=" + locale + " '" +
                              (dir_ / "kursy-cli").string() + "' " + args + " >'" + out.string() +
                              "' 2>'" + err.string() + "'";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    }

    fs::path dir_;
};

TEST_F(KursyCli, PrintsTheHeadlineAndTheRowsOfARealDocumentInUtf8) {
    const std::string body =
        ReadFile(fs::path(KURSY_FIXTURES) / "daily_2012-09-01_cp1251_crlf.xml");
    ScriptedServer server({Reply::Ok(body)});
    WriteProxyIni(server.Port());

    Result r = Run("01.09.2012");

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string expected =
        "Курсы конвертируемых валют, установленные ЦБ на 01.09.2012 г.\n"
        "Цифр. код\tБукв. код\tЕдиниц\tВалюта\tКурс\n"
        "036\tAUD\t1\tАвстралийский доллар\t33,5797\n";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_THAT(r.out, testing::EndsWith("392\tJPY\t100\tЯпонских иен\t41,5156\n"));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2 + 35);
    ASSERT_THAT(server.Requests(), testing::SizeIs(1));
    EXPECT_THAT(
        server.Requests()[0],
        testing::StartsWith("GET http://www.cbr.ru/scripts/XML_daily.asp?date_req=01.09.2012 "));
}

TEST_F(KursyCli, TakesAnIsoDateAndAsksForItInTheUsersFormat) {
    ScriptedServer server({Reply::Ok("<ValCurs/>")});
    WriteProxyIni(server.Port());

    Result r = Run("2003-06-21");

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г.\n"
              "Цифр. код\tБукв. код\tЕдиниц\tВалюта\tКурс\n");
    ASSERT_THAT(server.Requests(), testing::SizeIs(1));
    EXPECT_THAT(server.Requests()[0], testing::HasSubstr("date_req=21.06.2003 HTTP/1.0\r\n"));
}

TEST_F(KursyCli, AFailedLoadPrintsTheMessageAloneAndExitsOne) {
    int port = 0;
    {
        ScriptedServer gone({});
        port = gone.Port();
    }  // nothing listens there any more
    WriteProxyIni(port);

    Result r = Run("01.09.2012");

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Курсы валют не загружены!\n");
}

TEST_F(KursyCli, ADateThatDoesNotReadIsAUsageError) {
    Result r = Run("31.02.2012");

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, testing::HasSubstr("'31.02.2012' is not a valid date"));
    EXPECT_THAT(r.err, testing::HasSubstr("Usage: kursy-cli [DATE]"));
}

TEST_F(KursyCli, AnArgumentInTheTerminalsCharacterSetComesBackAsGiven) {
    Result r = Run("'завтра'", "C.UTF-8");

    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, testing::StartsWith("kursy-cli: 'завтра' is not a valid date\n"));
}

TEST_F(KursyCli, HelpSaysWhatItDoes) {
    Result r = Run("--help");

    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, testing::HasSubstr("proxy.ini"));
    EXPECT_THAT(r.out, testing::HasSubstr("YYYY-MM-DD"));
}

}  // namespace
}  // namespace kursy
