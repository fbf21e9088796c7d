#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/exceptions.h"
#include "platform/http/http_client.h"
#include "platform/xml/xml_document.h"
#include "rates/daily_rates_request.h"

namespace kursy {

// One Item of the bank's currency list.
struct CurrencyItem {
    std::string Id;          // the bank's own ID, "R01235"; may end in a letter ("R01510A")
    AnsiString Name;         // windows-1251
    AnsiString Nominal;      // as the bank gives it
    std::string ParentCode;  // trimmed of its padding
    std::string CharCode;    // ISO_Char_Code as given, "USD", trimmed as ParentCode is
};

// Which list: the currencies whose rates are set daily (d=0) or monthly (d=1).
enum class CurrencyListKind { Daily = 0, Monthly = 1 };

// A list's node is no Item, or an Item has no ID a request can carry; the message says which.
class ECurrencyListInvalid : public Exception {
  public:
    using Exception::Exception;
};

// No list names the code asked for.
class EUnknownCurrency : public Exception {
  public:
    using Exception::Exception;
};

// The body of the bank's currency list, unchanged; the same client rules as the daily request.
AnsiString FetchCurrencyList(TNMHTTP& http, CurrencyListKind kind,
                             const std::string& ratesHost = kRatesHost);

// The items of a loaded list document; any breach of its shape throws (ECurrencyListInvalid, or
// EXMLDocError for a field that holds more than text).
std::vector<CurrencyItem> ReadCurrencyList(TXMLDocument& doc);

// The currency code names in list: the item of that ID (any case), or for a letter code (any
// case) the item whose ID equals its ParentCode, else the first item of that code. None when the
// list does not name it.
std::optional<CurrencyItem> FindCurrency(const std::vector<CurrencyItem>& list,
                                         std::string_view code);

// Looks code up in the daily list, then in the monthly one. EUnknownCurrency when neither names
// it; every failure of a load propagates.
CurrencyItem ResolveCurrency(TNMHTTP& http, TXMLDocument& doc, std::string_view code,
                             const std::string& ratesHost = kRatesHost);

}  // namespace kursy
