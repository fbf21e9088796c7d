/*
 * Parses one HTTP response as its bytes arrive. Feed collects header lines up to the empty line
 * and hands the rest to AppendBody; Close ends a header the peer never finished. EndHeader then
 * walks the complete header, taking the status from the first line and passing every other line to
 * ReadField. ReadField records Location, Set-Cookie, any keep-alive token and each Content-Length
 * value. EndHeader throws when the lengths conflict, and only on a persistent connection turns the
 * length into declaredLength_, which caps the body and makes Complete true once reached.
 */
#include "platform/http/response_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/core/ascii_text.h"
#include "platform/http/http_errors.h"

namespace kursy {
namespace {

std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    // last exists because first does: "\t 12 " gives "12".
    return text.substr(first, last - first + 1);
}

// All digits, at least one; large values saturate at limit.
std::optional<std::size_t> ReadDecimal(std::string_view text, std::size_t limit) {
    if (text.empty()) return std::nullopt;
    std::size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // With limit 1000, "99999" reads as 1000. Callers keep limit below a tenth of the type's
        // maximum, so value * 10 cannot overflow.
        value = std::min(limit, value * 10 + static_cast<std::size_t>(c - '0'));
    }
    return value;
}

bool IsDecimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasKeepAliveToken(std::string_view value) {
    while (!value.empty()) {
        std::size_t comma = value.find(',');
        // substr(0, npos) takes the rest, so the last item is tested too: "close, Keep-Alive"
        // matches on its second item.
        if (EqualsIgnoringAsciiCase(Trim(value.substr(0, comma)), "keep-alive")) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

void ResponseReader::Feed(std::string_view bytes) {
    while (!headerDone_ && !bytes.empty()) {
        std::size_t lf = bytes.find('\n');
        // Takes up to and including the newline; without one, the partial line waits for the next
        // Feed.
        std::size_t take = lf == std::string_view::npos ? bytes.size() : lf + 1;
        // Checked before appending, so the header never grows past maxSize_.
        if (header_.size() + take > maxSize_) {
            throw ELimitExceeded("Response header too large", HttpLimit::ResponseSize);
        }
        header_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (lf == std::string_view::npos) break;
        std::size_t lineLength = header_.size() - lineStart_;
        // Measured from lineStart_, a line of just "\n" or "\r\n" is the empty line that ends the
        // header. lineStart_ moves only past a complete line, so a line split over two Feeds is
        // measured whole.
        if (lineLength == 1 || (lineLength == 2 && header_[lineStart_] == '\r')) {
            EndHeader();
        } else {
            lineStart_ = header_.size();
        }
    }
    // Bytes after the empty line in the same Feed are the first of the body.
    if (headerDone_) AppendBody(bytes);
}

void ResponseReader::Close() {
    // Calling Close after the header ended changes nothing.
    if (!headerDone_) EndHeader();
}

void ResponseReader::EndHeader() {
    headerDone_ = true;
    std::string_view rest = header_;
    bool first = true;
    while (!rest.empty()) {
        std::size_t lf = rest.find('\n');
        // lf + 1 keeps the newline for WithoutLineEnd to strip; npos marks a last line without
        // one.
        std::string_view line = WithoutLineEnd(rest.substr(0, lf == rest.npos ? lf : lf + 1));
        rest.remove_prefix(lf == rest.npos ? rest.size() : lf + 1);
        if (first) {
            std::size_t blank = line.find(' ');
            if (blank != std::string_view::npos) {
                std::string_view number = line.substr(blank + 1);
                number = number.substr(0, number.find(' '));
                constexpr std::size_t kCap = 1000000000;
                // "HTTP/1.0 302 Found" gives 302. A non-numeric number leaves 0, and the cap keeps
                // the int cast in range.
                status_ = static_cast<int>(ReadDecimal(number, kCap).value_or(0));
            }
            first = false;
        } else {
            ReadField(line);
        }
    }
    // Fields that disagree leave the end of the body open to whoever reads the answer.
    if (lengthValues_ > 1 && (lengthsDisagree_ || lengthMalformed_)) {
        throw EBadResponse("Content-Length fields disagree");
    }
    // On a closing connection a lone malformed value passes, since the close ends the body; a
    // persistent connection has no other end.
    if (keepAlive_ && lengthMalformed_) {
        throw EBadResponse("Malformed Content-Length on a persistent connection");
    }
    // Without keep-alive a length is recorded but never caps the body.
    if (keepAlive_ && contentLength_) declaredLength_ = contentLength_;
}

void ResponseReader::ReadField(std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    // The value proper starts after one blank.
    std::string_view raw = !value.empty() && value.front() == ' ' ? value.substr(1) : value;
    if (EqualsIgnoringAsciiCase(name, "Location")) {
        // A repeated field keeps its last value.
        location_ = std::string(raw);
    } else if (EqualsIgnoringAsciiCase(name, "Set-Cookie")) {
        setCookie_ = std::string(raw);
    } else if (EqualsIgnoringAsciiCase(name, "Connection") ||
               EqualsIgnoringAsciiCase(name, "Proxy-Connection")) {
        // The untrimmed value is passed, since HasKeepAliveToken trims each item; once true, it
        // stays true over later fields.
        keepAlive_ = keepAlive_ || HasKeepAliveToken(value);
    } else if (EqualsIgnoringAsciiCase(name, "Content-Length")) {
        ReadContentLength(value);
    }
}

// Each value of a field, or of a comma-separated list in it, counts on its own.
void ResponseReader::ReadContentLength(std::string_view value) {
    for (;;) {
        std::size_t comma = value.find(',');
        std::string_view text = Trim(value.substr(0, comma));
        // Counted valid or not, so "5, x" is two values, one malformed, and EndHeader throws.
        ++lengthValues_;
        if (IsDecimal(text)) {
            // Compared as written, leading zeros aside, so huge values cannot meet at a cap.
            std::string_view digits =
                text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
            // Stripped, "007" and "7" agree; "000" keeps its last zero, since the start is bounded
            // by size - 1.
            if (lengthText_ && *lengthText_ != digits) lengthsDisagree_ = true;
            lengthText_ = std::string(digits);
            // A cap of a sixteenth of the maximum keeps ReadDecimal's multiply from overflowing.
            contentLength_ = ReadDecimal(digits, std::numeric_limits<std::size_t>::max() / 16);
        } else {
            lengthMalformed_ = true;
        }
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
}

void ResponseReader::AppendBody(std::string_view bytes) {
    // Bytes past the declared length are dropped: with 10 declared and 4 held, at most 6 more are
    // kept.
    if (declaredLength_) bytes = bytes.substr(0, *declaredLength_ - body_.size());
    // Checked before appending, so the body never grows past maxSize_.
    if (body_.size() + bytes.size() > maxSize_) {
        throw ELimitExceeded("Response body too large", HttpLimit::ResponseSize);
    }
    body_.append(bytes);
}

}  // namespace kursy
