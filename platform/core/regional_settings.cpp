/*
 * Derives the short date format from the user's locale, then writes and reads date texts with it.
 * The locale name comes from the environment. Its d_fmt and codeset are read through newlocale and
 * nl_langinfo_l. The format is checked against windows-1251 and translated from POSIX %
 * conversions into a pattern of d, M and y letters, with '/' standing for the separator. DateToStr
 * walks that pattern in runs of equal characters. StrToDate ignores the widths and uses only
 * whichever letter comes first to order three numbers split by the separator.
 */
#include "platform/core/regional_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/exceptions.h"
#include "platform/core/locale_name.h"
#include "platform/core/locale_text.h"

namespace kursy {
namespace {

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

Order OrderOf(const std::string& pattern) {
    for (char c : pattern) {
        // Only the first of d, m or y decides the order, in either case: "yyyy/MM/dd" reads year
        // first, and "MM/dd/yyyy" reads month first.
        switch (std::tolower(static_cast<unsigned char>(c))) {
            case 'd':
                return Order::DayMonthYear;
            case 'm':
                return Order::MonthDayYear;
            case 'y':
                return Order::YearMonthDay;
            default:
                break;
        }
    }
    // A pattern with none of the letters, such as an empty one, reads day first.
    return Order::DayMonthYear;
}

std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

bool IsBlank(char c) {
    // Only a space counts as blank. A tab before a number or separator makes the scan fail.
    return c == ' ';
}

// Blanks, then one or more digits; false when there is no digit.
bool ScanNumber(const std::string& text, std::size_t& pos, int& value) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::size_t start = pos;
    long result = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Digits stop adding once the value reaches 100000, so a long run of digits cannot
        // overflow. Its value then lies between 100000 and 999999, which is never a valid year,
        // month or day.
        if (result < 100000) result = result * 10 + (text[pos] - '0');
        ++pos;
    }
    value = static_cast<int>(result);
    return pos > start;
}

bool ScanSeparator(const std::string& text, std::size_t& pos, char separator) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != separator) return false;
    ++pos;
    return true;
}

}  // namespace

RegionalSettings RegionalSettings::FromPosixFormat(const std::string& dFmt) {
    RegionalSettings settings;
    settings.ShortDatePattern.clear();
    bool separatorSeen = false;
    for (std::size_t i = 0; i < dFmt.size(); ++i) {
        if (dFmt[i] == '%' && i + 1 < dFmt.size()) {
            char conversion = dFmt[++i];
            // A modifier is skipped, so "%Ey" reads as "%y" and "%-d" as "%d". A modifier at the
            // very end ends the scan.
            if (conversion == 'E' || conversion == 'O' || conversion == '-') {
                if (i + 1 >= dFmt.size()) break;
                conversion = dFmt[++i];
            }
            switch (conversion) {
                case 'd':
                    settings.ShortDatePattern += "dd";
                    break;
                case 'e':
                    settings.ShortDatePattern += "d";
                    break;
                case 'm':
                    settings.ShortDatePattern += "MM";
                    break;
                case 'Y':
                    settings.ShortDatePattern += "yyyy";
                    break;
                case 'y':
                    settings.ShortDatePattern += "yy";
                    break;
                default:
                    // Other conversions, such as %A, add nothing to the pattern.
                    break;
            }
        } else if (!separatorSeen && !std::isalnum(static_cast<unsigned char>(dFmt[i])) &&
                   dFmt[i] != ' ') {
            // The first character outside a conversion that is neither alphanumeric nor a space
            // becomes the separator. Example: "%d.%m.%Y" gives "dd/MM/yyyy" with '.', and
            // "%m/%d/%y" gives "MM/dd/yy" with '/'.
            settings.DateSeparator = dFmt[i];
            settings.ShortDatePattern += '/';
            separatorSeen = true;
        } else if (separatorSeen && dFmt[i] == settings.DateSeparator) {
            settings.ShortDatePattern += '/';
        } else {
            settings.ShortDatePattern += dFmt[i];
        }
    }
    // A format that leaves nothing, such as "" or "%A", falls back to the Russian settings.
    if (settings.ShortDatePattern.empty()) return Russian();
    return settings;
}

