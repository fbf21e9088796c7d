#include "xml_tree.h"

#include <libxml/parser.h>
#include <libxml/xmlstring.h>

#include <cstring>
#include <string>

#include "ascii_text.h"

namespace kursy::xml_detail {
namespace {

std::string_view View(const xmlChar* text) {
    if (text == nullptr) return {};
    return reinterpret_cast<const char*>(text);
}

std::string_view NamespaceOf(xmlNodePtr node) {
    if (node->type != XML_ELEMENT_NODE || node->ns == nullptr) return {};
    return View(node->ns->href);
}

std::string_view PrefixOf(xmlNodePtr node) {
    if (node->type != XML_ELEMENT_NODE || node->ns == nullptr) return {};
    return View(node->ns->prefix);
}

// name == prefix + ":" + local, without building the qualified name.
bool IsQualifiedName(std::string_view name, std::string_view prefix, std::string_view local) {
    return !prefix.empty() && name.size() == prefix.size() + 1 + local.size() &&
           name.starts_with(prefix) && name[prefix.size()] == ':' && name.ends_with(local);
}

std::string NodeNameOf(xmlNodePtr node) {
    switch (node->type) {
        case XML_ELEMENT_NODE: {
            std::string_view prefix = PrefixOf(node);
            std::string local(View(node->name));
            return prefix.empty() ? local : std::string(prefix) + ":" + local;
        }
        case XML_TEXT_NODE:
            return "#text";
        case XML_CDATA_SECTION_NODE:
            return "#cdata-section";
        case XML_COMMENT_NODE:
            return "#comment";
        default:
            return std::string(View(node->name));
    }
}

bool Matches(xmlNodePtr node, std::string_view name) {
    if (node->type == XML_ELEMENT_NODE) {
        std::string_view local = View(node->name);
        return name == local || IsQualifiedName(name, PrefixOf(node), local);
    }
    if (node->type == XML_PI_NODE || node->type == XML_ENTITY_REF_NODE) {
        return name == View(node->name);
    }
    return false;  // "#text" and the like are no field names
}

const char* KindName(xmlElementType type) {
    switch (type) {
        case XML_TEXT_NODE:
            return "text";
        case XML_CDATA_SECTION_NODE:
            return "CDATA section";
        case XML_COMMENT_NODE:
            return "comment";
        case XML_PI_NODE:
            return "processing instruction";
        case XML_ENTITY_REF_NODE:
            return "entity reference";
        default:
            return "non-element";
    }
}

// Refuses what a DOM would refuse with a hierarchy request or an invalid character error.
xmlNodePtr AppendElement(xmlNodePtr parent, const std::string& name) {
    if (parent->type != XML_ELEMENT_NODE) {
        throw EXMLDocError(std::string("Cannot add element '") + name + "' to a " +
                           KindName(parent->type) + " node");
    }
    if (name.empty() || name.find('\0') != std::string::npos ||
        xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) != 0) {
        throw EXMLDocError("Invalid element name '" + name + "'");
    }
    xmlNodePtr element = xmlNewDocNode(parent->doc, parent->ns,
                                       reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (element == nullptr) throw std::bad_alloc();
    xmlAddChild(parent, element);
    return element;
}

}  // namespace

ChildList::ChildList(Node& owner) : owner_(owner) {
    xmlNodePtr raw = owner.Raw();
    // An entity reference's children are its declaration's, shared by every reference.
    if (raw->type == XML_ENTITY_REF_NODE) return;
    for (xmlNodePtr child = raw->children; child != nullptr; child = child->next) {
        entries_.push_back(child);
    }
}

int ChildList::Count() const {
    return static_cast<int>(entries_.size());
}

IXMLNodePtr ChildList::Nodes(int index) {
    if (index < 0 || index >= Count()) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return owner_.Owner().Handle(entries_[static_cast<std::size_t>(index)]);
}

IXMLNodePtr ChildList::Nodes(std::string_view name) {
    std::string_view uri = NamespaceOf(owner_.Raw());
    for (xmlNodePtr entry : entries_) {
        if (EqualsIgnoringAsciiCase(NamespaceOf(entry), uri) && Matches(entry, name)) {
            return owner_.Owner().Handle(entry);
        }
    }
    xmlNodePtr created = AppendElement(owner_.Raw(), std::string(name));
    entries_.push_back(created);
    return owner_.Owner().Handle(created);
}

TNodeType Node::NodeType() const {
    switch (raw_->type) {
        case XML_TEXT_NODE:
            return TNodeType::ntText;
        case XML_CDATA_SECTION_NODE:
            return TNodeType::ntCData;
        case XML_ENTITY_REF_NODE:
            return TNodeType::ntEntityRef;
        case XML_PI_NODE:
            return TNodeType::ntProcessingInstr;
        case XML_COMMENT_NODE:
            return TNodeType::ntComment;
        default:
            return TNodeType::ntElement;
    }
}

std::string Node::NodeName() const {
    return NodeNameOf(raw_);
}

std::string Node::LocalName() const {
    if (raw_->type != XML_ELEMENT_NODE) return {};
    return std::string(View(raw_->name));
}

std::string Node::NamespaceURI() const {
    return std::string(NamespaceOf(raw_));
}

IXMLNodeListPtr Node::ChildNodes() {
    if (!children_) children_ = std::make_unique<ChildList>(*this);
    return tree_.Handle(*children_);
}

std::string Node::Text() const {
    if (raw_->type == XML_ELEMENT_NODE) {
        xmlNodePtr child = raw_->children;
        if (child == nullptr) return {};
        if (child->next == nullptr && child->type == XML_TEXT_NODE) {
            return std::string(View(child->content));
        }
        throw EXMLDocError("Element does not contain a single text node");
    }
    if (raw_->type == XML_ENTITY_REF_NODE) return {};
    return std::string(View(raw_->content));
}

IXMLNodePtr Tree::Root() {
    if (root_ == nullptr) {
        xmlNodePtr raw = xmlDocGetRootElement(doc_.get());
        if (raw == nullptr) throw EXMLDocError("No active document");
        Handle(raw);
        root_ = static_cast<Node*>(raw->_private);
    }
    return {shared_from_this(), root_};
}

IXMLNodePtr Tree::Handle(xmlNodePtr raw) {
    auto* node = static_cast<Node*>(raw->_private);
    if (node == nullptr) {
        node = &nodes_.emplace_back(*this, raw);
        raw->_private = node;
    }
    return {shared_from_this(), node};
}

IXMLNodeListPtr Tree::Handle(ChildList& list) {
    return {shared_from_this(), &list};
}

}  // namespace kursy::xml_detail
