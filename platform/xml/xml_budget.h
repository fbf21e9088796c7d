#pragma once

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>

#include "platform/xml/xml_parse_fault.h"

namespace kursy::xml_detail {

// Memory one parse may hold at once, shared by libxml2's allocations and the tree being built.
// A refusal, of memory or of any other read limit, is recorded in the parse's fault.
class ParseBudget {
  public:
    ParseBudget(std::size_t bytes, ParseFault& fault)
        : limit_(static_cast<std::int64_t>(bytes)), fault_(fault) {}

    // False, and XMLLimit::Memory refused, when n more bytes would pass the limit.
    bool Fits(std::size_t n) noexcept;
    // Fits, then adds.
    bool Take(std::size_t n) noexcept;
    void Add(std::size_t n) noexcept { used_ += static_cast<std::int64_t>(n); }
    void Remove(std::size_t n) noexcept { used_ -= static_cast<std::int64_t>(n); }
    // Records the limit as the parse's fault, unless one came first.
    void Refuse(XMLLimit limit) noexcept { fault_.Record(limit); }

  private:
    std::int64_t limit_;
    // Blocks libxml2 allocated before the parse and frees during it are given back without
    // having been taken, so this may go below zero.
    std::int64_t used_ = 0;
    ParseFault& fault_;
};

// While alive, libxml2's allocations on this thread are charged to budget and refused past it.
// Growth of ctxt's attribute and namespace tables past kMaxAttributes and kMaxNamespaceBindings
// is refused as well, and so is every allocation once ctxt's name dictionary holds more than
// maxNames of the document's own: see xml_budget.cpp for why that keeps reading linear.
class LibxmlAllocationGuard {
  public:
    LibxmlAllocationGuard(ParseBudget& budget, const xmlParserCtxt& ctxt, std::size_t maxNames);
    ~LibxmlAllocationGuard();
    LibxmlAllocationGuard(const LibxmlAllocationGuard&) = delete;
    LibxmlAllocationGuard& operator=(const LibxmlAllocationGuard&) = delete;

    ParseBudget& Budget() const { return budget_; }
    const xmlParserCtxt& Ctxt() const { return ctxt_; }
    // False, and XMLLimit::DistinctNames refused, once the parser's dictionary holds more than
    // maxNames besides those it held when the guard was made.
    bool NamesWithinBound() const noexcept;

  private:
    ParseBudget& budget_;
    const xmlParserCtxt& ctxt_;
    std::size_t maxNames_;
    // Names libxml2 holds of its own ("xml", "xmlns", the XML namespace): none is the document's.
    std::size_t ownNames_;
    const LibxmlAllocationGuard* outer_;
};

}  // namespace kursy::xml_detail
