#pragma once

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>

namespace kursy::xml_detail {

// Memory one parse may hold at once, shared by libxml2's allocations and the tree being built.
// The first refusal is kept as the reason the parse fails.
class ParseBudget {
  public:
    explicit ParseBudget(std::size_t bytes) : limit_(static_cast<std::int64_t>(bytes)) {}

    // False, and refused, when n more bytes would pass the limit.
    bool Fits(std::size_t n) noexcept;
    // Fits, then adds.
    bool Take(std::size_t n) noexcept;
    void Add(std::size_t n) noexcept { used_ += static_cast<std::int64_t>(n); }
    void Remove(std::size_t n) noexcept { used_ -= static_cast<std::int64_t>(n); }
    // Keeps the first reason only.
    void Refuse(const char* reason) noexcept;

    bool Refused() const { return reason_ != nullptr; }
    const char* Reason() const { return reason_; }

  private:
    std::int64_t limit_;
    // Blocks libxml2 allocated before the parse and frees during it are given back without
    // having been taken, so this may go below zero.
    std::int64_t used_ = 0;
    const char* reason_ = nullptr;
};

// While alive, libxml2's allocations on this thread are charged to budget and refused past it.
// Growth of ctxt's attribute and namespace tables past kMaxAttributes and kMaxNamespaceBindings
// is refused as well, and so is every allocation once ctxt's name dictionary holds more than
// maxNames: see xml_budget.cpp for why that keeps reading linear.
class LibxmlAllocationGuard {
  public:
    LibxmlAllocationGuard(ParseBudget& budget, const xmlParserCtxt& ctxt, std::size_t maxNames);
    ~LibxmlAllocationGuard();
    LibxmlAllocationGuard(const LibxmlAllocationGuard&) = delete;
    LibxmlAllocationGuard& operator=(const LibxmlAllocationGuard&) = delete;

    ParseBudget& Budget() const { return budget_; }
    const xmlParserCtxt& Ctxt() const { return ctxt_; }
    // False, and the budget refused, once the parser's dictionary holds more than maxNames.
    bool NamesWithinBound() const noexcept;

  private:
    ParseBudget& budget_;
    const xmlParserCtxt& ctxt_;
    std::size_t maxNames_;
    const LibxmlAllocationGuard* outer_;
};

}  // namespace kursy::xml_detail
