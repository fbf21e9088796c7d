/*
 * Routes every way a parse fails into one ParseFault. Refuse and Fail record the fault, then place
 * it at the context's current line and call xmlStopParser. Record takes an error libxml2 reports
 * along with its line. The two counters refuse an element or a document type that passes the
 * attribute limits.
 */
#include "platform/xml/xml_parse_state.h"

#include <cstdarg>
#include <cstdio>
#include <new>

namespace kursy::xml_detail {

void ParseState::Record(const char* reason, int line, const xmlParserInput* input) noexcept {
    fault_.Record(XMLLimit::None, reason != nullptr ? reason : "");
    // When an earlier fault was recorded without a place, its reason stands and this report only
    // gives the place.
    fault_.Place(line, input);
}

void ParseState::Stop(xmlParserCtxt& ctxt) noexcept {
    const xmlParserInput* input = ctxt.input;
    fault_.Place(input != nullptr ? input->line : 0, input);
    xmlStopParser(&ctxt);
}

void ParseState::Refuse(xmlParserCtxt& ctxt, XMLLimit limit) noexcept {
    fault_.Record(limit);
    Stop(ctxt);
}

void ParseState::Fail(xmlParserCtxt& ctxt, const char* reason) noexcept {
    fault_.Record(XMLLimit::None, reason);
    Stop(ctxt);
}

void ParseState::CountAttributes(xmlParserCtxt& ctxt, int count) noexcept {
    // An element with 3 attributes and 1 namespace declaration adds 16.
    attributePairs_ += static_cast<long long>(count) * count;
    if (attributePairs_ > kMaxAttributePairs) Refuse(ctxt, XMLLimit::AttributePairs);
}

void ParseState::CountDefault(xmlParserCtxt& ctxt, const xmlChar* element) noexcept {
    try {
        // Each declaration with a default counts against its element's name, so the 957th for one
        // element refuses the parse. The map insertion may throw bad_alloc.
        if (++defaults_[reinterpret_cast<const char*>(element)] > kMaxAttributes) {
            Refuse(ctxt, XMLLimit::Attributes);
        }
    } catch (const std::bad_alloc&) {
        Fail(ctxt, "Out of memory");
    }
}

void ParseState::OnGenericError(void* context, const char* format, ...) {
    auto* state = static_cast<ParseState*>(context);
    // Records no place, so the next report that has a position supplies it. vsnprintf cuts the
    // formatted text to 159 bytes.
    if (state->fault_.Set()) return;
    char fault[160] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(fault, sizeof fault, format, args);
    va_end(args);
    state->fault_.Record(XMLLimit::None, fault[0] != '\0' ? fault : "error");
}

}  // namespace kursy::xml_detail
