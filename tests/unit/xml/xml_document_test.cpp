/*
 * Pins down how TXMLDocument and its node and list handles behave as the rates code uses them. It
 * covers parse error details, the inactive state before a load, index checks and handle identity
 * across lookups. It also covers node kinds in child lists, namespace-aware field lookup and
 * creation, attribute reading and handle lifetime across reloads. Each test loads a literal
 * document through Loaded, then walks DocumentElement, ChildNodes and Nodes or calls RateCount,
 * RateField and RateId.
 */
#include "platform/xml/xml_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "rates/daily_rates_document.h"
#include "tests/support/stream_of.h"

namespace kursy {
namespace {

// Returns the same document so a test can load and navigate in one expression; a parse error from
// LoadFromStream propagates to the caller.
TXMLDocument& Loaded(TXMLDocument& doc, std::string_view bytes) {
    doc.LoadFromStream(StreamOf(bytes));
    return doc;
}

// Lines count from 1 across CRLF breaks. SrcText is the failing line without its terminator, and
// what() joins the reason, "Line: 3" and the source with CRLF.
TEST(XMLDocument, ParseErrorNamesReasonLineAndTheLinesStart) {
    TXMLDocument doc;
    try {
        Loaded(doc, "<ValCurs>\r\n<Valute>\r\n\t<Name>abc</Nme>\r\n</Valute></ValCurs>");
        FAIL() << "loaded";
    } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Reason(), "Opening and ending tag mismatch: Name line 3 and Nme");
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.SrcText(), "\t<Name>abc</Nme>");
        EXPECT_STREQ(e.what(),
                     "Opening and ending tag mismatch: Name line 3 and Nme\r\nLine: 3\r\n"
                     "\t<Name>abc</Nme>");
    }
}

// The body is windows-1251, one byte per Cyrillic letter. The 40-character cut lands just after
// the second Австралийский: 6 for <Name>, then 13 + 1 + 6 + 1 + 13 = 40. SrcText keeps those
// code-page bytes, so its size is exactly 40.
TEST(XMLDocument, ParseErrorSourceLineIsCutToFortyCharactersOfTheCodePage) {
    const std::string line = "<Name>Австралийский доллар Австралийский доллар</Nme>";
    const std::string first40 = "<Name>Австралийский доллар Австралийский";
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<R><V>\n" + Ansi(line) + "\n</V></R>";
    TXMLDocument doc;
    try {
        Loaded(doc, body);
        FAIL() << "loaded";
    } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.SrcText(), Ansi(first40));
        EXPECT_EQ(e.SrcText().size(), 40u);
    }
}

// Before any load, DocumentElement throws EXMLDocError and RateCount fails the same way.
TEST(XMLDocument, NothingHeldBeforeTheFirstLoad) {
    TXMLDocument doc;
    EXPECT_FALSE(doc.Active());
    try {
        doc.DocumentElement();
        FAIL() << "no failure";
    } catch (const EXMLDocError& e) {
        EXPECT_STREQ(e.what(), "No active document");
    }
    EXPECT_THROW(RateCount(doc), EXMLDocError);
}

// Two rows make 0 and 1 the only valid positions; 2, -1 and 1000 each raise EListError naming the
// index. The valid row without a Name field reads as empty text.
TEST(XMLDocument, PositionOutsideTheListFailsWithTheIndex) {
    TXMLDocument doc;
    Loaded(doc, "<R><V/><V/></R>");
    for (int i : {2, -1, 1000}) {
        try {
            RateField(doc, i, "Name");
            FAIL() << "no failure for " << i;
        } catch (const EListError& e) {
            EXPECT_EQ(e.what(), "List index out of bounds (" + std::to_string(i) + ")");
        }
    }
    EXPECT_EQ(RateField(doc, 1, "Name"), "");
}

// Repeated navigation must return the very same objects, compared by raw pointer. That holds for
// the root, for lists and for a field found by FindOrAddNode.
TEST(XMLDocument, EachEvaluationYieldsTheSameNodesAndLists) {
    TXMLDocument doc;
    Loaded(doc, "<R><V><Name>n</Name></V></R>");
    IXMLNodePtr root = doc.DocumentElement();
    EXPECT_EQ(doc.DocumentElement().get(), root.get());
    EXPECT_EQ(root->ChildNodes().get(), root->ChildNodes().get());
    IXMLNodePtr row = root->ChildNodes()->Nodes(0);
    EXPECT_EQ(doc.DocumentElement()->ChildNodes()->Nodes(0).get(), row.get());
    EXPECT_EQ(row->ChildNodes()->FindOrAddNode("Name").get(), row->ChildNodes()->Nodes(0).get());
}

