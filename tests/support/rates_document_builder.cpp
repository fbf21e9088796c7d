/*
 * Builds a rates document from UTF-8 rows, one Valute element per row, and converts the whole text
 * to windows-1251 with Utf8ToAnsi, the encoding its XML prolog declares. The Bank layout adds CRLF
 * line ends, tab indents and Date and ID attributes; OneLine puts the elements side by side.
 */
#include "tests/support/rates_document_builder.h"

#include <array>

#include "platform/core/ansi_string.h"

namespace kursy::test {

std::string RatesDocument(const std::vector<std::vector<std::string>>& rows,
                          DocumentLayout layout) {
    static constexpr std::array<const char*, 5> kFields = {"NumCode", "CharCode", "Nominal", "Name",
                                                           "Value"};
    const bool bank = layout == DocumentLayout::Bank;
    // For OneLine, end is empty, so each element directly follows the one before.
    const std::string end = bank ? "\r\n" : "";
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + end +
                       (bank ? "<ValCurs Date=\"x\">" : "<ValCurs>") + end;
    for (const auto& row : rows) {
        text += std::string(bank ? "\t<Valute ID=\"R\">" : "<Valute>") + end;
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            // row.at throws std::out_of_range when a row has fewer than five fields; fields past
            // the fifth are ignored.
            text += std::string(bank ? "\t\t" : "") + "<" + kFields[i] + ">" + row.at(i) + "</" +
                    kFields[i] + ">" + end;
        }
        text += std::string(bank ? "\t</Valute>" : "</Valute>") + end;
    }
    // The closing ValCurs tag gets no line end in either layout.
    return Utf8ToAnsi(text + "</ValCurs>");
}

}  // namespace kursy::test
