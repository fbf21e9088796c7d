#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "http_errors.h"
#include "request_text.h"
#include "url.h"

namespace kursy {
namespace {

using namespace std::string_literals;

enum class Made { Line, Unsupported, BadResponse };

// What the request builder makes of a URL, its parts and a cookie, whatever path led there.
struct TextCase {
    const char* name;
    std::string url;
    HttpUrl parts;
    bool viaProxy = false;
    std::optional<std::string> cookie = std::nullopt;
    Made made = Made::Line;
    std::string firstLine = "";
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kTextCases[] = {
    {.name = "BlanksInAPathGoAsPercent20",
     .url = "http://h/a b",
     .parts = {"h", 80, "h", "/a b?c d "},
     .firstLine = "GET /a%20b?c%20d%20 HTTP/1.0"},
    {.name = "BlanksInAProxiedUrlGoAsPercent20",
     .url = "http://h/a b",
     .parts = {"h", 80, "h", "/a b"},
     .viaProxy = true,
     .firstLine = "GET http://h/a%20b HTTP/1.0"},
    {.name = "CookieWithBlanksGoesAsItIs",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/"},
     .cookie = "a=1; path=/",
     .firstLine = "GET / HTTP/1.0"},
    {.name = "CarriageReturnInThePathIsRefused",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/a\rX: 1"},
     .made = Made::Unsupported},
    {.name = "NulInAProxiedUrlIsRefused",
     .url = "http://h/a\0"s,
     .parts = {"h", 80, "h", "/a"},
     .viaProxy = true,
     .made = Made::Unsupported},
    {.name = "LineFeedInTheHostIsRefused",
     .url = "http://h/",
     .parts = {"h\nX: 1", 80, "h", "/"},
     .made = Made::Unsupported},
    {.name = "BlankInTheHostIsRefused",
     .url = "http://h/",
     .parts = {"h x", 80, "h", "/"},
     .made = Made::Unsupported},
    {.name = "DeleteInTheCookieIsRefused",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/"},
     .cookie = "a=1\x7F",
     .made = Made::BadResponse},
};

class RequestLine : public testing::TestWithParam<TextCase> {};

TEST_P(RequestLine, IsThreeWordsOrNothing) {
    const TextCase& c = GetParam();
    auto make = [&c] { return RequestText(c.url, c.parts, c.viaProxy, c.cookie); };
    switch (c.made) {
        case Made::Unsupported:
            EXPECT_THROW(make(), EUnsupportedUrl);
            return;
        case Made::BadResponse:
            EXPECT_THROW(make(), EBadResponse);
            return;
        case Made::Line:
            break;
    }
    const std::string text = make();
    const std::string firstLine = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(firstLine, c.firstLine);
    EXPECT_EQ(std::count(firstLine.begin(), firstLine.end(), ' '), 2);
}

INSTANTIATE_TEST_SUITE_P(Targets, RequestLine, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace kursy