// Every kind inside V appears in source order: a processing instruction is named by its target,
// and the reference &e; keeps the entity name.
TEST(XMLDocument, ChildListHoldsEveryKindInDocumentOrder) {
    TXMLDocument doc;
    Loaded(doc,
           "<!DOCTYPE R [<!ENTITY e \"x\">]>"
           "<R><V>text<!--c--><?pi d?><![CDATA[x]]><e/>&e;</V></R>");
    IXMLNodeListPtr list = doc.DocumentElement()->ChildNodes()->Nodes(0)->ChildNodes();
    std::vector<TNodeType> kinds;
    std::vector<std::string> names;
    for (int i = 0; i < list->Count(); ++i) {
        kinds.push_back(list->Nodes(i)->NodeType());
        names.push_back(list->Nodes(i)->NodeName());
    }
    EXPECT_EQ(kinds, (std::vector<TNodeType>{TNodeType::ntText, TNodeType::ntComment,
                                             TNodeType::ntProcessingInstr, TNodeType::ntCData,
                                             TNodeType::ntElement, TNodeType::ntEntityRef}));
    EXPECT_EQ(names,
              (std::vector<std::string>{"#text", "#comment", "pi", "#cdata-section", "e", "e"}));
    // The reference is not expanded: it shows none of its declaration's content.
    EXPECT_EQ(list->Nodes(5)->ChildNodes()->Count(), 0);
}

// Lookup matches by local name, so p:Name and Name give one node. A missing field is appended last
// with the row's prefix, namespace URI and empty text. A second lookup returns it rather than
// adding again, and the row count stays 1.
TEST(XMLDocument, MissingFieldIsCreatedInTheRowsNamespaceWithItsPrefix) {
    TXMLDocument doc;
    Loaded(doc, "<R><p:V xmlns:p=\"urn:rates\"><p:Name>n</p:Name></p:V></R>");
    IXMLNodePtr row = doc.DocumentElement()->ChildNodes()->Nodes(0);
    IXMLNodeListPtr fields = row->ChildNodes();
    ASSERT_EQ(fields->Count(), 1);
    EXPECT_EQ(fields->FindOrAddNode("p:Name").get(), fields->FindOrAddNode("Name").get());

    IXMLNodePtr created = fields->FindOrAddNode("Nominal");
    EXPECT_EQ(created->NodeName(), "p:Nominal");
    EXPECT_EQ(created->LocalName(), "Nominal");
    EXPECT_EQ(created->NamespaceURI(), "urn:rates");
    EXPECT_EQ(created->Text(), "");
    ASSERT_EQ(fields->Count(), 2);
    EXPECT_EQ(fields->Nodes(1).get(), created.get());
    EXPECT_EQ(fields->FindOrAddNode("Nominal").get(), created.get());
    EXPECT_EQ(RateCount(doc), 1);
}

// FindNode matches as FindOrAddNode does but returns null for a missing name, leaving the count at
// 1 until a FindOrAddNode adds it.
TEST(XMLDocument, FindNodeFindsWhatTheLookupWouldAndAddsNothing) {
    TXMLDocument doc;
    Loaded(doc, "<R><p:V xmlns:p=\"urn:rates\"><p:Name>n</p:Name></p:V></R>");
    IXMLNodeListPtr fields = doc.DocumentElement()->ChildNodes()->Nodes(0)->ChildNodes();
    EXPECT_EQ(fields->FindNode("Name").get(), fields->FindOrAddNode("Name").get());
    EXPECT_EQ(fields->FindNode("p:Name").get(), fields->Nodes(0).get());
    EXPECT_EQ(fields->FindNode("Nominal"), nullptr);
    EXPECT_EQ(fields->Count(), 1);
    IXMLNodePtr created = fields->FindOrAddNode("Nominal");
    EXPECT_EQ(fields->FindNode("Nominal").get(), created.get());
}

// R holds a text node and a comment, so RateCount is 2. Neither can hold elements, so
// FindOrAddNode throws, adds nothing and leaves the document active.
TEST(XMLDocument, RowThatCannotHoldElementsRefusesTheLookupAndStaysHeld) {
    TXMLDocument doc;
    Loaded(doc, "<R>text<!--c--></R>");
    IXMLNodeListPtr rows = doc.DocumentElement()->ChildNodes();
    for (int i = 0; i < rows->Count(); ++i) {
        IXMLNodeListPtr children = rows->Nodes(i)->ChildNodes();
        EXPECT_THROW(children->FindOrAddNode("Name"), EXMLDocError);
        EXPECT_EQ(children->Count(), 0);
    }
    EXPECT_TRUE(doc.Active());
    EXPECT_EQ(RateCount(doc), 2);
}

