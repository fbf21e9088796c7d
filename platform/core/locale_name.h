#pragma once

namespace kursy {

// Whether a locale name (of LC_ALL, LC_TIME, LANG, or what setlocale answers) names no region,
// language or character set of the user's: none, empty, or C or POSIX with any codeset or
// modifier ("C.UTF-8", "POSIX", "C@euro"). The program's own region and language, Russian, and
// UTF-8 apply there: the one answer the date texts, the calendar, Qt's texts and kursy-cli's
// messages and output all follow.
bool IsNeutralLocale(const char* name);

}  // namespace kursy
