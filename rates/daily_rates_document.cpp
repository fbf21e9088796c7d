#include "daily_rates_document.h"

namespace kursy {

void LoadRatesDocument(TXMLDocument& doc, const TMemoryStream& stream) {
    doc.LoadFromStream(stream);
}

int RateCount(TXMLDocument& doc) {
    return doc.DocumentElement()->ChildNodes()->Count();
}

AnsiString RateField(TXMLDocument& doc, int i, const std::string& name) {
    IXMLNodePtr row = doc.DocumentElement()->ChildNodes()->Nodes(i);
    return Utf8ToAnsi(row->ChildNodes()->Nodes(std::string_view(name))->Text());
}

}  // namespace kursy
