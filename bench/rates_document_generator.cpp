/*
 * Builds benchmark bodies as strings: a daily rates document of numbered rows, the same root
 * holding many empty rows before one real row, and a flat root of many small nodes that each carry
 * one numbered name. Each function reserves an estimated size, appends a prologue, loops over the
 * rows and closes the root, sharing no state.
 */
#include "bench/rates_document_generator.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/core/ansi_string.h"

namespace kursy {

std::string GenerateRatesDocument(int rows) {
    static constexpr std::array<int, 4> kNominals = {1, 10, 100, 1000};
    const std::string name = Ansi("Условная валюта номер ");
    std::string out;
    // About 200 bytes per row plus the prologue and closing tag, so the loop seldom reallocates.
    out.reserve(static_cast<std::size_t>(rows) * 200 + 200);
    out +=
        "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n"
        "<ValCurs Date=\"01.09.2012\" name=\"Foreign Currency Market\">\r\n";
    char buf[256];
    for (int i = 0; i < rows; ++i) {
        // Three letters counting in base 26, lowest digit first: row 27 gets "BBA", and codes
        // repeat after 17 576 rows.
        const char code[] = {static_cast<char>('A' + i % 26), static_cast<char>('A' + i / 26 % 26),
                             static_cast<char>('A' + i / 676 % 26), '\0'};
        std::snprintf(buf, sizeof buf,
                      "<Valute ID=\"R%05d\">\r\n\t<NumCode>%03d</NumCode>\r\n"
                      "\t<CharCode>%s</CharCode>\r\n\t<Nominal>%d</Nominal>\r\n\t<Name>",
                      i, i % 1000, code, kNominals[static_cast<std::size_t>(i) % kNominals.size()]);
        out += buf;
        out += name;
        // Row 5 ends with Value 15,0185: 10 + 5 % 90 before the comma, 5 * 37 padded to four
        // digits after it.
        std::snprintf(buf, sizeof buf, "%d</Name>\r\n\t<Value>%d,%04d</Value>\r\n</Valute>\r\n", i,
                      10 + i % 90, (i * 37) % 10000);
        out += buf;
    }
    out += "</ValCurs>\r\n";
    return out;
}

std::string GenerateEmptyRowsDocument(int emptyRows) {
    constexpr std::string_view kEmptyRow = "<Valute/>";
    std::string out = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n<ValCurs>";
    // Room for every empty row plus the closing real row and its tags.
    out.reserve(out.size() + static_cast<std::size_t>(emptyRows) * kEmptyRow.size() + 256);
    for (int i = 0; i < emptyRows; ++i) out += kEmptyRow;
    out +=
        "<Valute ID=\"R01235\"><NumCode>840</NumCode><CharCode>USD</CharCode>"
        "<Nominal>1</Nominal><Name>" +
        Ansi("Доллар США") + "</Name><Value>31,5673</Value></Valute></ValCurs>\r\n";
    return out;
}

std::string GenerateNamesDocument(NameShape shape, int rows, int distinct) {
    std::string out = "<R>";
    out.reserve(static_cast<std::size_t>(rows) * 32 + 8);
    for (int i = 0; i < rows; ++i) {
        // Names repeat every distinct rows: 5 rows with distinct 2 give 0, 1, 0, 1, 0.
        const std::string n = std::to_string(i % distinct);
        switch (shape) {
            case NameShape::kElements:
                out += "<a" + n + "/>";
                break;
            case NameShape::kAttributes:
                out += "<r a" + n + "=\"\"/>";
                break;
            case NameShape::kPrefixes:
                // Each row binds its own prefix to the same namespace URI on the element that uses
                // it.
                out.append("<p").append(n).append(":r xmlns:p").append(n).append("=\"u\"/>");
                break;
            case NameShape::kPiTargets:
                out += "<?t" + n + "?>";
                break;
        }
    }
    return out + "</R>";
}

}  // namespace kursy
