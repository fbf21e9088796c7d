#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kursy {

// Reads one HTTP response from the bytes of its connection, as they come. No socket in here.
class ResponseReader {
  public:
    // maxSize bounds the header and the body each; more throws ELimitExceeded.
    explicit ResponseReader(std::size_t maxSize) : maxSize_(maxSize) {}

    // Takes the next bytes of the connection. Throws ELimitExceeded past the size limit, and
    // EBadResponse, once the header ends, for Content-Length values that disagree (whatever the
    // connection), or for a malformed one on a persistent connection. A single Content-Length
    // without one sets no limit: the body runs until the close.
    void Feed(std::string_view bytes);
    // The peer closed the connection: a header not yet ended ends here (and may throw as above).
    void Close();

    // The body is whole before the peer closes: a persistent connection declared its length.
    bool Complete() const { return declaredLength_ && body_.size() == *declaredLength_; }
    bool HeaderDone() const { return headerDone_; }

    // The header as received, status line and empty line included.
    const std::string& Header() const { return header_; }
    const std::string& Body() const { return body_; }
    std::string TakeHeader() { return std::move(header_); }
    std::string TakeBody() { return std::move(body_); }

    // The number after the first blank of the first line; 0 without one.
    int Status() const { return status_; }
    const std::optional<std::string>& Location() const { return location_; }
    const std::optional<std::string>& SetCookie() const { return setCookie_; }
    // Set only when the connection is declared persistent and a Content-Length is given.
    const std::optional<std::size_t>& DeclaredLength() const { return declaredLength_; }

  private:
    void EndHeader();
    void ReadField(std::string_view line);
    void ReadContentLength(std::string_view value);
    void AppendBody(std::string_view bytes);

    std::size_t maxSize_;
    std::string header_;
    std::string body_;
    std::size_t lineStart_ = 0;
    bool headerDone_ = false;
    int status_ = 0;
    std::optional<std::string> location_;
    std::optional<std::string> setCookie_;
    bool keepAlive_ = false;
    std::optional<std::size_t> contentLength_;
    std::optional<std::string> lengthText_;  // the latest valid value, without leading zeros
    std::size_t lengthValues_ = 0;           // valid or not
    bool lengthsDisagree_ = false;
    bool lengthMalformed_ = false;
    std::optional<std::size_t> declaredLength_;
};

}  // namespace kursy
