#include "app/date_field.h"

#include <vector>

#include <QKeyEvent>

#include "app/qt_date_format.h"
#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

// A day, month or year of the pattern, in its order, and its digits when typed without separators.
struct Part {
    char letter;  // d, M or y
    int width;
};

std::vector<Part> PartsOf(const std::string& pattern) {
    std::vector<Part> parts;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c == 'd' || c == 'M') parts.push_back({c, 2});
        if (c == 'y') parts.push_back({c, run <= 2 ? 2 : 4});
        i += run;
    }
    return parts;
}

bool AllDigits(const QString& text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return !text.isEmpty();
}

// The Russian letter of a part in a format hint: д, м, г.
QString HintLetter(char letter) {
    return letter == 'd'   ? QStringLiteral("д")
           : letter == 'M' ? QStringLiteral("м")
                           : QStringLiteral("г");
}

// A year written with two digits, where the format shows two, is the one of the range that ends
// so: the range spans less than a century.
int FullYear(int year, QDate first, QDate last) {
    for (int century = first.year() / 100; century <= last.year() / 100; ++century) {
        const int candidate = century * 100 + year;
        if (candidate >= first.year() && candidate <= last.year()) return candidate;
    }
    return year;
}

}  // namespace

DateField::DateField(const RegionalSettings& settings, QWidget* parent)
    : QLineEdit(parent), settings_(settings) {
    // Room for a date and some blanks; nothing longer reads as one.
    setMaxLength(32);
}

QString DateField::TextOf(QDate day) const {
    return ToQString(DateToStr(FromQDate(day), settings_));
}

void DateField::setDate(QDate day) {
    date_ = day;
    setText(TextOf(day));
}

void DateField::setDateRange(QDate first, QDate last) {
    first_ = first;
    last_ = last;
}

// "дд.мм.гггг или ддммгггг": the user's format, and the same as digits alone.
QString DateField::FormatHint() const {
    QString shown;
    QString digits;
    for (const char c : settings_.ShortDatePattern) {
        if (c == 'd' || c == 'M' || c == 'y') {
            shown += HintLetter(c);
        } else if (c == '/') {
            shown += ToQString(std::string_view(&settings_.DateSeparator, 1));
        } else {
            shown += ToQString(std::string_view(&c, 1));
        }
    }
    for (const Part& part : PartsOf(settings_.ShortDatePattern))
        digits += HintLetter(part.letter).repeated(part.width);
    return shown + QStringLiteral(" или ") + digits;
}

DateField::Reading DateField::Read() const {
    const QString typed = text().trimmed();
    if (typed.isEmpty()) return {{}, QStringLiteral("введите дату: ") + FormatHint()};
    const QString notADate =
        QStringLiteral("«") + typed + QStringLiteral("» — не дата; пишите ") + FormatHint();

    const std::vector<Part> parts = PartsOf(settings_.ShortDatePattern);
    QStringList numbers;
    if (AllDigits(typed)) {
        int at = 0;
        for (const Part& part : parts) {
            numbers << typed.mid(at, part.width);
            at += part.width;
        }
        if (at != typed.size()) return {{}, notADate};
    } else {
        const QChar separator = ToQString(std::string_view(&settings_.DateSeparator, 1)).at(0);
        for (const QString& number : typed.split(separator)) numbers << number.trimmed();
    }
    if (numbers.size() != 3 || parts.size() != 3) return {{}, notADate};

    int day = 0;
    int month = 0;
    int year = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QString& number = numbers[static_cast<qsizetype>(i)];
        if (!AllDigits(number) || number.size() > 4) return {{}, notADate};
        const int value = number.toInt();
        if (parts[i].letter == 'd') day = value;
        if (parts[i].letter == 'M') month = value;
        if (parts[i].letter == 'y')
            year =
                parts[i].width == 2 && number.size() <= 2 ? FullYear(value, first_, last_) : value;
    }
    if (!IsValidDate(year, month, day)) return {{}, notADate};
    const QDate read(year, month, day);
    if (read < first_ || read > last_)
        return {{},
                QStringLiteral("«") + typed + QStringLiteral("» — вне диапазона: с ") +
                    TextOf(first_) + QStringLiteral(" по ") + TextOf(last_)};
    return {read, {}};
}

// Escape belongs to the field while it is being edited; otherwise it closes the window.
bool DateField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && Edited()) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && Edited()) {
        setText(TextOf(date_));
        selectAll();
        emit Restored();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace kursy
