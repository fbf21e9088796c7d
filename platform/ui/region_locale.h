#pragma once

#include <string>

#include <QLocale>

namespace kursy {

// The region that the calendar's month and day names follow, the same one as the date texts:
// the locale named, or Russian, the program's own, when the name is neutral (IsNeutralLocale).
QLocale RegionLocale(const std::string& localeName);
// The user's, by the rule of the date texts (RegionLocaleName).
QLocale RegionLocale();

// The language of Qt's own texts: the user's, or Russian when the user's messages locale is
// neutral (IsNeutralLocale).
QLocale TranslationLanguage(const QLocale& system);

}  // namespace kursy
