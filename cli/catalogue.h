#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kursy {

// kursy-cli's own texts in the user's language, from its gettext catalogue. The source texts are
// English; po/ru.po holds the Russian ones, shown under a Russian locale (through gettext) and
// under C/POSIX, where the window speaks Russian too (read from the catalogue here, as gettext
// never translates there). Nothing opened: the English source.
//
// Opens the catalogue of the program in exeDir: first where the installation put it (the locale
// folder relative to the program's folder), then in exeDir/locale (the build tree). Call after
// setlocale(LC_ALL, ""); texts come in codeset, the terminal's character set.
void OpenCatalogue(const std::string& exeDir, const std::string& codeset);

// The text of english in the user's language.
std::string Tr(const char* english);
// The same with %1, %2, ... replaced by args, which are not read for markers themselves.
std::string Tr(const char* english, std::initializer_list<std::string_view> args);

// message, with %1, in the user's language, and the system's reason for the errno value code as
// %1 in the same language: the catalogue's text for glibc's English one when the message is
// translated ("system error <code>" translated when the catalogue lacks it), the English one
// otherwise. Never the locale's own strerror, whose language need not be the message's (German
// under de_DE, where the messages are English).
std::string TrWithSystemReason(const char* message, int code);

// Replaces %1 to %9 in format by args; a marker with no argument stays as it is.
std::string Substitute(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace kursy
