#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/streams.h"
#include "platform/xml/xml_errors.h"
#include "platform/xml/xml_limits.h"

namespace kursy {

// Kinds of node a child list can hold.
enum class TNodeType {
    ntElement = 1,
    ntText = 3,
    ntCData = 4,
    ntEntityRef = 5,
    ntProcessingInstr = 7,
    ntComment = 8,
};

class IXMLNode;
class IXMLNodeList;
// Handles keep the document they came from alive, even past the next load.
using IXMLNodePtr = std::shared_ptr<IXMLNode>;
using IXMLNodeListPtr = std::shared_ptr<IXMLNodeList>;

// One node of the held document. Texts are UTF-8.
class IXMLNode {
  public:
    virtual TNodeType NodeType() const = 0;
    // Qualified name of an element, target of a processing instruction, name of an entity
    // reference; "#text", "#cdata-section", "#comment" for the others.
    virtual std::string NodeName() const = 0;
    // Element name without its prefix; empty for nodes other than elements.
    virtual std::string LocalName() const = 0;
    // Empty when the node is in no namespace.
    virtual std::string NamespaceURI() const = 0;
    // Built at the first call, then the same list every time.
    virtual IXMLNodeListPtr ChildNodes() = 0;
    // Element: empty without children, the data of its one text child, otherwise EXMLDocError
    // "Element does not contain a single text node". Other kinds: their value.
    virtual std::string Text() const = 0;
    // The value of the element's attribute of that qualified name; none when it has none, and
    // for nodes other than elements.
    virtual std::optional<std::string> Attribute(std::string_view name) const = 0;

  protected:
    ~IXMLNode() = default;
};

// Every child of a node, of every kind, in document order; white-space-only text is not kept.
class IXMLNodeList {
  public:
    virtual int Count() const = 0;
    // EListError "List index out of bounds (%d)" outside 0 .. Count() - 1.
    virtual IXMLNodePtr Nodes(int index) = 0;
    // The first child in the owner's namespace (URIs compared ignoring case) whose qualified or
    // local name is name, or null; nothing is added.
    virtual IXMLNodePtr FindNode(std::string_view name) = 0;
    // The child FindNode(name) finds; when there is none, an empty element of that name is
    // appended to the owner, in its namespace and with its prefix, and returned. EXMLDocError
    // when the owner cannot hold elements.
    virtual IXMLNodePtr FindOrAddNode(std::string_view name) = 0;

  protected:
    ~IXMLNodeList() = default;
};

namespace xml_detail {
class Tree;
}

// The limits a load keeps (xml_limits.h); tests may set smaller ones. Attributes and namespace
// bindings are bounded by kMaxAttributes, kMaxAttributePairs and kMaxNamespaceBindings alone.
struct XMLReadLimits {
    std::size_t memoryBytes = kMaxDocumentMemoryBytes;
    std::size_t nodes = kMaxDocumentNodes;
    std::size_t names = kMaxDistinctNames;
};

// Holds at most one parsed document. Nothing is ever fetched from outside the loaded bytes and
// nothing is validated.
class TXMLDocument {
  public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // Discards the held document, then parses every byte of the stream with the encoding the
    // bytes themselves give. EDOMParseError when they are not a well-formed document, when
    // bytes are left over after it or do not decode, or when reading it would pass the read
    // limits; no document is held then.
    void LoadFromStream(const TMemoryStream& stream);
    bool Active() const;
    // EXMLDocError "No active document" when none is held.
    IXMLNodePtr DocumentElement() const;

    // Applies from the next load on.
    void SetReadLimits(const XMLReadLimits& limits) { limits_ = limits; }
    const XMLReadLimits& ReadLimits() const { return limits_; }

  private:
    XMLReadLimits limits_;
    std::shared_ptr<xml_detail::Tree> tree_;
};

}  // namespace kursy
