#include "platform/xml/xml_parser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "platform/core/ansi_string.h"
#include "platform/xml/xml_budget.h"
#include "platform/xml/xml_errors.h"
#include "platform/xml/xml_parse_state.h"
#include "platform/xml/xml_tree_builder.h"

namespace kursy::xml_detail {
namespace {

// Without XML_PARSE_DTDLOAD, XML_PARSE_NOENT and XML_PARSE_DTDVALID nothing outside the bytes is
// read and internal entities stay references; NONET also shuts the network for anything else.
// Without XML_PARSE_HUGE libxml2 keeps its own bounds on names, depth and entity expansion.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

ParseState& StateOf(void* ctx) {
    return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// Runs a callback's work so that nothing is thrown through libxml2's frames: a failure is
// recorded and stops the parser, and ParseDocument throws once libxml2 has returned.
template <typename Work>
void Guarded(void* ctx, Work&& work) noexcept {
    auto& ctxt = *static_cast<xmlParserCtxtPtr>(ctx);
    ParseState& state = StateOf(ctx);
    if (state.Failed()) {
        xmlStopParser(&ctxt);
        return;
    }
    try {
        work(ctxt, state);
    } catch (const ReadLimitReached& limit) {
        state.Refuse(ctxt, limit.limit);
    } catch (const std::bad_alloc&) {
        state.Fail(ctxt, "Out of memory");
    } catch (...) {
        state.Fail(ctxt, "The document could not be built");
    }
}

// Entity contents are parsed by inner contexts, whose events build libxml2's own copy of the
// entity as before; only the main context's events build the tree.
bool IsMain(const xmlParserCtxt& ctxt, const ParseState& state) {
    return &ctxt == &state.Main();
}

// One event of the parser: an inner context's builds libxml2's own copy of the entity, as its
// SAX2 handler would, and the main context's builds the tree.
template <auto Sax2, auto Build, typename... Args>
void Event(void* ctx, Args... args) {
    Guarded(ctx, [&](xmlParserCtxt& ctxt, ParseState& state) {
        if (IsMain(ctxt, state)) {
            std::invoke(Build, state.Builder(), args...);
        } else {
            Sax2(ctx, args...);
        }
    });
}

// Defaulted attributes stand at the end of attributes and are among attributeCount.
void BuildStart(TreeBuilder& builder, const xmlChar* localName, const xmlChar* prefix,
                const xmlChar* uri, int, const xmlChar**, int attributeCount, int,
                const xmlChar** attributes) {
    builder.StartElement(localName, prefix, uri, attributeCount, attributes);
}

void BuildEnd(TreeBuilder& builder, const xmlChar*, const xmlChar*, const xmlChar*) {
    builder.EndElement();
}

// Attributes are counted in every context, entity contents included.
void StartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount,
                  int defaultedCount, const xmlChar** attributes) {
    Guarded(ctx, [&](xmlParserCtxt& ctxt, ParseState& state) {
        state.CountAttributes(ctxt, attributeCount + namespaceCount);
    });
    Event<&xmlSAX2StartElementNs, &BuildStart>(ctx, localName, prefix, uri, namespaceCount,
                                               namespaces, attributeCount, defaultedCount,
                                               attributes);
}

// An entity's content is parsed by an inner context whose attribute tables nothing bounds.
// Every attribute of an element in it needs an '=' of its own in the content, so content with
// markup and more '=' than an element may have attributes is refused when it is declared.
bool MayHoldTooManyAttributes(const xmlChar* content) {
    const std::string_view text(reinterpret_cast<const char*>(content));
    return text.find('<') != std::string_view::npos &&
           std::count(text.begin(), text.end(), '=') > kMaxAttributes;
}

void EntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                const xmlChar* systemId, xmlChar* content) {
    Guarded(ctx, [&](xmlParserCtxt& ctxt, ParseState& state) {
        if (content != nullptr && MayHoldTooManyAttributes(content)) {
            state.Refuse(ctxt, XMLLimit::Attributes);
            return;
        }
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
    });
}

void AttributeDecl(void* ctx, const xmlChar* element, const xmlChar* name, int type, int def,
                   const xmlChar* defaultValue, xmlEnumerationPtr values) {
    Guarded(ctx, [&](xmlParserCtxt& ctxt, ParseState& state) {
        if (defaultValue != nullptr && def != XML_ATTRIBUTE_IMPLIED &&
            def != XML_ATTRIBUTE_REQUIRED) {
            state.CountDefault(ctxt, element);
        }
        if (state.Failed()) {
            xmlFreeEnumeration(values);
            return;
        }
        xmlSAX2AttributeDecl(ctx, element, name, type, def, defaultValue, values);
    });
}

// Any error above a warning fails the load, whether or not libxml2 still calls the document
// well-formed. The exceptions are validity errors, as nothing is validated, and a reference to
// an entity that the external subset, never read, might declare: libxml2 calls it a warning.
void RecordError(void* ctx, xmlErrorPtr error) {
    if (ctx == nullptr || error == nullptr || error->level < XML_ERR_ERROR) return;
    if (error->domain == XML_FROM_VALID || error->code == XML_WAR_UNDECLARED_ENTITY) return;
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (ctxt->_private == nullptr) return;
    StateOf(ctx).Record(error->message, error->line, ctxt->input);
    xmlStopParser(ctxt);
}

// Defence in depth: the options above never ask for these, and they fetch nothing if asked.
void IgnoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

void SetHandlers(xmlSAXHandler& sax) {
    sax.startElementNs = &StartElement;
    sax.endElementNs = &Event<&xmlSAX2EndElementNs, &BuildEnd>;
    sax.characters = &Event<&xmlSAX2Characters, &TreeBuilder::Characters>;
    sax.ignorableWhitespace = sax.characters;
    sax.cdataBlock = &Event<&xmlSAX2CDataBlock, &TreeBuilder::CData>;
    sax.comment = &Event<&xmlSAX2Comment, &TreeBuilder::Comment>;
    sax.processingInstruction =
        &Event<&xmlSAX2ProcessingInstruction, &TreeBuilder::ProcessingInstruction>;
    sax.reference = &Event<&xmlSAX2Reference, &TreeBuilder::Reference>;
    sax.entityDecl = &EntityDecl;
    sax.attributeDecl = &AttributeDecl;
    sax.serror = &RecordError;
    sax.externalSubset = &IgnoreExternalSubset;
    sax.resolveEntity = &RefuseEntity;
}

// A byte-order mark decides the encoding, whatever the declaration says.
bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFE\xFF") ||
           bytes.starts_with("\xFF\xFE");
}

// Hands the bytes to libxml2 in the pieces it asks for, so that it never holds a copy of them
// all and its lookahead stays small.
struct ByteSource {
    std::string_view bytes;
    std::size_t next = 0;

    static int Read(void* context, char* buffer, int length) {
        auto* source = static_cast<ByteSource*>(context);
        const std::size_t count =
            std::min(source->bytes.size() - source->next, static_cast<std::size_t>(length));
        std::memcpy(buffer, source->bytes.data() + source->next, count);
        source->next += count;
        return static_cast<int>(count);
    }
    bool AtEnd() const { return next == bytes.size(); }
};

// libxml2 ends a document quietly where its input stops decoding or holds a NUL: every byte
// must have been read, decoded and parsed.
bool ReachedTheEnd(const xmlParserCtxt& ctxt, const ByteSource& source) {
    const xmlParserInput* input = ctxt.input;
    if (!source.AtEnd() || input == nullptr || input->buf == nullptr) return false;
    const xmlParserInputBuffer& buffer = *input->buf;
    return input->cur == input->end && buffer.error == 0 &&
           (buffer.raw == nullptr || xmlBufUse(buffer.raw) == 0);
}

// libxml2 reports some encoding faults on its generic channel, which prints to standard error
// by default; a load reports every fault by its exception alone.
class GenericErrorsTo {
  public:
    explicit GenericErrorsTo(ParseState& state)
        : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(&state, &ParseState::OnGenericError);
    }
    ~GenericErrorsTo() { xmlSetGenericErrorFunc(context_, handler_); }
    GenericErrorsTo(const GenericErrorsTo&) = delete;
    GenericErrorsTo& operator=(const GenericErrorsTo&) = delete;

  private:
    xmlGenericErrorFunc handler_;
    void* context_;
};

struct CtxtDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The first failure recorded, else fallback. A refused allocation comes before libxml2's own
// report of a want of memory, so the limit is what the exception names.
[[noreturn]] void Fail(const ParseFault& fault, const char* fallback) {
    const std::string& reason = fault.Reason().empty() ? std::string(fallback) : fault.Reason();
    throw EDOMParseError(Utf8ToAnsi(reason), fault.Line(), Utf8ToAnsi(fault.SrcText()),
                         fault.Limit());
}

}  // namespace

std::shared_ptr<Tree> ParseDocument(std::string_view bytes, const XMLReadLimits& limits) {
    std::unique_ptr<xmlParserCtxt, CtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt || ctxt->sax == nullptr) throw EXMLDocError("Microsoft MSXML is not installed");

    ParseState state(*ctxt, limits);
    ctxt->_private = &state;
    SetHandlers(*ctxt->sax);

    int options = kOptions;
    if (StartsWithByteOrderMark(bytes)) options |= XML_PARSE_IGNORE_ENC;
    ByteSource source{bytes};
    bool wellFormed = false;
    bool reachedTheEnd = false;
    {
        GenericErrorsTo generic(state);
        LibxmlAllocationGuard guard(state.Budget(), *ctxt, limits.names);
        // Holds the document type only; the tree is the builder's.
        std::unique_ptr<xmlDoc, DocDeleter> doc(xmlCtxtReadIO(
            ctxt.get(), &ByteSource::Read, nullptr, &source, nullptr, nullptr, options));
        wellFormed = doc != nullptr && ctxt->wellFormed != 0 && ctxt->nsWellFormed != 0;
        reachedTheEnd = ReachedTheEnd(*ctxt, source);
        // The last names may have been added without an allocation after them.
        guard.NamesWithinBound();
    }
    if (state.Failed() || !wellFormed) Fail(state.Fault(), "The document is not well-formed");
    if (!reachedTheEnd) Fail(state.Fault(), "Bytes follow the end of the document");

    std::shared_ptr<Tree> tree = state.Builder().Finish(ctxt->dict);
    if (!tree) throw EDOMParseError("The document has no root element", 0, "");
    return tree;
}

}  // namespace kursy::xml_detail
