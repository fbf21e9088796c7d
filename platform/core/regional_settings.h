#pragma once

#include <string>
#include <string_view>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"

namespace kursy {

// The short date format of the user's regional settings.
struct RegionalSettings {
    // Letters d, M, y give day, month and year (dd and MM with two digits, yyyy with four,
    // yy with two); '/' stands for DateSeparator; other characters stand for themselves.
    std::string ShortDatePattern = "dd.MM.yyyy";
    char DateSeparator = '.';

    // The program's own region: Russian.
    static RegionalSettings Russian() { return {}; }
    // YYYY-MM-DD: ASCII alone, so the code page writes it under any locale.
    static RegionalSettings Iso() { return {"yyyy/MM/dd", '-'}; }
    // From the user's locale (LC_ALL, LC_TIME, LANG); the C/POSIX locale names no region and
    // gets Russian.
    static RegionalSettings FromLocale();
    // From a locale's d_fmt in its own character set, codeset as nl_langinfo(CODESET) names it.
    // A format holding a character windows-1251 lacks (ja_JP's "%Y年%m月%d日") gets Iso(): its
    // dates would read "2012?09?01?" in the program's own text, and no one could type them.
    static RegionalSettings FromLocaleFormat(std::string_view dFmt, const std::string& codeset);
    // From a POSIX d_fmt such as "%d.%m.%Y" or "%m/%d/%y", in windows-1251 (LocaleTextToAnsi).
    static RegionalSettings FromPosixFormat(const std::string& dFmt);
};

// The name of the user's locale for dates (LC_ALL, LC_TIME, LANG), or empty when it names no
// region we can read (C/POSIX, or not installed): the program's own region, Russian, applies.
std::string RegionLocaleName();

// The date text of the day of value ("21.06.2003" with Russian settings).
AnsiString DateToStr(TDateTime value, const RegionalSettings& settings);

// Reads a date text in the order of the pattern with the settings' separator; the result is that
// day at midnight. Throws EConvertError "'<text>' is not a valid date".
TDateTime StrToDate(const AnsiString& text, const RegionalSettings& settings);

}  // namespace kursy
