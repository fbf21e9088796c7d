#include "app/series_chart_view.h"

#include <algorithm>

#include <QDateTime>
#include <QLocale>
#include <QMouseEvent>
#include <QToolTip>

#include "app/qt_date.h"
#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

constexpr qreal kDayMs = 24.0 * 60 * 60 * 1000;

}  // namespace

SeriesChartView::SeriesChartView(QWidget* parent)
    : QChartView(new QChart, parent),
      line_(new QLineSeries),
      dayAxis_(new QDateTimeAxis),
      rateAxis_(new QValueAxis) {
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    // The rates read as the table writes them: a decimal comma.
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    chart->setLocalizeNumbers(true);
    chart->addSeries(line_);
    dayAxis_->setTickCount(6);
    rateAxis_->setLabelFormat(QStringLiteral("%.4g"));
    chart->addAxis(dayAxis_, Qt::AlignBottom);
    chart->addAxis(rateAxis_, Qt::AlignLeft);
    line_->attachAxis(dayAxis_);
    line_->attachAxis(rateAxis_);
    QPen pen = line_->pen();
    pen.setWidth(2);
    line_->setPen(pen);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

qreal SeriesChartView::AxisValue(TDateTime day) {
    return static_cast<qreal>(QDateTime(ToQDate(day), QTime(0, 0)).toMSecsSinceEpoch());
}

void SeriesChartView::Show(const SeriesFigures& figures, TDateTime from, TDateTime to,
                           const QString& unit, const QString& dateFormat) {
    figures_ = figures;
    unit_ = unit;
    dateFormat_ = dateFormat;
    pointerText_.clear();

    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(figures.Steps.size()));
    double low = 0;
    double high = 0;
    for (std::size_t i = 0; i < figures.Steps.size(); ++i) {
        const ChartPoint& step = figures.Steps[i];
        points.append(QPointF(AxisValue(step.Day), step.Rate));
        low = i == 0 ? step.Rate : std::min(low, step.Rate);
        high = i == 0 ? step.Rate : std::max(high, step.Rate);
    }
    line_->replace(points);

    const qreal first = AxisValue(from);
    const qreal last = std::max(AxisValue(to), first + kDayMs);
    dayAxis_->setFormat(dateFormat);
    dayAxis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first)),
                       QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last)));
    const double margin = high > low ? (high - low) * 0.05 : std::max(high * 0.01, 0.0001);
    rateAxis_->setRange(low - margin, high + margin);
    rateAxis_->applyNiceNumbers();
    // The axis title is drawn as rich text; the code in it comes from the network.
    rateAxis_->setTitleText(unit.toHtmlEscaped());
}

QString SeriesChartView::TextAt(QPoint pos) const {
    if (figures_.Steps.empty()) return {};
    const QPointF inChart = chart()->mapFromScene(mapToScene(pos));
    if (!chart()->plotArea().contains(inChart)) return {};
    const QPointF value = chart()->mapToValue(inChart, line_);
    const QDate date = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.x())).date();
    if (!date.isValid()) return {};
    const double day = FromQDate(date).Value;
    const std::vector<ChartPoint>& steps = figures_.Steps;
    if (day < steps.front().Day.Value || day > steps.back().Day.Value) return {};
    const auto after =
        std::upper_bound(steps.begin(), steps.end(), day,
                         [](double d, const ChartPoint& step) { return d < step.Day.Value; });
    const ChartPoint& held = *(after - 1);
    return date.toString(dateFormat_) + QStringLiteral(": ") + ToQString(RateText(held.Rate)) +
           QLatin1Char(' ') + unit_;
}

// The scene is not told: its hover search over a line of thousands of points is what would make
// pointing slow, and no item of the chart answers the pointer.
void SeriesChartView::mouseMoveEvent(QMouseEvent* event) {
    const QString text = TextAt(event->position().toPoint());
    if (text == pointerText_) return;
    pointerText_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void SeriesChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    pointerText_.clear();
    QToolTip::hideText();
}

}  // namespace kursy
