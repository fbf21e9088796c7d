/*
 * Drives TNMHTTP against scripted loopback servers, one WireCase per scenario: each row lists the
 * replies a server plays, the exact requests the client must send, and either the expected body
 * and header or the expected exception class and HttpLimit. The single parameterised test fills
 * port placeholders into replies, URLs and expected requests, runs each Get of the row in turn on
 * one client, and checks the outcome, the time taken and what every server recorded. It ends with
 * one more Get through a loopback proxy, which shows that the component is idle again and which
 * cookie it now sends to a chosen origin.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.h"
#include "tests/support/expected_request.h"
#include "tests/support/loopback_port.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::DirectRequest;
using test::ProxiedRequest;
using test::Reply;
using test::ScriptedServer;

// The server's port is still a placeholder here; kPath is the request target the client must send
// for this URL when it goes direct.
const char* const kUrl = "http://127.0.0.1:{port}/scripts/XML_daily.asp?date_req=21.06.2003";
const char* const kPath = "/scripts/XML_daily.asp?date_req=21.06.2003";
// Each row that asks for this URL, or for a BankUrlOfLength, sets a loopback proxy, so the request
// line carries the whole URL to that proxy.
const char* const kBankUrl = "http://www.cbr.ru/scripts/XML_daily.asp?date_req=21.06.2003";

// Status line with the reason "Reason", then the given fields (each carrying its own CRLF), the
// blank line and the body, all in one step; Status(404) sends "HTTP/1.0 404 Reason" followed by
// two CRLFs.
Reply Status(int status, const std::string& fields = "", const std::string& body = "") {
    return Reply().Send("HTTP/1.0 " + std::to_string(status) + " Reason\r\n" + fields + "\r\n" +
                        body);
}
// The Location field goes before the extra fields, so the extra text is appended after "Location:
// <target>" and its CRLF.
Reply Redirect(int status, const std::string& location, const std::string& fields = "") {
    return Status(status, "Location: " + location + "\r\n" + fields);
}
// count copies of one reply, for rows where every exchange is answered alike.
std::vector<Reply> Times(int count, const Reply& reply) {
    return std::vector<Reply>(count, reply);
}

// 512 bytes, the values 0 to 255 twice over, so NUL, CR, LF and every byte above 127 occur in a
// body that must arrive unchanged.
std::string AllByteValues() {
    std::string bytes;
    for (int round = 0; round < 2; ++round) {
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The exception class a row expects from its last Get; None means that Get must return normally.
enum class Failure {
    None,
    Unsupported,
    HostNotFound,
    Connect,
    Transfer,
    TimedOut,
    Limit,
    BadResponse
};

// Compares the dynamic type of the caught exception with the expected class by dynamic_cast; None
// yields false.
bool Matches(Failure failure, const ESocketError& error) {
    switch (failure) {
        case Failure::Unsupported:
            return dynamic_cast<const EUnsupportedUrl*>(&error) != nullptr;
        case Failure::HostNotFound:
            return dynamic_cast<const EHostNotFound*>(&error) != nullptr;
        case Failure::Connect:
            return dynamic_cast<const EConnectFailed*>(&error) != nullptr;
        case Failure::Transfer:
            return dynamic_cast<const ETransferFailed*>(&error) != nullptr;
        case Failure::TimedOut:
            return dynamic_cast<const ETimedOut*>(&error) != nullptr;
        case Failure::Limit:
            return dynamic_cast<const ELimitExceeded*>(&error) != nullptr;
        case Failure::BadResponse:
            return dynamic_cast<const EBadResponse*>(&error) != nullptr;
        case Failure::None:
            return false;
    }
    return false;
}

// A relative location ending in "/" resolves inside the current folder: the URL grows by it at
// every hop.
const std::string kHop = std::string(1000, 'd') + "/";

// GrownPath(2) is "/scripts/" followed by two 1001-byte hops: 9 + 2002 = 2011 bytes.
std::string GrownPath(int hops) {
    std::string path = "/scripts/";
    for (int hop = 0; hop < hops; ++hop) path += kHop;
    return path;
}

// Eight hops keep the URL under 8 KiB (about 8 040 bytes); the ninth would pass it.
std::vector<std::string> GrowingRequests() {
    // The first request is the row's own path and each of the eight followed redirects adds one
    // hop; the ninth reply's location is refused before a request goes out, so the server records
    // nine requests for nine replies.
    std::vector<std::string> requests = {DirectRequest(kPath)};
    for (int hops = 1; hops <= 8; ++hops) requests.push_back(DirectRequest(GrownPath(hops)));
    return requests;
}

// A proxied URL of the bank of exactly the given length.
std::string BankUrlOfLength(std::size_t length) {
    // The length counts the origin: BankUrlOfLength(8192) is the 18-byte origin plus 8174 letters
    // 'a', and the rows at 8192 and 8193 sit on either side of the URL bound.
    const std::string origin = "http://www.cbr.ru/";
    return origin + std::string(length - origin.size(), 'a');
}

// 4096 bytes in all ("a=" plus 4094) is kept and sent back; the other is 4097 bytes and is refused
// with HttpLimit::CookieLength.
const std::string kCookie4KiB = "a=" + std::string(4094, 'c');
const std::string kCookieOver4KiB = "a=" + std::string(4095, 'c');

// One exchange scenario: the server's replies beside the exact requests the client must send.
// URLs, proxy and expected requests may name {port} (the server), {port+65536}, {port2} (a second
// server) and {dead} (a port nobody listens on); replies may name {port2} and {dead}.
struct WireCase {
    // Becomes the test's instance name and what PrintTo shows.
    const char* name;
    std::vector<Reply> replies;
    std::vector<std::string> requests;
    // Expected body after the last Get, compared only when no failure is expected.
    std::string body = "";
    Failure failure = Failure::None;
    HttpLimit limit = HttpLimit::None;  // the bound the failure names, if any
    std::optional<std::string> header = std::nullopt;
    std::vector<std::string> urls = {kUrl};  // Gets in turn on one client; only the last may fail
    std::string proxy = "";
    // Text rather than a number so it can name {port} or {port+65536}; the test parses it with
    // std::stoi after filling.
    std::string proxyPort = "0";
    // A second server's script and the requests it must record; both empty by default, so a row
    // that names no second server expects that server to see no request.
    std::vector<Reply> replies2 = {};
    std::vector<std::string> requests2 = {};
    // Rows lower the silence or whole-exchange bound to reach a timeout quickly.
    std::chrono::milliseconds silence = 5s;
    std::chrono::milliseconds exchange = 120s;
    // Counts every request of one Get, redirects and repeats included: with 3, the row whose third
    // reply is a 200 succeeds, while three redirects in a row fail with HttpLimit::Exchanges.
    int maxExchanges = 20;
    // 1 MiB by default; with 64, a 64-byte body passes and a 65-byte one fails with
    // HttpLimit::ResponseSize.
    std::size_t maxBody = 1 << 20;
    const char* cookieAfter = nullptr;  // the cookie the component then sends to nextUrl
    std::string nextUrl = "http://127.0.0.1:{port}/";  // asked for last, through a proxy
    std::string nextHost = "127.0.0.1";                // nextUrl's host
    std::chrono::seconds within = 60s;  // the last Get ends by then, far above the real figure
};

// Lets gtest show a row by its name.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

// In the status rows a reply with no readable numeric status counts as 0 and ends the Get, as do
// 298, 400, 404 and 500, each keeping the body; 299, 303 and 399 ask again for the same URL; 300,
// 301 and 302 follow the Location, resolved against the current path. A Set-Cookie is kept from
// 300, 302 and 303 and then sent to the same host and port only, but never from 200, 299 or 399.
const WireCase kWireCases[] = {
    // The status table.
    {.name = "Status200",
     .replies = {Reply::Ok("<ValCurs/>")},
     .requests = {DirectRequest(kPath)},
     .body = "<ValCurs/>",
     .header = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n"},
    {.name = "Status0WithoutStatusLine",
     .replies = {Reply().Send("<html>\r\n\r\nbody")},
     .requests = {DirectRequest(kPath)},
     .body = "body",
     .header = "<html>\r\n\r\n"},
    {.name = "Status0WhenNotANumber",
     .replies = {Reply().Send("HTTP/1.0 3O2 Found\r\nLocation: /x\r\n\r\nbody")},
     .requests = {DirectRequest(kPath)},
     .body = "body"},
    {.name = "Status298Ends",
     .replies = {Status(298, "", "b")},
     .requests = {DirectRequest(kPath)},
     .body = "b"},
    {.name = "Status299Repeats",
     .replies = {Status(299, "", "first"), Status(200, "", "second")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath)},
     .body = "second"},
    {.name = "Status300RedirectsBesideTheDocument",
     .replies = {Redirect(300, "other.asp"), Status(200, "", "moved")},
     .requests = {DirectRequest("/scripts/XML_daily.asp?date_req=06/21/2003"),
                  DirectRequest("/scripts/other.asp")},
     .body = "moved",
     .urls = {"http://127.0.0.1:{port}/scripts/XML_daily.asp?date_req=06/21/2003"}},
    {.name = "Status301RedirectsToAPathOnTheSameHostAndPort",
     .replies = {Status(301, "location: /moved?a=1\r\n"), Status(200, "", "moved")},
     .requests = {DirectRequest(kPath), DirectRequest("/moved?a=1")},
     .body = "moved"},
    {.name = "Status302RedirectsToAnotherPort",
     .replies = {Redirect(302, "http://127.0.0.1:{port2}/final", "Content-Length: 0\r\n")},
     .requests = {DirectRequest(kPath)},
     .body = "there",
     .header = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n",
     .replies2 = {Reply::Ok("there")},
     .requests2 = {DirectRequest("/final")}},
    {.name = "Status303RepeatsTheSameUrl",
     .replies = {Redirect(303, "/elsewhere"), Status(200, "", "same")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath)},
     .body = "same"},
    {.name = "Status399RepeatsTheSameUrl",
     .replies = {Status(399), Status(200, "", "same")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath)},
     .body = "same"},
    {.name = "Status400EndsWithoutFailure",
     .replies = {Status(400, "", "bad")},
     .requests = {DirectRequest(kPath)},
     .body = "bad"},
    {.name = "Status404KeepsTheErrorPage",
     .replies = {Reply().Send("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\n"
                              "<html><body>Not here</body></html>")},
     .requests = {DirectRequest(kPath)},
     .body = "<html><body>Not here</body></html>",
     .header = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\n"},
    {.name = "Status500EndsWithoutFailure",
     .replies = {Status(500, "", "oops")},
     .requests = {DirectRequest(kPath)},
     .body = "oops"},

    // Cookies.
    {.name = "CookieOfARedirectGoesWithEveryLaterRequest",
     .replies = {Redirect(302, "/next", "SET-COOKIE: sid=1; path=/\r\n"), Reply::Ok("a"),
                 Reply::Ok("b")},
     .requests = {DirectRequest(kPath), DirectRequest("/next", "sid=1; path=/"),
                  DirectRequest(kPath, "sid=1; path=/")},
     .body = "b",
     .urls = {kUrl, kUrl},
     .cookieAfter = "sid=1; path=/"},
    {.name = "CookieReplacedByALaterRedirectButNotBy399",
     .replies = {Status(303, "Set-Cookie: a=1\r\n"), Redirect(302, "/x", "Set-Cookie: b=2\r\n"),
                 Status(399, "Set-Cookie: c=3\r\n"), Reply::Ok("done")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath, "a=1"), DirectRequest("/x", "b=2"),
                  DirectRequest("/x", "b=2")},
     .body = "done",
     .cookieAfter = "b=2"},
    {.name = "CookieKeptFrom300On",
     .replies = {Status(299, "Set-Cookie: a=1\r\n"), Redirect(300, "/y", "Set-Cookie: b=2\r\n"),
                 Reply::Ok("done")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath), DirectRequest("/y", "b=2")},
     .body = "done",
     .cookieAfter = "b=2"},
    {.name = "CookieOfA200IsNotKept",
     .replies = {Status(200, "Set-Cookie: a=1\r\n"), Reply::Ok("b")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath)},
     .body = "b",
     .urls = {kUrl, kUrl}},

    // Through a proxy.
    {.name = "ProxyGetsTheWholeUrl",
     .replies = {Reply::Ok("p")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru")},
     .body = "p",
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "ProxyPortCountsItsLow16Bits",
     .replies = {Reply::Ok("p")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru")},
     .body = "p",
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port+65536}"},
    {.name = "ProxyCarriesTheRedirectToAnotherHost",
     .replies = {Redirect(302, "http://other.example:8080/x?y=1"), Reply::Ok("p")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru"),
                  ProxiedRequest("http://other.example:8080/x?y=1", "other.example")},
     .body = "p",
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "ProxyPortZeroFails",
     .replies = {},
     .requests = {},
     .failure = Failure::Connect,
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "0"},
    {.name = "ProxyNameWithAPortIsNotFound",
     .replies = {},
     .requests = {},
     .failure = Failure::HostNotFound,
     .urls = {kBankUrl},
     .proxy = "127.0.0.1:{port}",
     .proxyPort = "{port}"},

    // Failures before or during the exchange.
    {.name = "EmptyHostIsNotFound",
     .replies = {},
     .requests = {},
     .failure = Failure::HostNotFound,
     .urls = {"http:///scripts/XML_daily.asp"}},
    {.name = "RefusedConnectionFails",
     .replies = {},
     .requests = {},
     .failure = Failure::Connect,
     .urls = {"http://127.0.0.1:{dead}/"}},
    {.name = "HttpsFailsAtOnce",
     .replies = {},
     .requests = {},
     .failure = Failure::Unsupported,
     .urls = {"HTTPS://127.0.0.1:{port}/"}},
    {.name = "RedirectToHttpsFails",
     .replies = {Redirect(302, "https://127.0.0.1/")},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::Unsupported},
    {.name = "RedirectWithoutLocationFails",
     .replies = {Status(302)},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::Unsupported},
    {.name = "ResetFails",
     .replies = {Reply().Send("HTTP/1.0 200 OK\r\n\r\npart").Pause(50ms).Reset()},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::Transfer},

    // Where the header and the body end.
    {.name = "CloseAtOnceGivesAnEmptyBody",
     .replies = {Reply()},
     .requests = {DirectRequest(kPath)},
     .body = "",
     .header = ""},
    {.name = "CloseInsideTheHeader",
     .replies = {Reply().Send("HTTP/1.0 200 OK\r\nContent-Ty")},
     .requests = {DirectRequest(kPath)},
     .body = "",
     .header = "HTTP/1.0 200 OK\r\nContent-Ty"},
    {.name = "CloseInsideTheBodyKeepsWhatCame",
     .replies = {Status(200, "Content-Length: 100\r\n", "part")},
     .requests = {DirectRequest(kPath)},
     .body = "part"},
    {.name = "ContentLengthSmallerThanTheBodyKeepsEveryByte",
     .replies = {Status(200, "Content-Length: 3\r\n", "abcdef")},
     .requests = {DirectRequest(kPath)},
     .body = "abcdef"},
    {.name = "KeepAliveWithLengthEndsTheBody",
     .replies = {Reply()
                     .Send("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\n")
                     .Send("hello and more")
                     .Hold()},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru")},
     .body = "hello",
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}",
     .silence = 2s},
    {.name = "ProxyKeepAliveWithLengthEndsTheBody",
     .replies =
         {Status(200, "Proxy-Connection: KEEP-ALIVE\r\ncontent-length:  3 \r\n", "abc").Hold()},
     .requests = {DirectRequest(kPath)},
     .body = "abc",
     .silence = 2s},
    {.name = "KeepAliveWithoutLengthReadsToTheClose",
     .replies = {Status(200, "Connection: keep-alive\r\n", "all of it")},
     .requests = {DirectRequest(kPath)},
     .body = "all of it"},
    {.name = "LoneLineFeedsEndTheHeader",
     .replies = {Reply().Send("HTTP/1.0 200 OK\nX: y\n\nbody\n\nmore")},
     .requests = {DirectRequest(kPath)},
     .body = "body\n\nmore",
     .header = "HTTP/1.0 200 OK\nX: y\n\n"},
    {.name = "CrLfThenLfEndsTheHeader",
     .replies = {Reply().SendInPieces("HTTP/1.0 200 OK\r\nA: b\r\n\r\n\r\nbody", {1, 2, 3})},
     .requests = {DirectRequest(kPath)},
     .body = "\r\nbody",
     .header = "HTTP/1.0 200 OK\r\nA: b\r\n\r\n"},
    {.name = "AllByteValuesInVariedPieces",
     .replies = {Reply().SendInPieces("HTTP/1.0 200 OK\r\n\r\n" + AllByteValues(),
                                      {1, 7, 64, 3, 200, 13, 2})},
     .requests = {DirectRequest(kPath)},
     .body = AllByteValues()},

    // Limits.
    {.name = "SilenceBeforeTheHeaderTimesOut",
     .replies = {Reply().Hold()},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::TimedOut,
     .limit = HttpLimit::Silence,
     .silence = 200ms},
    {.name = "SilenceInsideTheBodyTimesOut",
     .replies = {Reply().Send("HTTP/1.0 200 OK\r\n\r\npart").Hold()},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::TimedOut,
     .limit = HttpLimit::Silence,
     .silence = 200ms},
    {.name = "SlowButNeverSilentSucceeds",
     .replies = {Reply().SendInPieces("HTTP/1.0 200 OK\r\n\r\nslowly", {4}, 100ms)},
     .requests = {DirectRequest(kPath)},
     .body = "slowly",
     .silence = 400ms},
    {.name = "TooManyExchangesFail",
     .replies = Times(3, Redirect(302, "/")),
     .requests = {DirectRequest(kPath), DirectRequest("/"), DirectRequest("/")},
     .failure = Failure::Limit,
     .limit = HttpLimit::Exchanges,
     .maxExchanges = 3},
    {.name = "LastAllowedExchangeSucceeds",
     .replies = {Redirect(302, "/"), Status(299), Reply::Ok("third")},
     .requests = {DirectRequest(kPath), DirectRequest("/"), DirectRequest("/")},
     .body = "third",
     .maxExchanges = 3},
    {.name = "BodyOverTheCapFails",
     .replies = {Status(200, "", std::string(65, 'x'))},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::Limit,
     .limit = HttpLimit::ResponseSize,
     .maxBody = 64},
    {.name = "BodyAtTheCapSucceeds",
     .replies = {Status(200, "", std::string(64, 'x'))},
     .requests = {DirectRequest(kPath)},
     .body = std::string(64, 'x'),
     .maxBody = 64},
    {.name = "TrickleEndsAtTheExchangeBound",
     .replies = {Reply().SendInPieces("HTTP/1.0 200 OK\r\n\r\n" + std::string(2000, 'x'), {1},
                                      20ms)},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::TimedOut,
     .limit = HttpLimit::ExchangeTime,
     .silence = 2s,
     .exchange = 500ms,
     .within = 20s},
    {.name = "TheBoundIsPerExchange",
     .replies = {Reply().Pause(700ms).Send("HTTP/1.0 302 Found\r\nLocation: /next\r\n\r\n"),
                 Reply().Pause(700ms).Send("HTTP/1.0 200 OK\r\n\r\nlate")},
     .requests = {DirectRequest(kPath), DirectRequest("/next")},
     .body = "late",
     .exchange = 1200ms},

    // Hostile answers: nothing in a location or cookie writes into the next request.
    {.name = "LocationWithACarriageReturnFails",
     .replies = {Redirect(302, "/scripts/a\rX-Injected: 1")},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse},
    {.name = "LocationWithANulFails",
     .replies = {Redirect(302, "/a\0b"s)},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse},
    {.name = "LocationWithADeleteFails",
     .replies = {Redirect(301, "/a\x7F")},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse},
    {.name = "AbsoluteLocationWithATabFails",
     .replies = {Redirect(300, "http://127.0.0.1:{port}/a\tb")},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse},
    {.name = "BareLineFeedEndsTheLocation",
     .replies = {Status(302, "Location: /a\nX-Injected: 1\r\n"), Reply::Ok("a")},
     .requests = {DirectRequest(kPath), DirectRequest("/a")},
     .body = "a"},
    {.name = "BlanksInALocationGoAsPercent20",
     .replies = {Redirect(302, "/a b?c  d"), Reply::Ok("a b")},
     .requests = {DirectRequest(kPath), DirectRequest("/a%20b?c%20%20d")},
     .body = "a b"},
    {.name = "BlanksInALocationGoAsPercent20ThroughAProxy",
     .replies = {Redirect(302, "http://other.example/x y"), Reply::Ok("x y")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru"),
                  ProxiedRequest("http://other.example/x%20y", "other.example")},
     .body = "x y",
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "BlankInTheHostOfALocationFails",
     .replies = {Redirect(302, "http://other example/x")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru")},
     .failure = Failure::Unsupported,
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "CookieWithACarriageReturnFailsAndIsNotKept",
     .replies = {Redirect(302, "/next", "Set-Cookie: a=1\r\n"), Reply::Ok("first"),
                 Redirect(302, "/next", "Set-Cookie: b=2\rX-Injected: 1\r\n")},
     .requests = {DirectRequest(kPath), DirectRequest("/next", "a=1"), DirectRequest(kPath, "a=1")},
     .failure = Failure::BadResponse,
     .urls = {kUrl, kUrl},
     .cookieAfter = "a=1"},
    {.name = "CookieWithANulFails",
     .replies = {Status(303, "Set-Cookie: a=\0\r\n"s)},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse},
    {.name = "ControlBytesInValuesLeftUnusedAreHarmless",
     .replies = {Status(200, "Location: /a\rX: 1\r\nSet-Cookie: a\x7F\r\n", "ok")},
     .requests = {DirectRequest(kPath)},
     .body = "ok"},

    // Hostile answers: every request stays small.
    {.name = "GrowingRelativeRedirectsStopAtTheUrlBound",
     .replies = Times(9, Redirect(302, kHop)),
     .requests = GrowingRequests(),
     .failure = Failure::Unsupported,
     .limit = HttpLimit::UrlLength},
    {.name = "LocationUpToTheUrlBoundIsFollowed",
     .replies = {Redirect(302, BankUrlOfLength(8192)), Reply::Ok("long")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru"),
                  ProxiedRequest(BankUrlOfLength(8192), "www.cbr.ru")},
     .body = "long",
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "LocationOverTheUrlBoundFails",
     .replies = {Redirect(302, BankUrlOfLength(8193))},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru")},
     .failure = Failure::Unsupported,
     .limit = HttpLimit::UrlLength,
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "AbsoluteLocationOf60MBIsNotSent",
     .replies = {Reply()
                     .Send("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:{port2}/")
                     .SendRepeated(std::string(1 << 20, 'x'), 60)
                     .Send("\r\n\r\n")},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::Unsupported,
     .limit = HttpLimit::UrlLength,
     .maxBody = 64u << 20},
    {.name = "CookieOf4KiBIsKeptAndSent",
     .replies = {Redirect(302, "/next", "Set-Cookie: " + kCookie4KiB + "\r\n"), Reply::Ok("a")},
     .requests = {DirectRequest(kPath), DirectRequest("/next", kCookie4KiB.c_str())},
     .body = "a",
     .cookieAfter = kCookie4KiB.c_str()},
    {.name = "CookieOver4KiBFailsAndIsNotKept",
     .replies = {Redirect(302, "/next", "Set-Cookie: a=1\r\n"), Reply::Ok("first"),
                 Redirect(302, "/next", "Set-Cookie: " + kCookieOver4KiB + "\r\n")},
     .requests = {DirectRequest(kPath), DirectRequest("/next", "a=1"), DirectRequest(kPath, "a=1")},
     .failure = Failure::BadResponse,
     .limit = HttpLimit::CookieLength,
     .urls = {kUrl, kUrl},
     .cookieAfter = "a=1"},

    // Hostile answers: the target is clean and goes where it should.
    {.name = "FragmentOfALocationIsNotSent",
     .replies = {Redirect(302, "/next?a=1#part/x y"), Reply::Ok("a")},
     .requests = {DirectRequest(kPath), DirectRequest("/next?a=1")},
     .body = "a"},
    {.name = "FragmentOfAnAbsoluteLocationIsNotSent",
     .replies = {Redirect(302, "http://127.0.0.1:{port2}#top")},
     .requests = {DirectRequest(kPath)},
     .body = "there",
     .replies2 = {Reply::Ok("there")},
     .requests2 = {DirectRequest("/")}},
    {.name = "UserinfoInALocationFails",
     .replies = {Redirect(302, "http://a@b/")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru")},
     .failure = Failure::Unsupported,
     .urls = {kBankUrl},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "EightBitBytesInALocationArePercentEncoded",
     .replies = {Redirect(302, "/\xD0\x9A\xD1\x83\xD1\x80\xD1\x81?\xFF x"), Reply::Ok("a")},
     .requests = {DirectRequest(kPath), DirectRequest("/%D0%9A%D1%83%D1%80%D1%81?%FF%20x")},
     .body = "a"},
    // The bank's cookie goes back to the bank on every later load, letter case and an explicit
    // port 80 notwithstanding, and never to the host it redirects to, nor to another one.
    {.name = "CookieGoesOnlyToTheHostThatSetIt",
     .replies = {Redirect(302, "http://other.example/x", "Set-Cookie: a=1\r\n"), Reply::Ok("there"),
                 Reply::Ok("again")},
     .requests = {ProxiedRequest(kBankUrl, "www.cbr.ru"),
                  ProxiedRequest("http://other.example/x", "other.example"),
                  ProxiedRequest("http://WWW.CBR.RU:80/scripts/XML_daily.asp?date_req=22.06.2003",
                                 "WWW.CBR.RU", "a=1")},
     .body = "again",
     .urls = {kBankUrl, "http://WWW.CBR.RU:80/scripts/XML_daily.asp?date_req=22.06.2003"},
     .proxy = "127.0.0.1",
     .proxyPort = "{port}"},
    {.name = "CookieGoesOnlyToThePortThatSetIt",
     .replies = {Redirect(302, "http://127.0.0.1:{port2}/x", "Set-Cookie: a=1\r\n"),
                 Reply::Ok("again")},
     .requests = {DirectRequest(kPath), DirectRequest(kPath, "a=1")},
     .body = "again",
     .urls = {kUrl, kUrl},
     .replies2 = {Reply::Ok("there")},
     .requests2 = {DirectRequest("/x")},
     .cookieAfter = "a=1"},

    // Hostile answers: framing.
    {.name = "KeepAliveWithDifferingLengthsFails",
     .replies = {Status(200,
                        "Connection: keep-alive\r\nContent-Length: 5\r\nContent-Length: 50\r\n",
                        "hello")
                     .Hold()},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse,
     .silence = 2s},
    {.name = "RedirectWithDifferingLengthsIsNotFollowed",
     .replies = {Status(302, "Location: /next\r\nContent-Length: 0\r\nContent-Length: 1\r\n")},
     .requests = {DirectRequest(kPath)},
     .failure = Failure::BadResponse},
};

// Ports of this run; each stays zero until its server is up, so a placeholder filled before then
// reads 0.
struct Ports {
    std::uint16_t port = 0;
    std::uint16_t port2 = 0;
    std::uint16_t dead = 0;
};

// Replaces every occurrence of each placeholder with a decimal number, and the loop ends because
// no number contains a brace; {port+65536} becomes a sum such as 40000 + 65536 = 105536, whose low
// 16 bits are 40000 again, and its row expects the request to reach that server all the same.
std::string Fill(std::string text, const Ports& ports) {
    auto replace = [&text](const std::string& name, int value) {
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            text.replace(at, name.size(), std::to_string(value));
        }
    };
    replace("{port+65536}", ports.port + 65536);
    replace("{port}", ports.port);
    replace("{port2}", ports.port2);
    replace("{dead}", ports.dead);
    return text;
}

std::vector<std::string> Fill(std::vector<std::string> texts, const Ports& ports) {
    for (std::string& text : texts) text = Fill(text, ports);
    return texts;
}

// Fills the bytes of every step of every reply, so a scripted Location can name the second server
// or the dead port.
std::vector<Reply> Fill(std::vector<Reply> replies, const Ports& ports) {
    for (Reply& reply : replies) {
        for (Reply::Step& step : reply.steps) step.bytes = Fill(step.bytes, ports);
    }
    return replies;
}

class Wire : public testing::TestWithParam<WireCase> {};

TEST_P(Wire, SendsTheRequestsAndReadsTheReplies) {
    const WireCase& c = GetParam();
    Ports ports;
    // A loopback port with no listener, for rows that expect the connection to be refused.
    ports.dead = test::ClosedLoopbackPort();
    // The second server starts first so that its port is known when the main server's replies are
    // filled; the main server's own port is not yet known then.
    ScriptedServer second(Fill(c.replies2, ports));
    ports.port2 = second.Port();
    ScriptedServer server(Fill(c.replies, ports));
    ports.port = server.Port();

    TNMHTTP http;
    http.Limits.silence = c.silence;
    http.Limits.exchange = c.exchange;
    http.Limits.slice = 5ms;
    http.Limits.maxExchanges = c.maxExchanges;
    http.Limits.maxBody = c.maxBody;
    http.Proxy = Fill(c.proxy, ports);
    // Proxy is empty and the port "0" parses to 0 unless a row sets them; ProxyPortZeroFails shows
    // that a proxy host with port 0 fails to connect.
    http.ProxyPort = std::stoi(Fill(c.proxyPort, ports));
    // Each URL but the last is fetched first and must succeed; an exception from one of these ends
    // the test as an error.
    for (std::size_t i = 0; i + 1 < c.urls.size(); ++i) http.Get(Fill(c.urls[i], ports));
    // Timing starts after the earlier Gets, so within bounds the last Get alone.
    const auto start = std::chrono::steady_clock::now();
    if (c.failure == Failure::None) {
        http.Get(Fill(c.urls.back(), ports));
        EXPECT_EQ(http.Body, c.body);
        if (c.header) {
            EXPECT_EQ(http.Header, *c.header);
        }
    } else {
        // Only ESocketError and its subclasses are caught here; a throw of another type escapes
        // and fails the test.
        try {
            http.Get(Fill(c.urls.back(), ports));
            ADD_FAILURE() << "no exception";
        } catch (const ESocketError& error) {
            EXPECT_TRUE(Matches(c.failure, error)) << error.what();
            // A failure that names no bound must report HttpLimit::None.
            EXPECT_EQ(error.Limit(), c.limit) << error.what();
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, c.within);
    // Waits for each server to finish its script before reading what it recorded, so the
    // comparison sees every request.
    ASSERT_TRUE(server.WaitUntilDone());
    ASSERT_TRUE(second.WaitUntilDone());
    EXPECT_EQ(server.Requests(), Fill(c.requests, ports));
    EXPECT_EQ(second.Requests(), Fill(c.requests2, ports));

    // Whatever happened, the component is idle and ready for the next request. It goes through
    // a proxy, so it can name the origin whose cookie the component keeps.
    ScriptedServer next({Reply::Ok("again")});
    // The new server acts as proxy, so its recorded request holds the absolute URL and the cookie
    // the component sends to that origin, checked against cookieAfter, which is null for rows that
    // leave no cookie.
    http.Proxy = "127.0.0.1";
    http.ProxyPort = next.Port();
    const std::string nextUrl = Fill(c.nextUrl, ports);
    http.Get(nextUrl);
    EXPECT_EQ(http.Body, "again");
    EXPECT_EQ(next.Requests(),
              std::vector<std::string>{ProxiedRequest(nextUrl, c.nextHost, c.cookieAfter)});
}

// Each instance is named after its row's name field, so names must stay unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Wire, testing::ValuesIn(kWireCases),
                         [](const testing::TestParamInfo<WireCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace kursy
