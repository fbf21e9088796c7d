#include "rates/daily_rates_document.h"

#include <utility>

#include "rates/day_text.h"

namespace kursy {
void LoadRatesDocument(TXMLDocument& doc, const TMemoryStream& stream) {
    doc.LoadFromStream(stream);
}

void LoadRatesDocument(TXMLDocument& doc, AnsiString body) {
    TStringStream text;
    text.WriteString(std::move(body));
    TMemoryStream memory;
    memory.CopyFrom(std::move(text));
    doc.LoadFromStream(memory);
}

int RateCount(TXMLDocument& doc) {
    return doc.DocumentElement()->ChildNodes()->Count();
}

AnsiString RateField(TXMLDocument& doc, int i, const std::string& name) {
    IXMLNodePtr row = doc.DocumentElement()->ChildNodes()->Nodes(i);
    IXMLNodeListPtr fields = row->ChildNodes();
    // A missing field reads as empty text without an element added for it, so rows that lack
    // fields cost nothing; a row that cannot hold elements still refuses the lookup.
    IXMLNodePtr field = fields->FindNode(name);
    if (!field && row->NodeType() == TNodeType::ntElement) return {};
    return Utf8ToAnsi((field ? field : fields->Nodes(std::string_view(name)))->Text());
}

bool HoldsRateField(TXMLDocument& doc, int i, const std::string& name) {
    return doc.DocumentElement()->ChildNodes()->Nodes(i)->ChildNodes()->FindNode(name) != nullptr;
}

std::string RateId(TXMLDocument& doc, int i) {
    return doc.DocumentElement()->ChildNodes()->Nodes(i)->Attribute("ID").value_or("");
}

std::optional<TDateTime> RatesListDate(TXMLDocument& doc) {
    const std::optional<std::string> text = doc.DocumentElement()->Attribute("Date");
    if (!text) return std::nullopt;
    return ReadDottedDay(*text);
}

}  // namespace kursy
