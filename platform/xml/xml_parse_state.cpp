#include "platform/xml/xml_parse_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace kursy::xml_detail {
namespace {

constexpr int kSrcTextChars = 40;

// Pairs of attributes libxml2 may compare in one document: an element with n attributes costs
// n * n. Bounds the work that defaults from the document type can multiply over many elements.
constexpr long long kMaxAttributePairs = 1LL << 30;

bool IsUtf8Lead(xmlChar c) {
    return (c & 0xC0) != 0x80;
}

// The line of the input that holds the parser's position, cut to its first characters.
std::string SourceLine(const xmlParserInput* input) {
    if (input == nullptr || input->base == nullptr || input->cur == nullptr) return {};
    const xmlChar* base = input->base;
    const xmlChar* end = input->end != nullptr ? input->end : input->cur;
    const xmlChar* at = input->cur < end ? input->cur : end;
    const xmlChar* start = at;
    while (start > base && start[-1] != '\n' && start[-1] != '\r') --start;
    const xmlChar* stop = start;
    int chars = 0;
    while (stop < end && *stop != '\n' && *stop != '\r') {
        if (IsUtf8Lead(*stop)) {
            if (chars == kSrcTextChars) break;
            ++chars;
        }
        ++stop;
    }
    return {reinterpret_cast<const char*>(start), static_cast<std::size_t>(stop - start)};
}

// libxml2's messages end with a line break.
std::size_t TrimmedLength(const char* message) {
    std::size_t length = std::strlen(message);
    while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r')) --length;
    return length;
}

}  // namespace

void ParseState::Record(const char* reason, int line, const xmlParserInput* input) noexcept {
    if (fault_.set) return;
    fault_.set = true;
    fault_.line = line;
    try {
        if (reason != nullptr) fault_.reason.assign(reason, TrimmedLength(reason));
        fault_.srcText = SourceLine(input);
    } catch (const std::bad_alloc&) {
        fault_.reason.clear();  // the fault stands; its text is lost
    }
}

void ParseState::Refuse(xmlParserCtxt& ctxt, const char* reason) noexcept {
    budget_.Refuse(reason);
    const xmlParserInput* input = ctxt.input;
    Record(budget_.Reason(), input != nullptr ? input->line : 0, input);
    xmlStopParser(&ctxt);
}

void ParseState::CountAttributes(xmlParserCtxt& ctxt, int count) noexcept {
    attributePairs_ += static_cast<long long>(count) * count;
    if (attributePairs_ > kMaxAttributePairs) {
        Refuse(ctxt, "The document has too many attributes to read");
    }
}

void ParseState::CountDefault(xmlParserCtxt& ctxt, const xmlChar* element) noexcept {
    try {
        if (++defaults_[reinterpret_cast<const char*>(element)] > kMaxAttributes) {
            Refuse(ctxt, "An element has too many attributes");
        }
    } catch (const std::bad_alloc&) {
        Refuse(ctxt, "Out of memory");
    }
}

void ParseState::OnGenericError(void* context, const char* format, ...) {
    auto* state = static_cast<ParseState*>(context);
    char* fault = state->genericFault_;
    if (fault[0] != '\0') return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(fault, sizeof state->genericFault_, format, args);
    va_end(args);
    fault[TrimmedLength(fault)] = '\0';
    if (fault[0] == '\0') std::strcpy(fault, "error");
}

}  // namespace kursy::xml_detail
