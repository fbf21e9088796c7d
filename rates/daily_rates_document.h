#pragma once

#include <optional>
#include <string>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/core/streams.h"
#include "platform/xml/xml_document.h"

namespace kursy {

// Parses the body in stream into doc; on failure no document is held.
void LoadRatesDocument(TXMLDocument& doc, const TMemoryStream& stream);
// The same for a body as the client returned it, held once on the way.
void LoadRatesDocument(TXMLDocument& doc, AnsiString body);
// Number of child nodes of the root element.
int RateCount(TXMLDocument& doc);
// Text of the named field of row node i, in windows-1251; empty when the row has none, and
// nothing is added for it. EXMLDocError when row node i is no element, so holds no fields.
AnsiString RateField(TXMLDocument& doc, int i, const std::string& name);
// Whether row node i holds a node RateField would read for name; nothing is added to it.
bool HoldsRateField(TXMLDocument& doc, int i, const std::string& name);
// The bank's ID of the currency of row node i (its "ID" attribute, "R01235"); empty when the row
// has none.
std::string RateId(TXMLDocument& doc, int i);

// The day of the list the document holds, from its root's Date attribute ("21.06.2003"): the
// bank answers a Sunday, a holiday or a day not yet set with the last list it set. None when the
// attribute is missing or is not a real day in dd.mm.yyyy.
std::optional<TDateTime> RatesListDate(TXMLDocument& doc);

}  // namespace kursy
