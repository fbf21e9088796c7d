#include "platform/xml/xml_tree_builder.h"

#include <string_view>

namespace kursy::xml_detail {
namespace {

// What a node costs besides its text: itself, its place in its parent's list while the parent
// is open, and its place in the child table.
constexpr std::size_t kNodeBytes = sizeof(Node) + 2 * sizeof(void*);
// Texts at least this long are moved into the tree rather than copied.
constexpr std::size_t kMovedText = std::size_t{16} * 1024;

std::string_view View(const xmlChar* text) {
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : "";
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

TreeBuilder::TreeBuilder(ParseBudget& budget, std::size_t maxNodes)
    : budget_(budget), maxNodes_(maxNodes), tree_(std::make_shared<Tree>()) {}

void TreeBuilder::Charge(std::size_t bytes) {
    if (!budget_.Take(bytes)) throw ReadLimitReached{XMLLimit::Memory};
}

Node& TreeBuilder::Add(TNodeType type) {
    if (++nodes_ > maxNodes_) {
        budget_.Refuse(XMLLimit::Nodes);
        throw ReadLimitReached{XMLLimit::Nodes};
    }
    Charge(kNodeBytes);
    Node& node = tree_->NewNode(type);
    if (!open_.empty()) openChildren_.push_back(&node);
    return node;
}

std::string_view TreeBuilder::Keep(std::string_view text) {
    Charge(text.size());
    return tree_->KeepText(text);
}

void TreeBuilder::FlushText() {
    if (text_.empty()) return;
    if (open_.empty() || IsBlank(text_)) {
        text_.clear();
        return;
    }
    Node& node = Add(TNodeType::ntText);
    if (text_.size() < kMovedText) {
        node.value_ = Keep(text_);
        text_.clear();
        return;
    }
    // Already charged as text_.
    node.value_ = tree_->KeepText(std::move(text_));
    text_ = std::string();
    textCharged_ = 0;
}

void TreeBuilder::StartElement(const xmlChar* localName, const xmlChar* prefix,
                               const xmlChar* uri) {
    FlushText();
    if (rootEnded_) return;  // a second root: the parser fails the document
    Node& element = Add(TNodeType::ntElement);
    element.name_ = View(localName);
    if (uri != nullptr) element.ns_ = NamespaceOf(prefix, uri);
    if (open_.empty()) tree_->root_ = &element;
    open_.push_back(&element);
    firstOpenChild_.push_back(openChildren_.size());
}

void TreeBuilder::EndElement() {
    FlushText();
    if (open_.empty()) return;
    Node& element = *open_.back();
    const std::size_t first = firstOpenChild_.back();
    element.firstChild_ = static_cast<std::uint32_t>(tree_->childTable_.size());
    element.childCount_ = static_cast<std::uint32_t>(openChildren_.size() - first);
    tree_->childTable_.insert(tree_->childTable_.end(),
                              openChildren_.begin() + static_cast<std::ptrdiff_t>(first),
                              openChildren_.end());
    openChildren_.resize(first);
    open_.pop_back();
    firstOpenChild_.pop_back();
    if (open_.empty()) rootEnded_ = true;
}

void TreeBuilder::Characters(const xmlChar* text, int length) {
    if (open_.empty() || length <= 0) return;
    text_.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    if (text_.capacity() > textCharged_) {
        Charge(text_.capacity() - textCharged_);
        textCharged_ = text_.capacity();
    }
}

void TreeBuilder::CData(const xmlChar* text, int length) {
    FlushText();
    if (open_.empty()) return;
    Node& node = Add(TNodeType::ntCData);
    node.value_ = Keep(
        {reinterpret_cast<const char*>(text), length > 0 ? static_cast<std::size_t>(length) : 0});
}

void TreeBuilder::Comment(const xmlChar* text) {
    FlushText();
    if (open_.empty()) return;
    Add(TNodeType::ntComment).value_ = Keep(View(text));
}

void TreeBuilder::ProcessingInstruction(const xmlChar* target, const xmlChar* data) {
    FlushText();
    if (open_.empty()) return;
    Node& node = Add(TNodeType::ntProcessingInstr);
    node.name_ = Keep(View(target));
    node.value_ = Keep(View(data));
}

void TreeBuilder::Reference(const xmlChar* name) {
    FlushText();
    if (open_.empty()) return;
    Add(TNodeType::ntEntityRef).name_ = Keep(View(name));
}

const Namespace* TreeBuilder::NamespaceOf(const xmlChar* prefix, const xmlChar* uri) {
    auto [it, added] = namespaces_.try_emplace({prefix, uri}, nullptr);
    if (added) {
        const std::string_view uriText = View(uri);
        Charge(sizeof(Namespace) + View(prefix).size() + uriText.size());
        it->second = &tree_->namespaces_.emplace_back(
            Namespace{std::string(View(prefix)), std::string(uriText), UriClass(uriText)});
    }
    return it->second;
}

std::uint32_t TreeBuilder::UriClass(std::string_view uri) {
    std::string folded(uri);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // 0 stands for no namespace, which the empty URI also is.
    if (folded.empty()) return 0;
    Charge(folded.size());
    return uriClasses_.try_emplace(std::move(folded), uriClasses_.size() + 1).first->second;
}

std::shared_ptr<Tree> TreeBuilder::Finish(xmlDictPtr dict) {
    if (!rootEnded_) return nullptr;
    tree_->KeepDict(dict);
    return std::move(tree_);
}

}  // namespace kursy::xml_detail
