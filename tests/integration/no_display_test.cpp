// kursy where Qt finds no window system: one line that says why and what to use instead, status 1,
// and no abort.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_copy.h"

namespace kursy {
namespace {

using test::ProgramCopy;
using test::RunResult;

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> env;
    std::string cause;
};

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, SaysSoInOneLineAndExitsOne) {
    ProgramCopy kursy(KURSY_PROGRAM);
    kursy.UseLoopbackProxy(9);  // never reached: the program ends before its start-up load

    RunResult r = kursy.Run({}, GetParam().env);

    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kursy: " + GetParam().cause + "; курсы без окна покажет kursy-cli\n");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, NoDisplay,
    testing::Values(
        NoDisplayCase{
            "nothing_set", {"LC_ALL=C"}, "нет дисплея: не заданы DISPLAY и WAYLAND_DISPLAY"},
        NoDisplayCase{"empty_display",
                      {"LC_ALL=C", "DISPLAY="},
                      "нет дисплея: не заданы DISPLAY и WAYLAND_DISPLAY"},
        // A display number no X server has: the socket is missing, nothing is looked up.
        NoDisplayCase{"no_such_x_server",
                      {"LC_ALL=ru_RU.UTF-8", "DISPLAY=:987"},
                      "не удалось открыть дисплей «:987»"},
        NoDisplayCase{"no_such_platform",
                      {"LC_ALL=C", "QT_QPA_PLATFORM=nosuch"},
                      "платформа Qt «nosuch» не запустилась"}),
    [](const testing::TestParamInfo<NoDisplayCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy
