#include "platform/xml/xml_budget.h"

#include <libxml/dict.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlversion.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/xml/xml_limits.h"

namespace kursy::xml_detail {
namespace {

using Active = LibxmlAllocationGuard;

// The parse running on this thread, if any. The hooks below are process-wide, so libxml2
// called from elsewhere meets a null here and allocates as it would without them.
thread_local const Active* tActive = nullptr;

// The hooks rely on libxml2's internals: its attribute and namespace tables are ctxt->atts and
// ctxt->nsTab and grow as described below, and its dictionary allocates for a new name (see
// NamesWithinBound). Debian 12 and 13 both ship 2.9.14.
static_assert(LIBXML_VERSION == 20914,
              "Not libxml2 2.9.14: re-check in its parser.c how xmlCtxtGrowAttrs and nsPush grow "
              "ctxt->atts and ctxt->nsTab, and in dict.c that a new name allocates, then run the "
              "edge cases of tests/unit/xml/hostile_documents_test.cpp before allowing it here");

// libxml2 2.9 compares each attribute of an element with every one before it, and each
// namespace declaration likewise, so an element with n of them costs n * n. Refusing to grow
// the parser's own tables past a bound keeps that cost per element constant. It is done here,
// after decoding and inside the parser's own count, rather than by a scan of the bytes ahead of
// it, which would have to decode every encoding and DTD default as libxml2 does to be exact.
//
// A limit is thus where libxml2 stops growing a table, and it grows them in steps. The attribute
// table holds five entries an attribute; it starts with room for 11 and, when an element needs
// one more than it holds, grows from room for n to room for 2n + 4 (11, 26, 56, 116, 236, 476,
// 956, 1916, ...). The namespace table holds two entries a binding; it starts with room for 5
// and doubles (5, 10, 20, 40, 80, 160, 320, ...). Allowing a table to grow to room for the
// limit and no further reads exactly the limit only when the limit is one of those steps.
constexpr bool IsGrowthStep(int limit, int first, int (*grow)(int)) {
    int room = first;
    while (room < limit) room = grow(room);
    return room == limit;
}
static_assert(IsGrowthStep(kMaxAttributes, 11, [](int room) { return 2 * room + 4; }),
              "libxml2 stops growing its attribute table only at 476, 956, 1916... attributes");
static_assert(IsGrowthStep(kMaxNamespaceBindings, 5, [](int room) { return 2 * room; }),
              "libxml2 stops growing its namespace table only at 80, 160, 320... bindings");
constexpr std::size_t kMaxAttributeTableBytes = std::size_t{5} * kMaxAttributes * sizeof(void*);
constexpr std::size_t kMaxNamespaceTableBytes =
    std::size_t{2} * kMaxNamespaceBindings * sizeof(void*);

std::size_t SizeOf(void* block) {
    return block != nullptr ? malloc_usable_size(block) : 0;
}

void* Allocate(std::size_t size) {
    const Active* active = tActive;
    if (active == nullptr) return std::malloc(size);
    if (!active->NamesWithinBound() || !active->Budget().Fits(size)) return nullptr;
    void* block = std::malloc(size);
    active->Budget().Add(SizeOf(block));
    return block;
}

bool IsTableGrowthRefused(const Active& active, const void* block, std::size_t size) {
    const xmlParserCtxt& ctxt = active.Ctxt();
    // The tables are arrays of pointers; only their addresses are compared.
    if (block == static_cast<const void*>(ctxt.atts) && size > kMaxAttributeTableBytes) {
        active.Budget().Refuse(XMLLimit::Attributes);
        return true;
    }
    if (block == static_cast<const void*>(ctxt.nsTab) && size > kMaxNamespaceTableBytes) {
        active.Budget().Refuse(XMLLimit::NamespaceBindings);
        return true;
    }
    return false;
}

void* Reallocate(void* block, std::size_t size) {
    const Active* active = tActive;
    if (active == nullptr) return std::realloc(block, size);
    if (block != nullptr && IsTableGrowthRefused(*active, block, size)) return nullptr;
    const std::size_t before = SizeOf(block);
    if (size > before && !active->Budget().Fits(size - before)) return nullptr;
    void* grown = std::realloc(block, size);
    if (grown != nullptr) {
        active->Budget().Remove(before);
        active->Budget().Add(SizeOf(grown));
    }
    return grown;
}

void Release(void* block) {
    if (const Active* active = tActive) active->Budget().Remove(SizeOf(block));
    std::free(block);
}

char* Duplicate(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    void* copy = Allocate(size);
    if (copy != nullptr) std::memcpy(copy, text, size);
    return static_cast<char*>(copy);
}

// The hooks hand every call to the C library's allocator, which libxml2 uses unless told
// otherwise, so blocks from before they were set are freed and grown correctly. Were libxml2
// set up with another allocator, they are left out rather than mixed with it.
void InstallHooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlFreeFunc freeFunc = nullptr;
        xmlMallocFunc mallocFunc = nullptr;
        xmlReallocFunc reallocFunc = nullptr;
        xmlStrdupFunc strdupFunc = nullptr;
        xmlMemGet(&freeFunc, &mallocFunc, &reallocFunc, &strdupFunc);
        if (freeFunc == &std::free && mallocFunc == &std::malloc && reallocFunc == &std::realloc) {
            xmlMemSetup(&Release, &Allocate, &Reallocate, &Duplicate);
        }
    });
}

