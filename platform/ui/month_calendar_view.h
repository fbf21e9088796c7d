#pragma once

#include <exception>
#include <functional>

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QWidget>

#include "platform/core/regional_settings.h"
#include "platform/vcl/month_calendar.h"

namespace kursy {

// Qt's month grid with today circled.
class TodayCalendar : public QCalendarWidget {
    Q_OBJECT
  public:
    using QCalendarWidget::QCalendarWidget;

    void SetToday(QDate today);

  protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

  private:
    QDate today_;
};

// The calendar on screen over TMonthCalendar: one month, today named under it, days outside
// the range greyed and not selectable. Month and day names and the first day of the week follow
// region. The model holds the rules; Qt only ever gets the consistent range they leave.
class MonthCalendarView : public QWidget {
    Q_OBJECT
  public:
    MonthCalendarView(TMonthCalendar& calendar, const RegionalSettings& settings,
                      const QLocale& region, QWidget* parent = nullptr);
    // The view keeps the settings by reference.
    MonthCalendarView(TMonthCalendar&, RegionalSettings&&, const QLocale&,
                      QWidget* = nullptr) = delete;
    ~MonthCalendarView() override;

    void SetToday(TDateTime today);

    TodayCalendar* Calendar() const { return calendar_; }
    QLabel* TodayLine() const { return todayLine_; }

    // Receives a failure of taking the user's selection into the model.
    std::function<void(const std::exception&)> OnException;

  signals:
    // A left double-click anywhere in the area, raised after the calendar's own handling of the
    // clicks (the first one has already selected its day).
    void DblClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply();
    void TakeSelection(QDate day);

    TMonthCalendar& model_;
    const RegionalSettings& settings_;
    TodayCalendar* calendar_;
    QLabel* todayLine_;
    QDate today_;
    bool applying_ = false;
};

}  // namespace kursy
