#pragma once

#include <string>

namespace kursy {

// A daily rates document of the given number of rows in the bank's 2012 shape: windows-1251,
// declared, CRLF line ends, a tab before each field.
std::string GenerateRatesDocument(int rows);

}  // namespace kursy
