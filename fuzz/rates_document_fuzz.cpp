// Arbitrary bytes as a rates document: the load fails cleanly or every field of every row reads
// or fails with the document's own error; anything else is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rates/daily_rates_document.h"

namespace {

constexpr std::array<const char*, 5> kFields = {"NumCode", "CharCode", "Nominal", "Name", "Value"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kursy;
    TStringStream text;
    text.WriteString(std::string_view(reinterpret_cast<const char*>(data), size));
    TMemoryStream stream;
    stream.CopyFrom(text);

    TXMLDocument doc;
    try {
        LoadRatesDocument(doc, stream);
    } catch (const EDOMParseError&) {
        if (doc.Active()) std::abort();
        return 0;
    }
    const int n = RateCount(doc);
    for (int i = 0; i < n; ++i) {
        for (const char* field : kFields) {
            try {
                RateField(doc, i, field);
            } catch (const EXMLDocError&) {
                // not a single text node, or a row that cannot hold elements
            }
        }
    }
    if (RateCount(doc) != n) std::abort();
    return 0;
}
