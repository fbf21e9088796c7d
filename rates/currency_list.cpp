/*
 * Fetches the bank's currency lists, reads a loaded list into CurrencyItem values and finds the
 * item a code names. ResolveCurrency ties these together: for the daily list and then the monthly
 * one, it fetches the body, loads it into the shared doc, reads every Item and searches the
 * result, so doc afterwards holds the last list loaded. ReadCurrencyList needs a document already
 * loaded, and it throws on the first node that breaks the list's shape rather than skipping that
 * node.
 */
#include "rates/currency_list.h"

#include <array>

#include "platform/core/ascii_text.h"
#include "rates/bank_id.h"
#include "rates/daily_rates_document.h"

namespace kursy {
namespace {

// Strips only space, tab, CR and LF from both ends; empty or all-blank text gives an empty string,
// and "  USD\r\n" gives "USD".
std::string TrimmedXmlSpace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The text of the item's field, empty when it has none; a field that holds more than text fails.
std::string FieldText(IXMLNode& item, std::string_view name) {
    IXMLNodePtr field = item.ChildNodes()->FindNode(name);
    return field ? field->Text() : std::string();
}

}  // namespace

// The kind's underlying value becomes the d parameter, so Daily asks for "XML_valFull.asp?d=0".
AnsiString FetchCurrencyList(TNMHTTP& http, CurrencyListKind kind, const std::string& ratesHost) {
    return FetchRatesBody(
        http,
        RatesScriptUrl(ratesHost, "XML_valFull.asp?d=" + std::to_string(static_cast<int>(kind))));
}

std::vector<CurrencyItem> ReadCurrencyList(TXMLDocument& doc) {
    IXMLNodeListPtr nodes = doc.DocumentElement()->ChildNodes();
    std::vector<CurrencyItem> items;
    // Every node either becomes an item or stops the read, so the count reserved is exact.
    items.reserve(static_cast<std::size_t>(nodes->Count()));
    for (int i = 0; i < nodes->Count(); ++i) {
        IXMLNodePtr node = nodes->Nodes(i);
        const std::string place = "Node " + std::to_string(i + 1) + " of the currency list";
        // Any node that is not an element named Item, a text or comment node included, aborts the
        // whole read.
        if (node->NodeType() != TNodeType::ntElement || node->NodeName() != "Item") {
            throw ECurrencyListInvalid(place + " is no Item");
        }
        // The ID goes into the next request's query.
        std::optional<std::string> id = node->Attribute("ID");
        // A missing ID and one that IsBankIdText rejects fail alike.
        if (!id || !IsBankIdText(*id)) {
            throw ECurrencyListInvalid(place + " has no ID of letters and digits");
        }
        // A missing field gives an empty value, not a failure; only the two code fields are
        // trimmed and kept unconverted.
        items.push_back(CurrencyItem{*std::move(id), Utf8ToAnsi(FieldText(*node, "Name")),
                                     Utf8ToAnsi(FieldText(*node, "Nominal")),
                                     TrimmedXmlSpace(FieldText(*node, "ParentCode")),
                                     TrimmedXmlSpace(FieldText(*node, "ISO_Char_Code"))});
    }
    return items;
}

std::optional<CurrencyItem> FindCurrency(const std::vector<CurrencyItem>& list,
                                         std::string_view code) {
    // An ID match, in any case, wins over any code match, so "r01235" returns R01235 before any
    // item coded "R01235".
    for (const CurrencyItem& item : list) {
        if (EqualsIgnoringAsciiCase(item.Id, code)) return item;
    }
    // Items of one code at other nominals (R01510A beside R01510) point at the currency itself
    // through ParentCode; a list that lacks that item still names the code.
    const CurrencyItem* first = nullptr;
    for (const CurrencyItem& item : list) {
        // Items with an empty code are skipped, so an empty code never matches on this pass.
        if (item.CharCode.empty() || !EqualsIgnoringAsciiCase(item.CharCode, code)) continue;
        // For "USD", the item whose ID equals its ParentCode returns at once, even when items of
        // other nominals come before it.
        if (item.Id == item.ParentCode) return item;
        if (first == nullptr) first = &item;
    }
    if (first != nullptr) return *first;
    return std::nullopt;
}

CurrencyItem ResolveCurrency(TNMHTTP& http, TXMLDocument& doc, std::string_view code,
                             const std::string& ratesHost) {
    // The monthly list is fetched only when the daily one does not name the code, and each pass
    // reloads doc.
    for (CurrencyListKind kind : {CurrencyListKind::Daily, CurrencyListKind::Monthly}) {
        LoadRatesDocument(doc, FetchCurrencyList(http, kind, ratesHost));
        if (std::optional<CurrencyItem> item = FindCurrency(ReadCurrencyList(doc), code)) {
            return *std::move(item);
        }
    }
    // Reached only when both lists loaded and read but neither names the code.
    throw EUnknownCurrency("No currency list names '" + std::string(code) + "'");
}

}  // namespace kursy
