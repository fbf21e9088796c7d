/*
 * Reads a parsed document held in blocks. Nodes sit in fixed-size node blocks. An element's parsed
 * children are a slice of childTable_, and its attributes are a slice of attributeTable_. Elements
 * added by FindOrAddNode sit in added_ under their parent and are indexed after the parsed ones.
 * Texts are copied into shared text blocks, or kept whole when long. Each node or list handed out
 * is an aliasing shared pointer that keeps the whole tree alive, so the tree must itself be held
 * by a shared_ptr.
 */
#include "platform/xml/xml_tree.h"

#include <libxml/tree.h>

#include <cstring>
#include <new>
#include <string>
#include <type_traits>

namespace kursy::xml_detail {
namespace {

// name == prefix + ":" + local, without building the qualified name.
bool IsQualifiedName(std::string_view name, std::string_view prefix, std::string_view local) {
    // With name "x:id", prefix "x" and local "id", the sizes give 4 == 1 + 1 + 2 and the name
    // matches. An empty prefix never matches.
    return !prefix.empty() && name.size() == prefix.size() + 1 + local.size() &&
           name.starts_with(prefix) && name[prefix.size()] == ':' && name.ends_with(local);
}

const char* KindName(TNodeType type) {
    switch (type) {
        case TNodeType::ntText:
            return "text";
        case TNodeType::ntCData:
            return "CDATA section";
        case TNodeType::ntComment:
            return "comment";
        case TNodeType::ntProcessingInstr:
            return "processing instruction";
        case TNodeType::ntEntityRef:
            return "entity reference";
        default:
            return "non-element";
    }
}

}  // namespace

int ChildList::Count() const {
    return static_cast<int>(owner_.ChildCount());
}

IXMLNodePtr ChildList::Nodes(int index) {
    // Indexes run over the parsed children first, then the added ones.
    if (index < 0 || index >= Count()) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return owner_.tree_.Handle(owner_.Child(static_cast<std::uint32_t>(index)));
}

IXMLNodePtr ChildList::FindNode(std::string_view name) {
    const std::uint32_t count = owner_.ChildCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        Node& child = owner_.Child(i);
        // The first child in the parent's uriClass whose name matches wins. Text, CDATA and
        // comment children never match.
        if (child.UriClass() == owner_.UriClass() && child.Matches(name)) {
            return owner_.tree_.Handle(child);
        }
    }
    return nullptr;
}

IXMLNodePtr ChildList::FindOrAddNode(std::string_view name) {
    if (IXMLNodePtr found = FindNode(name)) return found;
    // The added element takes the parent's namespace, so the next FindNode with the same name
    // finds it.
    return owner_.tree_.Handle(owner_.tree_.AddElement(owner_, name));
}

std::uint32_t Node::ChildCount() const {
    const std::vector<Node*>* added = tree_.Added(*this);
    return childCount_ + (added != nullptr ? static_cast<std::uint32_t>(added->size()) : 0);
}

Node& Node::Child(std::uint32_t index) const {
    // An index past the parsed children must still be below ChildCount, as Added is then
    // dereferenced without a null check.
    if (index < childCount_) return *tree_.childTable_[firstChild_ + index];
    return *(*tree_.Added(*this))[index - childCount_];
}

bool Node::Matches(std::string_view name) const {
    switch (type_) {
        case TNodeType::ntElement:
            return name == name_ || (ns_ != nullptr && IsQualifiedName(name, ns_->prefix, name_));
        case TNodeType::ntProcessingInstr:
        case TNodeType::ntEntityRef:
            return name == name_;
        default:
            return false;  // "#text" and the like are no field names
    }
}

std::string Node::NodeName() const {
    switch (type_) {
        case TNodeType::ntElement:
            if (ns_ == nullptr || ns_->prefix.empty()) return std::string(name_);
            return ns_->prefix + ":" + std::string(name_);
        case TNodeType::ntText:
            return "#text";
        case TNodeType::ntCData:
            return "#cdata-section";
        case TNodeType::ntComment:
            return "#comment";
        default:
            return std::string(name_);
    }
}

std::string Node::LocalName() const {
    return type_ == TNodeType::ntElement ? std::string(name_) : std::string();
}

std::string Node::NamespaceURI() const {
    return ns_ != nullptr ? ns_->uri : std::string();
}

IXMLNodeListPtr Node::ChildNodes() {
    return tree_.Handle(children_);
}

std::string Node::Text() const {
    if (type_ == TNodeType::ntElement) {
        const std::uint32_t count = ChildCount();
        // No children gives an empty string, and one text child gives its data. A CDATA child, two
        // text children or a child element throw.
        if (count == 0) return {};
        const Node& child = Child(0);
        if (count == 1 && child.type_ == TNodeType::ntText) return std::string(child.value_);
        throw EXMLDocError("Element does not contain a single text node");
    }
    return std::string(value_);
}

