#pragma once

#include <string>

#include "platform/core/exceptions.h"
#include "platform/xml/xml_limits.h"

namespace kursy {

// The bytes are not a well-formed document, or reading them passed a limit. The message is the
// reason, "Line: n" and the start of the offending line, separated by CR LF; the parts are kept
// for whoever wants them alone, and Limit() names the limit passed, if any.
class EDOMParseError : public Exception {
  public:
    // reason and srcText are 8-bit text; srcText is cut to its first 40 characters by the caller.
    EDOMParseError(const std::string& reason, int line, const std::string& srcText,
                   XMLLimit limit = XMLLimit::None);

    const std::string& Reason() const { return reason_; }
    int Line() const { return line_; }
    const std::string& SrcText() const { return srcText_; }
    XMLLimit Limit() const { return limit_; }

  private:
    std::string reason_;
    int line_;
    std::string srcText_;
    XMLLimit limit_;
};

// A rule of the document model: "No active document", "Element does not contain a single text
// node", an element the parent node cannot hold.
class EXMLDocError : public Exception {
  public:
    using Exception::Exception;
};

// "List index out of bounds (%d)".
class EListError : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace kursy
