#include "platform/xml/xml_tree_builder.h"

#include "platform/core/ansi_string.h"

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

// Without entity substitution libxml2 hands an attribute's value over with every '&' it holds
// starting a reference, the '&' of the text itself written "&#38;"; its own tree decodes them
// later. Character references are decoded here; a reference to an entity of the document type
// stays as written, as in content.
std::string DecodedValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::size_t end = value.find(';', i);
        if (value[i] != '&' || end == std::string_view::npos || value.substr(i + 1, 1) != "#") {
            out += value[i];
            continue;
        }
        const bool hex = value.substr(i + 2, 1) == "x";
        const std::string_view digits = value.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
        unsigned long code = 0;
        for (char c : digits) {
            const int digit = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            if (digit < 0 || code > 0x10FFFF) {
                code = 0x110000;
                break;
            }
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        }
        if (digits.empty() || code == 0 || code > 0x10FFFF) {
            out += value[i];  // never made by libxml2, which checked every reference
            continue;
        }
        AppendUtf8(out, static_cast<char32_t>(code));
        i = end;
    }
    return out;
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

void TreeBuilder::StartElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                               int attributeCount, const xmlChar** attributes) {
    FlushText();
    if (rootEnded_) return;  // a second root: the parser fails the document
    Node& element = Add(TNodeType::ntElement);
    element.name_ = View(localName);
    if (uri != nullptr) element.ns_ = NamespaceOf(prefix, uri);
    KeepAttributes(element, attributeCount, attributes);
    if (open_.empty()) tree_->root_ = &element;
    open_.push_back(&element);
    firstOpenChild_.push_back(openChildren_.size());
}

void TreeBuilder::KeepAttributes(Node& element, int count, const xmlChar** attributes) {
    if (count <= 0 || attributes == nullptr) return;
    std::vector<AttributeEntry>& table = tree_->attributeTable_;
    element.firstAttribute_ = static_cast<std::uint32_t>(table.size());
    for (int i = 0; i < count; ++i) {
        const xmlChar** attribute = attributes + std::ptrdiff_t{5} * i;
        const auto* value = reinterpret_cast<const char*>(attribute[3]);
        const auto* end = reinterpret_cast<const char*>(attribute[4]);
        // Twice the entry: the table may hold as much again while it grows.
        Charge(2 * sizeof(AttributeEntry));
        // Names live in the parser's dictionary, which the tree keeps; the value is the
        // parser's until the element's start has been handled.
        const std::string_view given(value,
                                     value != nullptr ? static_cast<std::size_t>(end - value) : 0);
        table.push_back(AttributeEntry{
            View(attribute[1]), View(attribute[0]),
            given.find('&') == std::string_view::npos ? Keep(given) : Keep(DecodedValue(given))});
    }
    element.attributeCount_ = static_cast<std::uint32_t>(count);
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
