#include "app/qt_date_format.h"

namespace kursy {
namespace {

// Qt reads letters as fields and quotes as quoting: any other one is quoted.
void AppendLiteral(QString& format, QChar c) {
    if (c.isLetter() || c == QLatin1Char('\''))
        format += QLatin1Char('\'') + (c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c)) +
                  QLatin1Char('\'');
    else
        format += c;
}

}  // namespace

QString QtDateFormat(const RegionalSettings& settings) {
    QString format;
    for (const char c : settings.ShortDatePattern) {
        if (c == 'd' || c == 'M' || c == 'y')
            format += QLatin1Char(c);
        else if (c == '/')
            AppendLiteral(format, QLatin1Char(settings.DateSeparator));
        else
            AppendLiteral(format, QLatin1Char(c));
    }
    return format;
}

}  // namespace kursy
