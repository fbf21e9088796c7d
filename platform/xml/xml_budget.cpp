#include "xml_budget.h"

#include <libxml/dict.h>
#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kursy::xml_detail {
namespace {

using Active = LibxmlAllocationGuard;

// The parse running on this thread, if any. The hooks below are process-wide, so libxml2
// called from elsewhere meets a null here and allocates as it would without them.
thread_local const Active* tActive = nullptr;

// libxml2 2.9 compares each attribute of an element with every one before it, and each
// namespace declaration likewise, so an element with n of them costs n * n. Refusing to grow
// the parser's own tables past a bound keeps that cost per element constant. It is done here,
// after decoding and inside the parser's own count, rather than by a scan of the bytes ahead of
// it, which would have to decode every encoding and DTD default as libxml2 does to be exact.
// Each attribute takes five entries of the attribute table, each binding two of the other.
constexpr std::size_t kMaxAttributeTableBytes = std::size_t{5} * kMaxAttributes * sizeof(void*);
constexpr std::size_t kMaxNamespaceTableBytes = std::size_t{2} * kMaxNamespaces * sizeof(void*);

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
    if (block == ctxt.atts && size > kMaxAttributeTableBytes) {
        active.Budget().Refuse("An element has too many attributes");
        return true;
    }
    if (block == ctxt.nsTab && size > kMaxNamespaceTableBytes) {
        active.Budget().Refuse("Too many namespace declarations are in scope");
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

}  // namespace

bool ParseBudget::Fits(std::size_t n) noexcept {
    if (static_cast<std::int64_t>(n) <= limit_ - used_) return true;
    Refuse("The document needs more memory than a load may take");
    return false;
}

bool ParseBudget::Take(std::size_t n) noexcept {
    if (!Fits(n)) return false;
    Add(n);
    return true;
}

void ParseBudget::Refuse(const char* reason) noexcept {
    if (reason_ == nullptr) reason_ = reason;
}

LibxmlAllocationGuard::LibxmlAllocationGuard(ParseBudget& budget, const xmlParserCtxt& ctxt,
                                             std::size_t maxNames)
    : budget_(budget), ctxt_(ctxt), maxNames_(maxNames), outer_(tActive) {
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
    if (ctxt_.dict == nullptr || static_cast<std::size_t>(xmlDictSize(ctxt_.dict)) <= maxNames_) {
        return true;
    }
    budget_.Refuse("The document has more distinct names than a load may read");
    return false;
}

LibxmlAllocationGuard::~LibxmlAllocationGuard() {
    tActive = outer_;
}

}  // namespace kursy::xml_detail
