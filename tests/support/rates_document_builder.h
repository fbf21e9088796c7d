#pragma once

#include <string>
#include <vector>

namespace kursy::test {

enum class DocumentLayout {
    OneLine,  // no white space between the elements
    Bank,     // as the bank wrote it in 2012: CRLF, tab indents, Date and ID attributes
};

// A rates document in windows-1251 with one Valute per row of five fields {NumCode, CharCode,
// Nominal, Name, Value}, texts given in UTF-8.
std::string RatesDocument(const std::vector<std::vector<std::string>>& rows,
                          DocumentLayout layout = DocumentLayout::OneLine);

}  // namespace kursy::test
