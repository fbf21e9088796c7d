/*
 * Builds the parse error's message as the reason, then "Line: " with the number, then the source
 * text, joined by CRLF. It also stores each part and the limit in the exception.
 */
#include "platform/xml/xml_errors.h"

namespace kursy {
namespace {

std::string ParseErrorMessage(const std::string& reason, int line, const std::string& srcText) {
    // "%s%s%s: %d%s%s"
    const std::string crlf = "\r\n";
    return reason + crlf + "Line" + ": " + std::to_string(line) + crlf + srcText;
}

}  // namespace

EDOMParseError::EDOMParseError(const std::string& reason, int line, const std::string& srcText,
                               XMLLimit limit)
    : Exception(ParseErrorMessage(reason, line, srcText)),
      reason_(reason),
      line_(line),
      srcText_(srcText),
      limit_(limit) {}

}  // namespace kursy
