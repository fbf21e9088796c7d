#include <gtest/gtest.h>

#include <string>

#include "platform/http/http_errors.h"
#include "platform/http/url.h"
#include "tests/support/expect_failure.h"

namespace kursy {
namespace {

struct SplitCase {
    const char* url;
    const char* host;
    int port;
    const char* path;
};

class UrlSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(UrlSplit, TakesHostPortAndPath) {
    const SplitCase& c = GetParam();
    HttpUrl parts = SplitUrl(c.url);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlSplit,
    testing::Values(SplitCase{"http://www.cbr.ru/scripts/XML_daily.asp?date_req=21.06.2003",
                              "www.cbr.ru", 80, "/scripts/XML_daily.asp?date_req=21.06.2003"},
                    // Slashes of the query stay in the path; the host ends at the first one.
                    SplitCase{"http://www.cbr.ru/scripts/XML_daily.asp?date_req=06/21/2003",
                              "www.cbr.ru", 80, "/scripts/XML_daily.asp?date_req=06/21/2003"},
                    SplitCase{"HTTP://127.0.0.1:8080/a", "127.0.0.1", 8080, "/a"},
                    SplitCase{"http://host:0/", "host", 0, "/"},
                    SplitCase{"http://host", "host", 80, "/"},
                    // Only the authority can hold userinfo.
                    SplitCase{"http://host/a@b", "host", 80, "/a@b"}));

TEST(UrlSplit, RefusesWhatItCannotFetch) {
    for (const char* url :
         {"https://www.cbr.ru/", "HtTpS://127.0.0.1/", "ftp://host/", "www.cbr.ru/scripts",
          "http:/host/", "http://host:port/", "http://host:65536/", "http://host:/",
          "http://other host/", "http://host\r\nX: 1/", "http://host\x7F/", "http://a@b/",
          "http://user:password@host/", "http://@host/", "http://h\xD0\xBE\xD1\x81t/"}) {
        SCOPED_TRACE(url);
        test::ExpectFailure<EUnsupportedUrl>([url] { SplitUrl(url); }, HttpLimit::None);
    }
}

TEST(UrlSplit, TakesHostNamesUpToTheLongestTheNameSystemHolds) {
    const std::string longest(kMaxHostLength, 'h');
    EXPECT_EQ(SplitUrl("http://" + longest + "/").host, longest);
    test::ExpectFailure<EUnsupportedUrl>([&] { SplitUrl("http://" + longest + "h/"); },
                                         HttpLimit::HostLength);
}

struct LocationCase {
    const char* current;
    const char* location;
    const char* target;
};

class RedirectTarget : public testing::TestWithParam<LocationCase> {};

TEST_P(RedirectTarget, FollowsTheLocationForm) {
    const LocationCase& c = GetParam();
    EXPECT_EQ(ResolveLocation(SplitUrl(c.current), c.location), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RedirectTarget,
    testing::Values(LocationCase{"http://h:81/dir/doc.asp?d=06/21/2003", "other.asp",
                                 "http://h:81/dir/other.asp"},
                    LocationCase{"http://h/doc", "next", "http://h/next"},
                    LocationCase{"http://h:81/dir/doc", "/root?q=1", "http://h:81/root?q=1"},
                    LocationCase{"http://h:81/dir/doc", "http://other/x", "http://other/x"},
                    LocationCase{"http://h/dir/doc", "https://other/x", "https://other/x"},
                    LocationCase{"http://h/dir/doc", "page:2", "http://h/dir/page:2"},
                    // The fragment is left out, wherever it stands and whatever it holds.
                    LocationCase{"http://h:81/dir/doc", "/next?a=1#part/x", "http://h:81/next?a=1"},
                    LocationCase{"http://h/dir/doc", "other#x/y", "http://h/dir/other"},
                    LocationCase{"http://h/dir/doc", "http://other#frag", "http://other"},
                    LocationCase{"http://h:81/dir/doc?q=1", "#top", "http://h:81/dir/doc?q=1"}));

TEST(RedirectTarget, NeedsALocation) {
    EXPECT_THROW(ResolveLocation(SplitUrl("http://h/"), ""), EUnsupportedUrl);
}

}  // namespace
}  // namespace kursy
