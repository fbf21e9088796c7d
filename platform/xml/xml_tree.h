#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xml/xml_document.h"

namespace kursy::xml_detail {

class Node;
class Tree;
class TreeBuilder;

// An element's namespace. URIs equal but for the case of ASCII letters share a uriClass, so a
// lookup compares two numbers however long the URIs are.
struct Namespace {
    std::string prefix;
    std::string uri;
    std::uint32_t uriClass;
};

// One attribute of an element, as the parser gave it.
struct AttributeEntry {
    std::string_view prefix;  // empty when the name has none
    std::string_view localName;
    std::string_view value;
};

class ChildList final : public IXMLNodeList {
  public:
    explicit ChildList(Node& owner) : owner_(owner) {}

    int Count() const override;
    IXMLNodePtr Nodes(int index) override;
    IXMLNodePtr FindNode(std::string_view name) override;
    IXMLNodePtr FindOrAddNode(std::string_view name) override;

  private:
    Node& owner_;
};

// One node of a parsed document. Nodes live in their tree and never move.
class Node final : public IXMLNode {
  public:
    Node(Tree& tree, TNodeType type) : tree_(tree), type_(type) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    TNodeType NodeType() const override { return type_; }
    std::string NodeName() const override;
    std::string LocalName() const override;
    std::string NamespaceURI() const override;
    IXMLNodeListPtr ChildNodes() override;
    std::string Text() const override;
    std::optional<std::string> Attribute(std::string_view name) const override;

  private:
    friend class ChildList;
    friend class Tree;
    friend class TreeBuilder;

    std::uint32_t ChildCount() const;
    Node& Child(std::uint32_t index) const;
    bool Matches(std::string_view name) const;
    std::uint32_t UriClass() const { return ns_ != nullptr ? ns_->uriClass : 0; }

    Tree& tree_;
    TNodeType type_;
    // An element's local name, a processing instruction's target, an entity's name.
    std::string_view name_;
    // The data of text, CDATA sections, comments and processing instructions.
    std::string_view value_;
    const Namespace* ns_ = nullptr;  // elements in a namespace
    std::uint32_t firstChild_ = 0;   // in the tree's child table
    std::uint32_t childCount_ = 0;
    std::uint32_t firstAttribute_ = 0;  // in the tree's attribute table
    std::uint32_t attributeCount_ = 0;
    ChildList children_{*this};
};

// One parsed document: its nodes, their texts and the names they use. Handles to nodes and
// lists share ownership of the tree.
class Tree : public std::enable_shared_from_this<Tree> {
  public:
    Tree() = default;
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    IXMLNodePtr Root();
    IXMLNodePtr Handle(Node& node);
    IXMLNodeListPtr Handle(ChildList& list);

  private:
    friend class ChildList;
    friend class Node;
    friend class TreeBuilder;

    Node& NewNode(TNodeType type);
    // A copy of text that lives as long as the tree.
    std::string_view KeepText(std::string_view text);
    // Takes text over without copying it.
    std::string_view KeepText(std::string&& text);
    // Element names point into dict: the tree keeps it.
    void KeepDict(xmlDictPtr dict);
    // Elements a lookup added to node, after the ones parsed.
    const std::vector<Node*>* Added(const Node& node) const;
    Node& AddElement(Node& parent, std::string_view name);

    xmlDictPtr dict_ = nullptr;
    // Nodes and short texts are kept in large blocks: a node or a text each of its own would
    // cost more in the allocator than in itself.
    static constexpr std::size_t kNodesPerBlock = 4096;
    static constexpr std::size_t kTextBlockBytes = std::size_t{64} * 1024;

    std::vector<std::unique_ptr<std::byte[]>> nodeBlocks_;
    std::size_t nodesInLastBlock_ = kNodesPerBlock;
    std::vector<std::unique_ptr<char[]>> textBlocks_;
    std::size_t textLeftInLastBlock_ = 0;
    std::deque<std::string> longTexts_;
    std::vector<Node*> childTable_;               // the children of each element, together
    std::vector<AttributeEntry> attributeTable_;  // the attributes of each element, together
    std::deque<Namespace> namespaces_;
    std::unordered_map<const Node*, std::vector<Node*>> added_;
    Node* root_ = nullptr;
};

}  // namespace kursy::xml_detail
