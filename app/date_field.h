#pragma once

#include <QDate>
#include <QLineEdit>
#include <QString>

#include "platform/core/regional_settings.h"

namespace kursy {

// A day typed as the user's short date format shows it ("01.11.2021", "1.11.2021") or as its
// digits alone ("01112021"). It holds a day, shown in that format; what is typed becomes the day
// only when the owner reads it and takes it. Escape while the text differs from the day's puts the
// day's text back.
class DateField : public QLineEdit {
    Q_OBJECT
  public:
    DateField(const RegionalSettings& settings, QWidget* parent);

    // What the text says: a day inside the range, or why it is none (Russian).
    struct Reading {
        QDate day;      // invalid when the text names no day of the range
        QString error;  // "«31.02.2021» — не дата; ..."
    };
    Reading Read() const;

    QDate date() const { return date_; }
    // Shows day, dropping whatever was typed.
    void setDate(QDate day);
    void setDateRange(QDate first, QDate last);
    QDate minimumDate() const { return first_; }
    QDate maximumDate() const { return last_; }
    // The text of a day: the user's short date format.
    QString TextOf(QDate day) const;
    // The text differs from the day's.
    bool Edited() const { return text() != TextOf(date_); }

  signals:
    // Escape put the day's text back.
    void Restored();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString FormatHint() const;

    RegionalSettings settings_;
    QDate date_;
    QDate first_;
    QDate last_;
};

}  // namespace kursy
