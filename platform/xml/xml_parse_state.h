#pragma once

#include <libxml/parser.h>

#include <map>
#include <string>

#include "platform/xml/xml_budget.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_tree_builder.h"

namespace kursy::xml_detail {

// Why a parse failed, and where.
struct ParseFault {
    bool set = false;
    std::string reason;  // UTF-8
    int line = 0;
    std::string srcText;  // UTF-8: the start of the line that holds the fault
};

// Everything one parse shares with libxml2's callbacks, which reach it through _private of the
// main context and of the inner contexts that parse entity contents. Nothing here throws, as
// it runs inside libxml2.
class ParseState {
  public:
    ParseState(xmlParserCtxt& main, const XMLReadLimits& limits)
        : main_(main), budget_(limits.memoryBytes), builder_(budget_, limits.nodes) {}

    const xmlParserCtxt& Main() const { return main_; }
    ParseBudget& Budget() { return budget_; }
    TreeBuilder& Builder() { return builder_; }
    bool Failed() const { return fault_.set || budget_.Refused(); }
    const ParseFault& Fault() const { return fault_; }
    // The first fault libxml2 reported on its generic channel, if any.
    const char* GenericFault() const { return genericFault_[0] != '\0' ? genericFault_ : nullptr; }

    // Keeps the first fault only. input gives the source line.
    void Record(const char* reason, int line, const xmlParserInput* input) noexcept;
    // A read limit: fails the parse where ctxt stands, and stops it.
    void Refuse(xmlParserCtxt& ctxt, const char* reason) noexcept;
    // An element with this many attributes and namespace declarations was read.
    void CountAttributes(xmlParserCtxt& ctxt, int count) noexcept;
    // The document type gives element an attribute default.
    void CountDefault(xmlParserCtxt& ctxt, const xmlChar* element) noexcept;

    // libxml2 reports some faults, undecodable bytes among them, on its generic channel; this
    // takes them for a parse whose state is context.
    static void OnGenericError(void* context, const char* format, ...);

  private:
    xmlParserCtxt& main_;
    ParseBudget budget_;
    TreeBuilder builder_;
    ParseFault fault_;
    long long attributePairs_ = 0;
    std::map<std::string, int> defaults_;
    char genericFault_[160] = {};
};

}  // namespace kursy::xml_detail
