#pragma once

#include <cstddef>

namespace kursy {

// The limits of reading one document, as README.md ("What it never does") states them: a
// document within them all loads, one past any of them fails to load with EDOMParseError, whose
// Limit() names the one it passed, as one that is not well-formed does (with XMLLimit::None).
// libxml2 keeps limits of its own besides (depth, name length, the length of one comment,
// attribute value and the like), stated there too; past those Limit() is None.
enum class XMLLimit {
    None,               // no limit of ours: the document is not well-formed, or no memory is left
    Memory,             // kMaxDocumentMemoryBytes
    Nodes,              // kMaxDocumentNodes
    DistinctNames,      // kMaxDistinctNames
    Attributes,         // kMaxAttributes
    AttributePairs,     // kMaxAttributePairs
    NamespaceBindings,  // kMaxNamespaceBindings
};

// Memory that the parser and the tree it builds may hold at once.
inline constexpr std::size_t kMaxDocumentMemoryBytes = std::size_t{384} << 20;
// Nodes of every kind in the tree.
inline constexpr std::size_t kMaxDocumentNodes = 2097152;
// Distinct names of the document's own, of every kind: elements, attributes, prefixes, namespace
// URIs, targets of processing instructions, entities. The few libxml2 holds before it reads a
// byte ("xml", "xmlns" and the XML namespace) do not count. Real documents hold about ten.
inline constexpr std::size_t kMaxDistinctNames = 10000;
// Attributes of one element, defaults from the document type included; namespace declarations
// count as bindings instead.
inline constexpr int kMaxAttributes = 956;
// The sum over elements of (attributes and namespace declarations of the element) squared:
// libxml2 compares each with every one before it. 2^30 lets 1 174 elements of kMaxAttributes
// attributes load, and 1 175 fail.
inline constexpr long long kMaxAttributePairs = 1LL << 30;
// Namespace bindings in scope at once: those of an element and of all that enclose it.
inline constexpr int kMaxNamespaceBindings = 160;

// The reason EDOMParseError gives for passing limit; empty for None.
constexpr const char* XMLLimitReason(XMLLimit limit) {
    switch (limit) {
        case XMLLimit::Memory:
            return "The document needs more memory than a load may take";
        case XMLLimit::Nodes:
            return "The document has more nodes than a load may hold";
        case XMLLimit::DistinctNames:
            return "The document has more distinct names than a load may read";
        case XMLLimit::Attributes:
            return "An element has too many attributes";
        case XMLLimit::AttributePairs:
            return "The document has too many attributes to read";
        case XMLLimit::NamespaceBindings:
            return "Too many namespace declarations are in scope";
        case XMLLimit::None:
            break;
    }
    return "";
}

}  // namespace kursy
