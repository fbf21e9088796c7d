#include "platform/xml/xml_document.h"

#include "platform/xml/xml_parser.h"
#include "platform/xml/xml_tree.h"

namespace kursy {

TXMLDocument::TXMLDocument() = default;
TXMLDocument::~TXMLDocument() = default;

void TXMLDocument::LoadFromStream(const TMemoryStream& stream) {
    // Nothing of the earlier document survives, whether this load succeeds or not.
    tree_.reset();
    tree_ = xml_detail::ParseDocument(stream.Bytes(), limits_);
}

bool TXMLDocument::Active() const {
    return tree_ != nullptr;
}

IXMLNodePtr TXMLDocument::DocumentElement() const {
    if (!tree_) throw EXMLDocError("No active document");
    return tree_->Root();
}

}  // namespace kursy