// What Attribute reads on the first row of a document.
struct AttributeCase {
    const char* name;
    std::string body;
    const char* attribute;
    // nullopt means the attribute is absent, which a test must tell apart from an empty value.
    std::optional<std::string> value;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

// Values are expected after XML attribute-value normalization. References are decoded once, so
// &#38;#38; gives &#38;. Tab and newline become spaces, and a DTD default fills a V lacking the
// attribute. Names match exactly by qualified name, xmlns declarations are not attributes, and a
// document-type entity reference stays as written.
const AttributeCase kAttributeCases[] = {
    {"Plain", "<R><V ID=\"R01235\" b=\"2\"/></R>", "ID", "R01235"},
    {"SecondOfSeveral", "<R><V a=\"1\" ID=\"R01510A\"/></R>", "ID", "R01510A"},
    {"Absent", "<R><V a=\"1\"/></R>", "ID", std::nullopt},
    {"NamesAreCaseSensitive", "<R><V id=\"x\"/></R>", "ID", std::nullopt},
    {"EmptyValueIsThere", "<R><V ID=\"\"/></R>", "ID", ""},
    {"ReferencesAreDecoded", "<R><V ID=\"a&amp;b&#x41;&lt;&#1044;&#38;#38;\"/></R>", "ID",
     "a&bA<Д&#38;"},
    {"AnEntityOfTheDocumentTypeStaysAReference",
     "<!DOCTYPE R [<!ENTITY e \"x\">]><R><V ID=\"a&e;\"/></R>", "ID", "a&e;"},
    {"WhiteSpaceIsNormalized", "<R><V ID=\"a\tb\nc\"/></R>", "ID", "a b c"},
    {"QualifiedNameFindsAPrefixedOne", "<R xmlns:p=\"urn:x\"><V p:ID=\"1\"/></R>", "p:ID", "1"},
    {"LocalNameAloneDoesNotFindAPrefixedOne", "<R xmlns:p=\"urn:x\"><V p:ID=\"1\"/></R>", "ID",
     std::nullopt},
    {"NamespaceDeclarationsAreNoAttributes", "<R><V xmlns:ID=\"urn:x\"/></R>", "xmlns:ID",
     std::nullopt},
    {"DefaultFromTheDocumentType",
     "<!DOCTYPE R [<!ATTLIST V ID CDATA \"R0\">]><R><V/><V ID=\"R1\"/></R>", "ID", "R0"},
    {"Windows1251ValueReadsAsUtf8",
     "<?xml version=\"1.0\" encoding=\"windows-1251\"?><R><V ID=\"\xC4\xEE\xEB\xEB\xE0\xF0\"/></R>",
     "ID", "Доллар"},
    {"TextRowHasNone", "<R>text</R>", "ID", std::nullopt},
};

class Attributes : public testing::TestWithParam<AttributeCase> {};

// Only the root's first child is read; in TextRowHasNone that child is a text node, for which
// Attribute returns nullopt.
TEST_P(Attributes, ReadAsTheDocumentGivesThem) {
    const AttributeCase& c = GetParam();
    TXMLDocument doc;
    Loaded(doc, c.body);
    EXPECT_EQ(doc.DocumentElement()->ChildNodes()->Nodes(0)->Attribute(c.attribute), c.value);
}

INSTANTIATE_TEST_SUITE_P(Documents, Attributes, testing::ValuesIn(kAttributeCases),
                         [](const testing::TestParamInfo<AttributeCase>& row) {
                             return std::string(row.param.name);
                         });

// Attributes are neither inherited nor shared: the root has no ID, and RateId gives empty text for
// the row that lacks one.
TEST(XMLDocument, EachElementKeepsItsOwnAttributes) {
    TXMLDocument doc;
    Loaded(doc,
           "<ValCurs Date=\"01.09.2012\"><Valute ID=\"R01010\"><Name a=\"in\">n</Name></Valute>"
           "<Valute/><Valute ID=\"R01510A\"/></ValCurs>");
    IXMLNodePtr root = doc.DocumentElement();
    EXPECT_EQ(root->Attribute("Date"), "01.09.2012");
    EXPECT_EQ(root->Attribute("ID"), std::nullopt);
    EXPECT_EQ(RateId(doc, 0), "R01010");
    EXPECT_EQ(RateId(doc, 1), "");
    EXPECT_EQ(RateId(doc, 2), "R01510A");
    EXPECT_EQ(root->ChildNodes()->Nodes(0)->ChildNodes()->Nodes(0)->Attribute("a"), "in");
    // An element a lookup added has none.
    EXPECT_EQ(root->ChildNodes()->Nodes(1)->ChildNodes()->FindOrAddNode("Name")->Attribute("a"),
              std::nullopt);
}

// A handle taken before a reload still reads the old tree, while the document itself now shows
// only the new content and its two rows.
TEST(XMLDocument, HandlesOutliveTheNextLoad) {
    TXMLDocument doc;
    Loaded(doc, "<R><V><Name>old</Name></V></R>");
    IXMLNodePtr oldName =
        doc.DocumentElement()->ChildNodes()->Nodes(0)->ChildNodes()->FindOrAddNode("Name");
    Loaded(doc, "<R><V><Name>new</Name></V><V/></R>");
    EXPECT_EQ(oldName->Text(), "old");
    EXPECT_EQ(RateField(doc, 0, "Name"), "new");
    EXPECT_EQ(RateCount(doc), 2);
}

}  // namespace
}  // namespace kursy
