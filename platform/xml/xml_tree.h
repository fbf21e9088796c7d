#pragma once

#include <libxml/tree.h>

#include <deque>
#include <memory>
#include <vector>

#include "xml_document.h"
#include "xml_parser.h"

namespace kursy::xml_detail {

class Node;

class ChildList final : public IXMLNodeList {
  public:
    explicit ChildList(Node& owner);

    int Count() const override;
    IXMLNodePtr Nodes(int index) override;
    IXMLNodePtr Nodes(std::string_view name) override;

  private:
    Node& owner_;
    std::vector<xmlNodePtr> entries_;
};

class Node final : public IXMLNode {
  public:
    Node(Tree& tree, xmlNodePtr raw) : tree_(tree), raw_(raw) {}

    TNodeType NodeType() const override;
    std::string NodeName() const override;
    std::string LocalName() const override;
    std::string NamespaceURI() const override;
    IXMLNodeListPtr ChildNodes() override;
    std::string Text() const override;

    Tree& Owner() const { return tree_; }
    xmlNodePtr Raw() const { return raw_; }

  private:
    Tree& tree_;
    xmlNodePtr raw_;
    std::unique_ptr<ChildList> children_;  // most nodes never need one
};

// One parsed document and the node objects handed out for it. A libxml2 node's _private points
// at its Node, so each node has one object and one child list however often it is reached.
class Tree : public std::enable_shared_from_this<Tree> {
  public:
    explicit Tree(XmlDocPtr doc) : doc_(std::move(doc)) {}

    IXMLNodePtr Root();
    IXMLNodePtr Handle(xmlNodePtr raw);
    IXMLNodeListPtr Handle(ChildList& list);

  private:
    XmlDocPtr doc_;
    std::deque<Node> nodes_;  // stable addresses
    Node* root_ = nullptr;
};

}  // namespace kursy::xml_detail
