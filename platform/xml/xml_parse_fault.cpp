/*
 * Keeps the first failure of one parse. Record sets its reason and limit once, and Place adds its
 * line and source text once, from the first report that can give a place. Both catch
 * std::bad_alloc, so a fault stands with empty text rather than throwing into libxml2.
 */
#include "platform/xml/xml_parse_fault.h"

#include <new>

namespace kursy::xml_detail {
namespace {

constexpr int kSrcTextChars = 40;

// Bytes of the form 10xxxxxx continue a UTF-8 sequence, so counting only the other bytes counts
// characters, not bytes.
bool IsUtf8Lead(xmlChar c) {
    return (c & 0xC0) != 0x80;
}

// The line of the input that holds the parser's position, cut to its first characters.
std::string SourceLine(const xmlParserInput* input) {
    // Returns an empty text when no position can be read.
    if (input == nullptr || input->base == nullptr || input->cur == nullptr) return {};
    const xmlChar* base = input->base;
    const xmlChar* end = input->end != nullptr ? input->end : input->cur;
    const xmlChar* at = input->cur < end ? input->cur : end;
    // The search starts at cur, clamped to end, and walks back to just after the previous CR or
    // LF, or to base.
    const xmlChar* start = at;
    while (start > base && start[-1] != '\n' && start[-1] != '\r') --start;
    const xmlChar* stop = start;
    int chars = 0;
    // Stops at the line break or at the lead byte of the 41st character, so a multi-byte character
    // is never split.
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
std::string_view WithoutLineEnds(std::string_view reason) {
    // Drops every trailing CR and LF, so "msg\r\n" becomes "msg".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
        reason.remove_suffix(1);
    }
    return reason;
}

}  // namespace

void ParseFault::Record(XMLLimit limit, std::string_view reason) noexcept {
    // set_ is raised before the copy, so a failed copy still leaves the fault standing.
    if (set_) return;
    set_ = true;
    limit_ = limit;
    try {
        reason_.assign(WithoutLineEnds(reason));
    } catch (const std::bad_alloc&) {
        reason_.clear();  // the fault stands; its text is lost
    }
}

void ParseFault::Place(int line, const xmlParserInput* input) noexcept {
    if (!set_ || placed_) return;
    placed_ = true;
    line_ = line;
    try {
        srcText_ = SourceLine(input);
    } catch (const std::bad_alloc&) {
        srcText_.clear();
    }
}

}  // namespace kursy::xml_detail
