#pragma once

#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QString>
#include <QValueAxis>

#include "rates/series_figures.h"

namespace kursy {

// The chart of a series: a step line over a date axis and a rate axis. Pointing at it tells the
// day there and the rate that held on it.
class SeriesChartView : public QChartView {
    Q_OBJECT
  public:
    explicit SeriesChartView(QWidget* parent = nullptr);

    // Draws figures over the period from..to: the days in dateFormat (Qt's letters), the rates in
    // the unit named by unit ("руб. за 1 USD").
    void Show(const SeriesFigures& figures, TDateTime from, TDateTime to, const QString& unit,
              const QString& dateFormat);

    // What pointing at the widget's point pos tells: "05.03.2026: 77,8009 руб. за 1 USD"; empty
    // off the period or where no rate holds yet.
    QString TextAt(QPoint pos) const;
    // What the pointer tells now.
    const QString& PointerText() const { return pointerText_; }

    QLineSeries* Line() const { return line_; }
    QDateTimeAxis* DayAxis() const { return dayAxis_; }
    QValueAxis* RateAxis() const { return rateAxis_; }

    // Milliseconds of the day's local midnight, as the date axis counts.
    static qreal AxisValue(TDateTime day);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QLineSeries* line_;
    QDateTimeAxis* dayAxis_;
    QValueAxis* rateAxis_;
    SeriesFigures figures_;
    QString unit_;
    QString dateFormat_;
    QString pointerText_;
};

}  // namespace kursy