std::string RegionLocaleName() {
    const char* name = nullptr;
    // The first non-empty of the three wins, in this order of precedence.
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    if (IsNeutralLocale(name)) return {};
    // The locale is opened only to test that it is installed, and freed at once.
    locale_t loc = newlocale(LC_TIME_MASK, name, nullptr);
    if (loc == nullptr) return {};  // not installed: it names no format we can read
    freelocale(loc);
    return name;
}

RegionalSettings RegionalSettings::FromLocale() {
    const std::string name = RegionLocaleName();
    if (name.empty()) return Russian();
    // The format's bytes are in the character set of the locale's own LC_CTYPE: a date text
    // of ja_JP holds 年, which must not reach the 8-bit text as three bytes of UTF-8.
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name.c_str(), nullptr);
    if (loc == nullptr) return Russian();
    // The texts are copied into strings before freelocale, because nl_langinfo_l's answers belong
    // to the locale being freed.
    const std::string dFmt = nl_langinfo_l(D_FMT, loc);
    const std::string codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    return FromLocaleFormat(dFmt, codeset);
}

RegionalSettings RegionalSettings::FromLocaleFormat(std::string_view dFmt,
                                                    const std::string& codeset) {
    // A format that would lose a character on the way to windows-1251 gets Iso() rather than '?'
    // in its dates.
    if (!Windows1251Writes(dFmt, codeset)) return Iso();
    return FromPosixFormat(LocaleTextToAnsi(dFmt, codeset));
}

AnsiString DateToStr(TDateTime value, const RegionalSettings& settings) {
    DateParts parts = DecodeDate(value);
    const std::string& pattern = settings.ShortDatePattern;
    AnsiString out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'd':
                // A single d writes the day unpadded (5 gives "5"), while dd pads it to "05". M
                // works the same way.
                out += Padded(parts.Day, run >= 2 ? 2 : 1);
                break;
            case 'M':
                out += Padded(parts.Month, run >= 2 ? 2 : 1);
                break;
            case 'y':
                // Up to two y give the last two digits (2003 gives "03"). Three or more give the
                // year padded to four digits (year 5 gives "0005").
                out += run <= 2 ? Padded(parts.Year % 100, 2) : Padded(parts.Year, 4);
                break;
            case '/':
                out.append(run, settings.DateSeparator);
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

TDateTime StrToDate(const AnsiString& text, const RegionalSettings& settings) {
    std::size_t pos = 0;
    int n1 = 0;
    int n2 = 0;
    int n3 = 0;
    char sep = settings.DateSeparator;
    // The text must be number, separator, number, separator, number, with spaces allowed only
    // before each part. With Russian settings, " 21 . 06.2003" reads, but "21.06.2003 " fails on
    // its trailing space.
    bool fits = ScanNumber(text, pos, n1) && ScanSeparator(text, pos, sep) &&
                ScanNumber(text, pos, n2) && ScanSeparator(text, pos, sep) &&
                ScanNumber(text, pos, n3) && pos == text.size();
    if (fits) {
        int day = 0;
        int month = 0;
        int year = 0;
        switch (OrderOf(settings.ShortDatePattern)) {
            case Order::DayMonthYear:
                day = n1, month = n2, year = n3;
                break;
            case Order::MonthDayYear:
                month = n1, day = n2, year = n3;
                break;
            case Order::YearMonthDay:
                year = n1, month = n2, day = n3;
                break;
        }
        // Two-digit years are not widened: "01.02.03" reads as year 3. IsValidDate is tested
        // first, so EncodeDate never throws here, and every failure gives the one message below.
        if (IsValidDate(year, month, day)) return EncodeDate(year, month, day);
    }
    throw EConvertError("'" + text + "' is not a valid date");
}

}  // namespace kursy
