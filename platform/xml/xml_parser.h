#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string_view>

namespace kursy::xml_detail {

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Parses bytes into a tree with no white-space-only text under the root element. Encoding comes
// from the bytes; no DTD or entity is fetched and nothing is validated. Throws EDOMParseError.
XmlDocPtr ParseDocument(std::string_view bytes);

}  // namespace kursy::xml_detail
