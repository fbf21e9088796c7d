/*
 * Loads the bank's answers into a TXMLDocument and reads rows and their fields by index under the
 * root element. Callers load first, then use RateCount to bound i for RateField, HoldsRateField
 * and RateId, each of which walks from the root again on every call.
 */
#include "rates/daily_rates_document.h"

#include <string>
#include <utility>

#include "platform/xml/xml_errors.h"

namespace kursy {
namespace {

// A non-digit gives -1 and empty text gives 0; RatesListDate passes fixed two- and four-character
// slices, so the value stays small.
int Digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void LoadRatesDocument(TXMLDocument& doc, const TMemoryStream& stream) {
    doc.LoadFromStream(stream);
}

void LoadRatesDocument(TXMLDocument& doc, AnsiString body) {
    TStringStream text;
    // The body is moved into a string stream and copied into a memory stream, the form
    // LoadFromStream takes.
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
    // Checked before asking for children, so a text node gives an error that names the row and the
    // field.
    if (row->NodeType() != TNodeType::ntElement) {
        throw EXMLDocError("Row " + std::to_string(i) + " is no element: it holds no field '" +
                           name + "'");
    }
    IXMLNodePtr field = row->ChildNodes()->FindNode(name);
    // A missing field reads as empty, like an empty one; HoldsRateField tells the two apart.
    return field ? Utf8ToAnsi(field->Text()) : AnsiString();
}

bool HoldsRateField(TXMLDocument& doc, int i, const std::string& name) {
    return doc.DocumentElement()->ChildNodes()->Nodes(i)->ChildNodes()->FindNode(name) != nullptr;
}

std::string RateId(TXMLDocument& doc, int i) {
    // A row without an ID gives "".
    return doc.DocumentElement()->ChildNodes()->Nodes(i)->Attribute("ID").value_or("");
}

std::optional<TDateTime> RatesListDate(TXMLDocument& doc) {
    const std::optional<std::string> text = doc.DocumentElement()->Attribute("Date");
    // The shape is checked first: "21.06.2003" passes, while "1.6.2003" fails on its length.
    if (!text || text->size() != 10 || (*text)[2] != '.' || (*text)[5] != '.') return std::nullopt;
    const std::string_view date(*text);
    const int day = Digits(date.substr(0, 2));
    const int month = Digits(date.substr(3, 2));
    const int year = Digits(date.substr(6, 4));
    if (!IsValidDate(year, month, day)) return std::nullopt;
    return EncodeDate(year, month, day);
}

}  // namespace kursy
