/*
 * Feeds hostile HTTP answers to a ResponseReader capped at kCap bytes, once in one piece and once
 * byte by byte, and checks that both give the same result. The result is EBadResponse,
 * ELimitExceeded naming ResponseSize, or the status, body, declared length, Location and
 * Set-Cookie a row expects. The rows set out the rules. Disagreeing Content-Length fields fail. On
 * keep-alive, a valid length ends the body and a malformed one fails. Without keep-alive, the body
 * runs to the close and no declared length is reported. Header values come out raw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/http/http_errors.h"
#include "platform/http/response_reader.h"
#include "tests/support/expect_failure.h"

namespace kursy {
namespace {

using namespace std::string_literals;

// Read expects the answer's fields; BadResponse expects EBadResponse; Limit expects ELimitExceeded
// for the response size.
enum class Outcome { Read, BadResponse, Limit };

// A hostile answer as the bytes of a whole connection, and what reading it must give.
struct ReaderCase {
    const char* name;
    std::string bytes;
    Outcome outcome = Outcome::Read;
    int status = 200;
    std::string body = "";
    // Left empty for rows whose body runs to the close, even when a Content-Length field was sent.
    std::optional<std::size_t> declared = std::nullopt;
    // Location and Set-Cookie are compared only when the row sets them.
    std::optional<std::string> location = std::nullopt;
    std::optional<std::string> setCookie = std::nullopt;
};

// Lets gtest show only the row name on failure instead of the answer bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows are sized against this, such as kCap + 1 body bytes, to cross the bound by one.
constexpr std::size_t kCap = 1024;

// The header block is left open; rows append fields and the blank line.
const std::string kKeepAlive = "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n";
// HTTP/1.0 without a Connection field, so the body lasts until Close.
const std::string kClosing = "HTTP/1.0 200 OK\r\n";

// In the keep-alive rows that expect "hello", feeding stops once the body is complete, so " world"
// is never read. The cut-short header row never sends its blank line and fails at the latest when
// Close is called. Twenty nines of status come out as 1000000000, the value the reader stops at.
const ReaderCase kReaderCases[] = {
    // Content-Length fields that disagree fail, whatever the connection says.
    {.name = "DifferingLengthsOnKeepAliveFail",
     .bytes = kKeepAlive + "Content-Length: 5\r\nContent-Length: 11\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "DifferingLengthsWithoutKeepAliveFail",
     .bytes = kClosing + "Content-Length: 11\r\ncontent-length: 5\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "DifferingLengthsInOneListFail",
     .bytes = kKeepAlive + "Content-Length: 5, 11\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "MalformedLengthBesideAValidOneFails",
     .bytes = kClosing + "Content-Length: 5\r\nContent-Length: 5x\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "HugeLengthsThatDifferFail",
     .bytes =
         kKeepAlive +
         "Content-Length: 99999999999999999999\r\nContent-Length: 99999999999999999998\r\n\r\n",
     .outcome = Outcome::BadResponse},
    {.name = "DifferingLengthsInAHeaderCutShortFail",
     .bytes = "HTTP/1.0 302 Found\r\nContent-Length: 1\r\nContent-Length: 2\r\n",
     .outcome = Outcome::BadResponse},

    // Equal values are one length.
    {.name = "EqualLengthsOnKeepAliveEndTheBody",
     .bytes = kKeepAlive + "Content-Length: 5\r\nContent-Length: 005\r\n\r\nhello world",
     .body = "hello",
     .declared = 5},
    {.name = "EqualListOnKeepAliveEndsTheBody",
     .bytes = kKeepAlive + "Content-Length: 5 ,5\r\n\r\nhello world",
     .body = "hello",
     .declared = 5},
    {.name = "EqualLengthsWithoutKeepAliveReadToTheClose",
     .bytes = kClosing + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello world",
     .body = "hello world"},

    // A malformed length cannot end the body of a persistent connection.
    {.name = "MalformedLengthOnKeepAliveFails",
     .bytes = kKeepAlive + "Content-Length: 5x\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "SignedLengthOnKeepAliveFails",
     .bytes = kKeepAlive + "Content-Length: +5\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "EmptyLengthOnKeepAliveFails",
     .bytes = kKeepAlive + "Content-Length:\r\n\r\nhello world",
     .outcome = Outcome::BadResponse},
    {.name = "MalformedLengthWithoutKeepAliveReadsToTheClose",
     .bytes = kClosing + "Content-Length: -1\r\n\r\nhello world",
     .body = "hello world"},
    {.name = "LengthWithoutKeepAliveSetsNoLimit",
     .bytes = kClosing + "Content-Length: 3\r\n\r\nhello world",
     .body = "hello world"},

    // Values come out as they came; the client judges the ones it uses.
    {.name = "LocationWithACarriageReturnComesOutWhole",
     .bytes = "HTTP/1.0 302 Found\r\nLocation: /scripts/a\rX-Injected: 1\r\n\r\n",
     .status = 302,
     .location = "/scripts/a\rX-Injected: 1"},
    {.name = "BareLineFeedEndsTheLocation",
     .bytes = "HTTP/1.0 302 Found\r\nLocation: /a\nX-Injected: 1\r\n\r\n",
     .status = 302,
     .location = "/a"},
    {.name = "CookieWithANulComesOutWhole",
     .bytes = "HTTP/1.0 302 Found\r\nSet-Cookie: a=1\0b\r\n\r\n"s,
     .status = 302,
     .setCookie = "a=1\0b"s},

    // Size and number bounds.
    {.name = "EndlessHeaderLineHitsTheCap",
     .bytes = kClosing + "X: " + std::string(kCap, 'a'),
     .outcome = Outcome::Limit},
    {.name = "BodyOverTheCapFails",
     .bytes = kClosing + "\r\n" + std::string(kCap + 1, 'a'),
     .outcome = Outcome::Limit},
    {.name = "HugeDeclaredLengthStillMeetsTheCap",
     .bytes =
         kKeepAlive + "Content-Length: 99999999999999999999\r\n\r\n" + std::string(kCap + 1, 'a'),
     .outcome = Outcome::Limit},
    {.name = "HugeStatusSaturates",
     .bytes = "HTTP/1.0 99999999999999999999 X\r\n\r\nb",
     .status = 1000000000,
     .body = "b"},
};

// Each answer whole in one piece, and byte by byte.
class Reader : public testing::TestWithParam<std::tuple<ReaderCase, std::size_t>> {};

TEST_P(Reader, ReadsOrRefusesTheAnswer) {
    const auto& [c, piece] = GetParam();
    ResponseReader reader(kCap);
    // As the exchange does: feed until the body is whole, then the close.
    auto read = [&, &c = c, piece = piece] {
        std::string_view rest = c.bytes;
        // Stops as soon as the reader is complete, so bytes after a length-delimited body stay
        // unfed.
        while (!rest.empty() && !reader.Complete()) {
            // substr clamps a piece longer than what remains.
            reader.Feed(rest.substr(0, piece));
            // min keeps remove_prefix from running past the end of the last short piece.
            rest.remove_prefix(std::min(piece, rest.size()));
        }
        // Close stands for the end of the connection: it ends a body read to the close, or exposes
        // an answer cut short.
        if (!reader.Complete()) reader.Close();
    };
    switch (c.outcome) {
        case Outcome::BadResponse:
            test::ExpectFailure<EBadResponse>(read, HttpLimit::None);
            return;
        case Outcome::Limit:
            // Size failures must name ResponseSize, whether from a header line, a body or a huge
            // declared length.
            test::ExpectFailure<ELimitExceeded>(read, HttpLimit::ResponseSize);
            return;
        case Outcome::Read:
            read();
            break;
    }
    EXPECT_EQ(reader.Status(), c.status);
    EXPECT_EQ(reader.Body(), c.body);
    EXPECT_EQ(reader.DeclaredLength(), c.declared);
    if (c.location) {
        EXPECT_EQ(reader.Location(), c.location);
    }
    if (c.setCookie) {
        EXPECT_EQ(reader.SetCookie(), c.setCookie);
    }
}

// A piece of kCap * 4 is longer than any row, so those runs feed the answer in one call.
INSTANTIATE_TEST_SUITE_P(
    HostileAnswers, Reader,
    testing::Combine(testing::ValuesIn(kReaderCases), testing::Values(std::size_t{1}, kCap * 4)),
    [](const testing::TestParamInfo<std::tuple<ReaderCase, std::size_t>>& row) {
        // The suffix keeps the two runs of each row apart by name.
        return std::string(std::get<0>(row.param).name) +
               (std::get<1>(row.param) == 1 ? "ByteByByte" : "Whole");
    });

}  // namespace
}  // namespace kursy
