#pragma once

#include <string>

#include "platform/core/ansi_string.h"

namespace kursy {

// Turns windows-1251 text into the character set of the user's locale (UTF-8 when the locale
// names none); characters the terminal's set lacks become '?'. Call setlocale(LC_ALL, "") first.
class TerminalText {
  public:
    TerminalText();
    std::string operator()(const AnsiString& text) const;
    // The character set the text comes in, as iconv names it.
    std::string Codeset() const { return codeset_.empty() ? "UTF-8" : codeset_; }

  private:
    std::string codeset_;  // empty: UTF-8
};

}  // namespace kursy
