/*
 * Tests the guard in three ways. A table of proxy.ini texts is checked against ProxyIniRisk. Link
 * cases check that ProgramFolder follows a symlink to its target's folder. Two tests run a copy of
 * /bin/true through ProgramCopy::Run. Each case builds its own ProgramCopy folders, so no case
 * sees another's proxy.ini.
 */
#include "tests/support/loopback_guard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/program_copy.h"

namespace kursy::test {
namespace {

namespace fs = std::filesystem;

// One proxy.ini text and whether the guard should pass it; name becomes the suffix of the test's
// name.
struct IniCase {
    const char* name;
    const char* text;  // nullptr: no proxy.ini
    bool staysHere;
};

class ProxyIniGuard : public testing::TestWithParam<IniCase> {};

// Only whether the risk is empty is compared; the risk text is printed when the expectation fails.
TEST_P(ProxyIniGuard, PassesOnlyALiteralLoopbackProxy) {
    ProgramCopy copy("/bin/true");
    if (GetParam().text != nullptr) copy.WriteProxyIni(GetParam().text);

    const std::string risk = ProxyIniRisk(copy.Dir());

    EXPECT_EQ(risk.empty(), GetParam().staysHere) << risk;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyIniGuard,
    testing::Values(IniCase{"loopback", "[Proxy]\nIP=127.0.0.1\nPort=3128\n", true},
                    IniCase{"other_loopback_address", "[proxy]\r\nip = 127.8.9.10\r\n", true},
                    IniCase{"no_file", nullptr, false},
                    IniCase{"no_proxy", "[Proxy]\nIP=\nPort=3128\n", false},
                    IniCase{"other_section", "[Other]\nIP=127.0.0.1\n", false},
                    IniCase{"host_name", "[Proxy]\nIP=localhost\nPort=3128\n", false},
                    IniCase{"short_form_looked_up", "[Proxy]\nIP=127.1\nPort=3128\n", false},
                    IniCase{"off_machine", "[Proxy]\nIP=10.0.0.1\nPort=3128\n", false},
                    IniCase{"ipv6_loopback", "[Proxy]\nIP=::1\nPort=3128\n", false},
                    IniCase{"first_key_wins", "[Proxy]\nIP=10.0.0.1\nIP=127.0.0.1\n", false}),
    [](const testing::TestParamInfo<IniCase>& row) { return row.param.name; });

// A program started through a link reads the proxy.ini beside the file the link leads to (as the
// package's /usr/bin links lead to /usr/lib/kursy), never the one beside the link.
struct LinkCase {
    const char* name;
    // Whether a proxy.ini with a loopback proxy is written beside the link, and on the next line
    // beside its target.
    bool besideLink;
    bool besideTarget;
    bool staysHere;
};

class LinkedProgramGuard : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkedProgramGuard, ReadsTheProxyIniBesideTheLinksTarget) {
    const LinkCase& c = GetParam();
    ProgramCopy target("/bin/true");
    ProgramCopy link("/bin/true");
    // The link sits in a second copy's folder and points at the first copy's file, so the
    // proxy.ini of each folder can be set on its own.
    const fs::path linked = link.Dir() / "linked";
    fs::create_symlink(target.Dir() / "true", linked);
    if (c.besideLink) link.UseLoopbackProxy(9);
    if (c.besideTarget) target.UseLoopbackProxy(9);

    const std::string risk = ProxyIniRisk(ProgramFolder(linked));

    EXPECT_EQ(risk.empty(), c.staysHere) << risk;
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedProgramGuard,
                         testing::Values(LinkCase{"beside_the_target", false, true, true},
                                         LinkCase{"beside_the_link_only", true, false, false}),
                         [](const testing::TestParamInfo<LinkCase>& row) {
                             return row.param.name;
                         });

TEST(ProgramCopyGuard, RefusesToRunWithoutALoopbackProxyOutsideANamespace) {
    // Inside such a namespace the guard passes anything, so the refusal could not be seen there.
    if (NetworkIsLoopbackOnly()) GTEST_SKIP() << "in a loopback-only namespace, everything may run";
    ProgramCopy copy("/bin/true");
    // A host name is never a literal loopback address, so ProxyIniRisk is not empty here and Run
    // must throw before it forks.
    copy.WriteProxyIni("[Proxy]\nIP=www.cbr.ru\nPort=80\n");

    EXPECT_THROW(copy.Run({}), std::logic_error);
}

TEST(ProgramCopyGuard, RunsBesideALoopbackProxy) {
    ProgramCopy copy("/bin/true");
    copy.UseLoopbackProxy(9);

    // A literal loopback proxy lets Run go ahead; /bin/true exits with 0.
    EXPECT_EQ(copy.Run({}).status, 0);
}

}  // namespace
}  // namespace kursy::test
