#pragma once

#include <memory>
#include <string_view>

#include "platform/xml/xml_document.h"
#include "platform/xml/xml_tree.h"

namespace kursy::xml_detail {

// Parses bytes into a tree with no white-space-only text under the root element. Encoding comes
// from the bytes; no DTD or entity is fetched and nothing is validated. Throws EDOMParseError
// when the bytes are not one well-formed document to their last byte, or when reading them
// would pass limits.
std::shared_ptr<Tree> ParseDocument(std::string_view bytes, const XMLReadLimits& limits);

}  // namespace kursy::xml_detail
