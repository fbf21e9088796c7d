#pragma once

#include <libxml/parser.h>

#include <string>
#include <string_view>

#include "platform/xml/xml_limits.h"

namespace kursy::xml_detail {

// The first failure of one parse, and where the parser stood. Every way a failure comes lands
// here: a read limit refused in an allocation or a callback, an error libxml2 reports, a fault on
// its generic channel. The first stands and later ones are dropped, except that a failure met
// where the parser's position cannot be read safely (inside an allocation, on the generic
// channel) takes its place from the next report that has one. Nothing here throws, as it runs
// inside libxml2.
class ParseFault {
  public:
    // reason is UTF-8; line breaks at its end are dropped.
    void Record(XMLLimit limit, std::string_view reason) noexcept;
    // The limit, with its own reason.
    void Record(XMLLimit limit) noexcept { Record(limit, XMLLimitReason(limit)); }
    // Where the parser stands, for a failure recorded without a place.
    void Place(int line, const xmlParserInput* input) noexcept;

    bool Set() const { return set_; }
    XMLLimit Limit() const { return limit_; }
    // UTF-8; empty when its text could not be kept.
    const std::string& Reason() const { return reason_; }
    int Line() const { return line_; }
    // UTF-8: the start of the line that holds the fault.
    const std::string& SrcText() const { return srcText_; }

  private:
    bool set_ = false;
    bool placed_ = false;
    XMLLimit limit_ = XMLLimit::None;
    std::string reason_;
    int line_ = 0;
    std::string srcText_;
};

}  // namespace kursy::xml_detail