// libxml2 puts "xml", "xmlns" and the XML namespace in the dictionary as a parse starts. They
// are put there first, so that what the dictionary holds beyond them is the document's own.
std::size_t OwnNames(xmlDict* dict) {
    if (dict == nullptr) return 0;
    for (const char* name : {"xml", "xmlns", reinterpret_cast<const char*>(XML_XML_NAMESPACE)}) {
        xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(name), -1);
    }
    return static_cast<std::size_t>(xmlDictSize(dict));
}

}  // namespace

bool ParseBudget::Fits(std::size_t n) noexcept {
    if (static_cast<std::int64_t>(n) <= limit_ - used_) return true;
    Refuse(XMLLimit::Memory);
    return false;
}

bool ParseBudget::Take(std::size_t n) noexcept {
    if (!Fits(n)) return false;
    Add(n);
    return true;
}

LibxmlAllocationGuard::LibxmlAllocationGuard(ParseBudget& budget, const xmlParserCtxt& ctxt,
                                             std::size_t maxNames)
    : budget_(budget),
      ctxt_(ctxt),
      maxNames_(maxNames),
      ownNames_(OwnNames(ctxt.dict)),
      outer_(tActive) {
    InstallHooks();
    tActive = this;
}

// libxml2 2.9 interns every name (element, attribute, prefix, URI, PI target, entity) in the
// parser's dictionary, whose table stops growing at 4 608 buckets; past that every look-up walks
// a chain that lengthens with each distinct name, and reading goes quadratic (bare libxml2: 100 k
// distinct element names 4.7 s, 200 k 22 s). A dictionary of our own changed nothing, as libxml2
// gives no way to size one and it grows under the same cap. expat read distinct element names in
// linear time but went quadratic on distinct prefixes (100 k 5.8 s, 200 k 26 s), and would have
// had to take over libxml2's encodings and well-formedness checks as well. So the count is
// bounded instead, here: a new name allocates unless its bucket is still empty, so the hooks see
// the dictionary grow, and a bound well under three names a bucket keeps each look-up short.
// Real documents hold about ten names.
bool LibxmlAllocationGuard::NamesWithinBound() const noexcept {
    if (ctxt_.dict == nullptr ||
        static_cast<std::size_t>(xmlDictSize(ctxt_.dict)) - ownNames_ <= maxNames_) {
        return true;
    }
    budget_.Refuse(XMLLimit::DistinctNames);
    return false;
}

LibxmlAllocationGuard::~LibxmlAllocationGuard() {
    tActive = outer_;
}

}  // namespace kursy::xml_detail
