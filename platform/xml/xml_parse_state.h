#pragma once

#include <libxml/parser.h>

#include <map>
#include <string>

#include "platform/xml/xml_budget.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_parse_fault.h"
#include "platform/xml/xml_tree_builder.h"

namespace kursy::xml_detail {

// Everything one parse shares with libxml2's callbacks, which reach it through _private of the
// main context and of the inner contexts that parse entity contents. Nothing here throws, as
// it runs inside libxml2.
class ParseState {
  public:
    ParseState(xmlParserCtxt& main, const XMLReadLimits& limits)
        : main_(main), budget_(limits.memoryBytes, fault_), builder_(budget_, limits.nodes) {}

    const xmlParserCtxt& Main() const { return main_; }
    ParseBudget& Budget() { return budget_; }
    TreeBuilder& Builder() { return builder_; }
    bool Failed() const { return fault_.Set(); }
    // The first failure, whichever way it came.
    const ParseFault& Fault() const { return fault_; }

    // An error libxml2 reports at line; input gives the source line.
    void Record(const char* reason, int line, const xmlParserInput* input) noexcept;
    // A read limit: fails the parse where ctxt stands, and stops it.
    void Refuse(xmlParserCtxt& ctxt, XMLLimit limit) noexcept;
    // A failure other than a limit's, met in a callback: the same.
    void Fail(xmlParserCtxt& ctxt, const char* reason) noexcept;
    // An element with this many attributes and namespace declarations was read.
    void CountAttributes(xmlParserCtxt& ctxt, int count) noexcept;
    // The document type gives element an attribute default.
    void CountDefault(xmlParserCtxt& ctxt, const xmlChar* element) noexcept;

    // libxml2 reports some faults, undecodable bytes among them, on its generic channel; this
    // records them for a parse whose state is context.
    static void OnGenericError(void* context, const char* format, ...);

  private:
    void Stop(xmlParserCtxt& ctxt) noexcept;

    xmlParserCtxt& main_;
    ParseFault fault_;
    ParseBudget budget_;
    TreeBuilder builder_;
    long long attributePairs_ = 0;
    std::map<std::string, int> defaults_;
};

}  // namespace kursy::xml_detail
