/*
 * Builds the bank's one-line series XML by plain concatenation, for tests to serve from a loopback
 * server. Every argument is pasted in unescaped, so callers pass plain date and number texts.
 */
#include "tests/support/series_document_builder.h"

namespace kursy::test {

std::string SeriesDocument(const std::string& id, const std::string& from, const std::string& to,
                           const std::vector<SeriesRow>& rows) {
    std::string body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ValCurs ID=\"" + id +
                       "\" DateRange1=\"" + from + "\" DateRange2=\"" + to +
                       "\" name=\"Foreign Currency Market Dynamic\">";
    for (const SeriesRow& row : rows) {
        // Each Record repeats the root's id, so every row belongs to the series the header names.
        body += "<Record Date=\"" + row.date + "\" Id=\"" + id + "\"><Nominal>" + row.nominal +
                "</Nominal><Value>" + row.value + "</Value></Record>";
    }
    return body + "</ValCurs>";
}

}  // namespace kursy::test
