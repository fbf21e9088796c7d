#pragma once

#include <libxml/xmlstring.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/xml_budget.h"
#include "platform/xml/xml_tree.h"

namespace kursy::xml_detail {

// A read limit was reached, and recorded in the budget's fault.
struct ReadLimitReached {
    XMLLimit limit;
};

// Builds a tree from the parser's events within the root element. Adjacent text is joined and
// text that is white space only is dropped; what stands outside the root is not kept. Throws
// ReadLimitReached when the tree would pass the budget or the node limit.
class TreeBuilder {
  public:
    TreeBuilder(ParseBudget& budget, std::size_t maxNodes);

    // attributes holds attributeCount groups of five: local name, prefix, URI, value, value end.
    void StartElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                      int attributeCount = 0, const xmlChar** attributes = nullptr);
    void EndElement();
    void Characters(const xmlChar* text, int length);
    void CData(const xmlChar* text, int length);
    void Comment(const xmlChar* text);
    void ProcessingInstruction(const xmlChar* target, const xmlChar* data);
    void Reference(const xmlChar* name);

    // The tree once its root element has ended, else null. Element names point into dict.
    std::shared_ptr<Tree> Finish(xmlDictPtr dict);

  private:
    Node& Add(TNodeType type);
    std::string_view Keep(std::string_view text);
    void FlushText();
    void KeepAttributes(Node& element, int count, const xmlChar** attributes);
    const Namespace* NamespaceOf(const xmlChar* prefix, const xmlChar* uri);
    std::uint32_t UriClass(std::string_view uri);
    void Charge(std::size_t bytes);

    ParseBudget& budget_;
    std::size_t maxNodes_;
    std::size_t nodes_ = 0;
    std::shared_ptr<Tree> tree_;
    std::vector<Node*> open_;                  // as deep as libxml2 lets elements nest
    std::vector<std::size_t> firstOpenChild_;  // where each open element's children begin
    std::vector<Node*> openChildren_;          // children of the open elements, innermost last
    std::string text_;                         // text not yet made a node
    std::size_t textCharged_ = 0;              // capacity of text_ already charged
    bool rootEnded_ = false;
    std::map<std::pair<const xmlChar*, const xmlChar*>, const Namespace*> namespaces_;
    std::map<std::string, std::uint32_t> uriClasses_;
};

}  // namespace kursy::xml_detail
