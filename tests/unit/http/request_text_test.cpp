/*
 * Checks how RequestText turns a URL, its parsed parts, a proxy flag and an optional cookie into
 * request text. Each TextCase row names one outcome: a request whose first line is exactly three
 * words, with blanks and bytes of 0x80 or above percent-encoded, or a refusal carrying the bound
 * that was crossed. One parameterized test dispatches on that outcome. A second test builds the
 * largest host, URL and cookie that pass and checks the size of the resulting request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/http/http_errors.h"
#include "platform/http/request_text.h"
#include "platform/http/url.h"
#include "tests/support/expect_failure.h"

namespace kursy {
namespace {

using namespace std::string_literals;

// Line expects request text; Unsupported expects EUnsupportedUrl; BadResponse expects
// EBadResponse.
enum class Made { Line, Unsupported, BadResponse };

// What the request builder makes of a URL, its parts and a cookie, whatever path led there.
struct TextCase {
    const char* name;
    std::string url;
    HttpUrl parts;
    // When true, the rows expect the whole escaped URL string in the first line; otherwise they
    // expect the escaped path from the parts.
    bool viaProxy = false;
    std::optional<std::string> cookie = std::nullopt;
    Made made = Made::Line;
    HttpLimit limit = HttpLimit::None;  // the bound a refusal names, if any
    // Checked only when made is Line; refusal rows leave it empty.
    std::string firstLine = "";
};

// gtest prints this when a row fails, so the report shows the row name rather than raw struct
// bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// A URL on host "h" of exactly the given length, before escaping.
std::string UrlOfLength(std::size_t length, char fill = 'a') {
    return "http://h/" + std::string(length - 9, fill);
}

// One character over the host bound, so it must be refused.
const std::string kLongHost(kMaxHostLength + 1, 'h');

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
    {.name = "EightBitBytesInAPathArePercentEncoded",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/\xD0\x9A x?\x80\xFF%41"},
     .firstLine = "GET /%D0%9A%20x?%80%FF%41 HTTP/1.0"},
    {.name = "EightBitBytesInAProxiedUrlArePercentEncoded",
     .url = "http://h/\xD1\x83",
     .parts = {"h", 80, "h", "/\xD1\x83"},
     .viaProxy = true,
     .firstLine = "GET http://h/%D1%83 HTTP/1.0"},
    {.name = "EightBitByteInTheHostIsRefused",
     .url = "http://h/",
     .parts = {"h\xD0", 80, "h", "/"},
     .viaProxy = true,
     .made = Made::Unsupported},
    {.name = "HostOverItsBoundIsRefused",
     .url = "http://h/",
     .parts = {kLongHost, 80, kLongHost, "/"},
     .viaProxy = true,
     .made = Made::Unsupported,
     .limit = HttpLimit::HostLength},
    {.name = "UrlAtTheBoundGoes",
     .url = UrlOfLength(kMaxUrlLength),
     .parts = {"h", 80, "h", UrlOfLength(kMaxUrlLength).substr(8)},
     .viaProxy = true,
     .firstLine = "GET " + UrlOfLength(kMaxUrlLength) + " HTTP/1.0"},
    {.name = "UrlOverTheBoundIsRefusedOnADirectConnectionToo",
     .url = UrlOfLength(kMaxUrlLength + 1),
     .parts = {"h", 80, "h", UrlOfLength(kMaxUrlLength + 1).substr(8)},
     .made = Made::Unsupported,
     .limit = HttpLimit::UrlLength},
    // 2 728 bytes of 0x80 or above go out as 8 184.
    {.name = "EscapesCountTowardsTheUrlBound",
     .url = UrlOfLength(9 + 2728, '\xD0'),
     .parts = {"h", 80, "h", "/"},
     .made = Made::Unsupported,
     .limit = HttpLimit::UrlLength},
    {.name = "CookieAtItsBoundGoes",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/"},
     .cookie = std::string(kMaxCookieLength, 'c'),
     .firstLine = "GET / HTTP/1.0"},
    {.name = "CookieOverItsBoundIsRefused",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/"},
     .cookie = std::string(kMaxCookieLength + 1, 'c'),
     .made = Made::BadResponse,
     .limit = HttpLimit::CookieLength},
    {.name = "DeleteInTheCookieIsRefused",
     .url = "http://h/",
     .parts = {"h", 80, "h", "/"},
     .cookie = "a=1\x7F",
     .made = Made::BadResponse},
};

class RequestLine : public testing::TestWithParam<TextCase> {};

TEST_P(RequestLine, IsThreeWordsOrNothing) {
    const TextCase& c = GetParam();
    // Captures the row by reference; it is run either by ExpectFailure or directly below.
    auto make = [&c] { return RequestText(c.url, c.parts, c.viaProxy, c.cookie); };
    switch (c.made) {
        case Made::Unsupported:
            // ExpectFailure checks both the exception type and the limit it names, which is None
            // for refusals caused by a character.
            test::ExpectFailure<EUnsupportedUrl>(make, c.limit);
            return;
        case Made::BadResponse:
            test::ExpectFailure<EBadResponse>(make, c.limit);
            return;
        case Made::Line:
            break;
    }
    const std::string text = make();
    // If no CRLF is present, find returns npos and the whole text is compared.
    const std::string firstLine = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(firstLine, c.firstLine);
    // Exactly two blanks means no raw blank from the path, host or URL reached the request line.
    EXPECT_EQ(std::count(firstLine.begin(), firstLine.end(), ' '), 2);
}

// The longest URL, host and cookie that pass, through a proxy: what any answer can make the
// client send stays a small request.
TEST(RequestText, StaysUnder16KiBWhateverTheAnswers) {
    const std::string host(kMaxHostLength, 'h');
    const std::string url =
        "http://" + host + "/" +
        std::string(kMaxUrlLength - host.size() - 8 - 3 * std::size_t{100}, 'a') +
        std::string(100, '\xD0');
    const HttpUrl parts{host, 80, host, url.substr(7 + host.size())};
    const std::string text = RequestText(url, parts, true, std::string(kMaxCookieLength, 'c'));
    EXPECT_LT(text.size(), 16384u);
    // The first line is "GET " (4), the escaped URL (kMaxUrlLength) and " HTTP/1.0" (9), so CRLF
    // starts right after them.
    EXPECT_EQ(text.find("\r\n"), 4 + kMaxUrlLength + 9);
}

// Rows are named by their name field, so those names must be unique and made of identifier
// characters.
INSTANTIATE_TEST_SUITE_P(Targets, RequestLine, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace kursy
