#include "xml_parser.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <string>

#include "ansi_string.h"
#include "xml_errors.h"

namespace kursy::xml_detail {
namespace {

// Without XML_PARSE_DTDLOAD, XML_PARSE_NOENT and XML_PARSE_DTDVALID nothing outside the bytes is
// read and internal entities stay references; NONET also shuts the network for anything else.
// NOBLANKS spares most blank text nodes being built at all; DropBlankText removes the rest.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT |
                         XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

constexpr int kSrcTextChars = 40;

struct ParseFault {
    bool set = false;
    std::string reason;  // UTF-8
    int line = 0;
    std::string srcText;  // UTF-8, at most kSrcTextChars characters
};

// The first fatal error explains a document that is not well-formed; the first plain error
// explains one that breaks only the namespace rules.
struct ParseFaults {
    ParseFault fatal;
    ParseFault error;
};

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

std::string Reason(const char* message) {
    std::string reason = message != nullptr ? message : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason;
}

void Record(ParseFault& fault, const xmlError* error, const xmlParserCtxt* ctxt) {
    if (fault.set) return;
    fault.set = true;
    fault.reason = Reason(error->message);
    fault.line = error->line;
    fault.srcText = SourceLine(ctxt->input);
}

// Entity contents are parsed by inner contexts that share _private with the outer one.
void RecordError(void* data, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
    if (ctxt == nullptr || ctxt->_private == nullptr || error == nullptr) return;
    auto* faults = static_cast<ParseFaults*>(ctxt->_private);
    if (error->level == XML_ERR_FATAL) Record(faults->fatal, error, ctxt);
    if (error->level == XML_ERR_ERROR) Record(faults->error, error, ctxt);
}

// Defence in depth: the options above never ask for these, and they fetch nothing if asked.
void IgnoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

// A byte-order mark decides the encoding, whatever the declaration says.
bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFE\xFF") ||
           bytes.starts_with("\xFF\xFE");
}

[[noreturn]] void Fail(const ParseFault& fault, const char* fallback) {
    if (!fault.set) throw EDOMParseError(fallback, 0, "");
    throw EDOMParseError(Utf8ToAnsi(fault.reason), fault.line, Utf8ToAnsi(fault.srcText));
}

struct CtxtDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

bool IsBlank(const xmlChar* text) {
    if (text == nullptr) return true;
    for (; *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

// The next node in document order that is not inside node, without leaving root.
xmlNodePtr After(xmlNodePtr node, xmlNodePtr root) {
    while (node != root) {
        if (node->next != nullptr) return node->next;
        node = node->parent;
    }
    return nullptr;
}

// Walks without recursion; the children of entity references belong to their declaration.
void DropBlankText(xmlNodePtr root) {
    xmlNodePtr node = root->children;
    while (node != nullptr) {
        if (node->type == XML_TEXT_NODE && IsBlank(node->content)) {
            xmlNodePtr next = After(node, root);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
            node = next;
        } else if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
        } else {
            node = After(node, root);
        }
    }
}

// libxml2 reports some encoding faults on its generic channel, which prints to standard error
// by default; a load reports every fault by its exception alone, so the channel is quiet while
// it parses.
class QuietGenericErrors {
  public:
    QuietGenericErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, &Ignore);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(context_, handler_); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

  private:
    static void Ignore(void* /*context*/, const char* /*format*/, ...) {}

    xmlGenericErrorFunc handler_;
    void* context_;
};

}  // namespace

XmlDocPtr ParseDocument(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw EDOMParseError("Document too large", 0, "");
    }
    std::unique_ptr<xmlParserCtxt, CtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt || ctxt->sax == nullptr) throw EXMLDocError("Microsoft MSXML is not installed");

    ParseFaults faults;
    ctxt->_private = &faults;
    ctxt->sax->serror = &RecordError;
    ctxt->sax->externalSubset = &IgnoreExternalSubset;
    ctxt->sax->resolveEntity = &RefuseEntity;

    QuietGenericErrors quiet;
    int options = kOptions;
    if (StartsWithByteOrderMark(bytes)) options |= XML_PARSE_IGNORE_ENC;
    XmlDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, nullptr, options));
    if (!doc || ctxt->wellFormed == 0) Fail(faults.fatal, "The document is not well-formed");
    if (ctxt->nsWellFormed == 0) Fail(faults.error, "The document breaks the namespace rules");

    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (root == nullptr) throw EDOMParseError("The document has no root element", 0, "");
    DropBlankText(root);
    return doc;
}

}  // namespace kursy::xml_detail
