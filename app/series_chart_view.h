#pragma once

#include <QCategoryAxis>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QString>
#include <QStringList>
#include <QValueAxis>

#include "rates/series_figures.h"

namespace kursy {

// The chart of a series: a step line over a date axis and a rate axis. Pointing at it tells the
// day there and the rate that held on it. The date axis counts milliseconds, as Qt's date axes
// do, and marks calendar boundaries, which Qt's own date axis cannot place.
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

    // The chart as a picture that says what it shows: the caption's lines (the first a title)
    // above it, at the widget's size and pixel ratio.
    QImage Picture(const QStringList& caption);
    // Draws that picture: the caption from the top, the chart's own image under it.
    void PaintPicture(QPainter& painter, const QStringList& caption, const QPixmap& chart) const;
    // The height the caption takes above the chart.
    int CaptionHeight(const QStringList& caption) const;

    QLineSeries* Line() const { return line_; }
    // Ticks on month or year starts, each labelled with its day on the value of that day.
    QCategoryAxis* DayAxis() const { return dayAxis_; }
    QValueAxis* RateAxis() const { return rateAxis_; }

    // Milliseconds of the day's local midnight, as the date axis counts.
    static qreal AxisValue(TDateTime day);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The date axis takes as many ticks as its width has room for.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void MarkDays();

    QLineSeries* line_;
    QCategoryAxis* dayAxis_;
    QValueAxis* rateAxis_;
    SeriesFigures figures_;
    TDateTime from_;
    TDateTime to_;
    QString unit_;
    QString dateFormat_;
    QString pointerText_;
};

}  // namespace kursy
