#pragma once

#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/exceptions.h"
#include "platform/http/http_limits.h"

namespace kursy {

// A failure of an exchange. The subclasses say which step failed; the message names the detail,
// and Limit() the bound passed, if any.
class ESocketError : public Exception {
  public:
    explicit ESocketError(const std::string& message, HttpLimit limit = HttpLimit::None)
        : Exception(message), limit_(limit) {}

    HttpLimit Limit() const { return limit_; }

  private:
    HttpLimit limit_;
};

// The URL cannot be used: a scheme other than http (https above all), no host part, a bad port,
// userinfo, a host no name could be, a URL over 8 KiB as sent.
class EUnsupportedUrl : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// The host name, or the name in Proxy, cannot be found.
class EHostNotFound : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// The connection cannot be made: refused, unreachable, port 0.
class EConnectFailed : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// Sending the request or receiving the response failed, a reset connection for one.
class ETransferFailed : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// The response would steer the next request or cannot be framed: a location or cookie value
// holding a control byte, a cookie over 4 KiB, Content-Length fields that disagree.
class EBadResponse : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// A wait went on without progress for longer than the silence limit, or an exchange for longer
// than its whole limit.
class ETimedOut : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// Too many exchanges for one GET, or a response larger than the size limit.
class ELimitExceeded : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// A GET started while another one runs on the same component.
class EClientBusy : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// The GET was ended by its own program (TNMHTTP::Abort): a failure nobody needs to be told of.
class EAborted : public ESocketError {
  public:
    using ESocketError::ESocketError;
};

// The system's text for an errno value, in English whatever the locale: the messages of the
// core are English, and strerror's would come in the locale's language and character set.
inline std::string SystemErrorText(int error) {
    const char* text = strerrordesc_np(error);
    return text != nullptr ? text : "Unknown error " + std::to_string(error);
}

}  // namespace kursy