Tree::~Tree() {
    // Drops the reference taken in KeepDict.
    if (dict_ != nullptr) xmlDictFree(dict_);
}

void Tree::KeepDict(xmlDictPtr dict) {
    // Only the first dict is kept, and only when xmlDictReference succeeds. Otherwise dict_ stays
    // null and the destructor frees nothing.
    if (dict_ != nullptr || xmlDictReference(dict) != 0) return;
    dict_ = dict;
}

IXMLNodePtr Tree::Root() {
    if (root_ == nullptr) throw EXMLDocError("No active document");
    return Handle(*root_);
}

IXMLNodePtr Tree::Handle(Node& node) {
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the tree.
    return {shared_from_this(), &node};
}

IXMLNodeListPtr Tree::Handle(ChildList& list) {
    return {shared_from_this(), &list};
}

// Blocks are freed without running the nodes' destructors.
static_assert(std::is_trivially_destructible_v<Node>);

Node& Tree::NewNode(TNodeType type) {
    // nodesInLastBlock_ starts full, so the first node allocates the first block of 4096.
    if (nodesInLastBlock_ == kNodesPerBlock) {
        nodeBlocks_.push_back(
            std::make_unique_for_overwrite<std::byte[]>(kNodesPerBlock * sizeof(Node)));
        nodesInLastBlock_ = 0;
    }
    std::byte* place = nodeBlocks_.back().get() + nodesInLastBlock_++ * sizeof(Node);
    // Placement new into raw storage. Nothing destroys the node later, which the static_assert
    // permits.
    return *new (place) Node(*this, type);
}

std::string_view Tree::KeepText(std::string_view text) {
    if (text.empty()) return {};  // there may be no block yet
    // Texts over 16384 bytes are kept as strings of their own. std::deque never moves its elements
    // on emplace_back, so views into them stay valid.
    if (text.size() > kTextBlockBytes / 4) return KeepText(std::string(text));
    // A text that does not fit starts a new block, and the rest of the old block goes unused. With
    // 5536 bytes left, a 10000-byte text goes to a fresh block.
    if (text.size() > textLeftInLastBlock_) {
        textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kTextBlockBytes));
        textLeftInLastBlock_ = kTextBlockBytes;
    }
    char* place = textBlocks_.back().get() + (kTextBlockBytes - textLeftInLastBlock_);
    std::memcpy(place, text.data(), text.size());
    textLeftInLastBlock_ -= text.size();
    return {place, text.size()};
}

std::string_view Tree::KeepText(std::string&& text) {
    return longTexts_.emplace_back(std::move(text));
}

const std::vector<Node*>* Tree::Added(const Node& node) const {
    // Skips the hash lookup on trees that no lookup has added to.
    if (added_.empty()) return nullptr;
    auto it = added_.find(&node);
    return it != added_.end() ? &it->second : nullptr;
}

// Refuses what a DOM would refuse with a hierarchy request or an invalid character error.
Node& Tree::AddElement(Node& parent, std::string_view name) {
    // The copy is NUL-terminated for xmlValidateName. An embedded NUL is refused first, as the C
    // string would end there.
    const std::string text(name);
    if (parent.type_ != TNodeType::ntElement) {
        throw EXMLDocError("Cannot add element '" + text + "' to a " + KindName(parent.type_) +
                           " node");
    }
    if (text.empty() || text.find('\0') != std::string::npos ||
        xmlValidateName(reinterpret_cast<const xmlChar*>(text.c_str()), 0) != 0) {
        throw EXMLDocError("Invalid element name '" + text + "'");
    }
    Node& element = NewNode(TNodeType::ntElement);
    element.name_ = KeepText(text);
    element.ns_ = parent.ns_;
    // Added elements go into added_, never into childTable_, so the parsed slices keep their
    // offsets.
    added_[&parent].push_back(&element);
    return element;
}

std::optional<std::string> Node::Attribute(std::string_view name) const {
    for (std::uint32_t i = 0; i < attributeCount_; ++i) {
        const AttributeEntry& attribute = tree_.attributeTable_[firstAttribute_ + i];
        // An attribute without a prefix matches its local name. A prefixed one matches only its
        // full "prefix:local" form, so "href" does not find "xlink:href". The first match wins.
        if (attribute.prefix.empty()
                ? name == attribute.localName
                : IsQualifiedName(name, attribute.prefix, attribute.localName)) {
            return std::string(attribute.value);
        }
    }
    return std::nullopt;
}

}  // namespace kursy::xml_detail
