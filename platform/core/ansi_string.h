#pragma once

#include <string>
#include <string_view>

namespace kursy {

// 8-bit text in the system code page, windows-1251: cells, captions, messages.
using AnsiString = std::string;

// The program's own texts are written in UTF-8 in the sources; this turns one into windows-1251.
AnsiString Ansi(std::string_view utf8);

// windows-1251 bytes to UTF-8; every byte has a character, so this never fails.
std::string AnsiToUtf8(std::string_view ansi);

// One Unicode code point, at most 0x10FFFF, appended to out in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// One Unicode code point to windows-1251; a code point the code page lacks gives '?'.
char CodePointToAnsi(char32_t cp);

// UTF-8 to windows-1251; characters the code page lacks, and malformed bytes, give '?'.
AnsiString Utf8ToAnsi(std::string_view utf8);

}  // namespace kursy
