#pragma once

// Stand-in for TXMLDocument / IXMLNode / IXMLNodeList over libxml2; to be built.
namespace kursy {
class TMemoryStream;
class TXMLDocument;
}  // namespace kursy
