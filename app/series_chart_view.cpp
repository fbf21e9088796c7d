/*
 * Draws a rate series as a line over a millisecond date axis and a value rate axis, and answers
 * the pointer with the day and the rate held on it. Show stores the figures, period, unit and
 * format, loads the points, sets both ranges and calls MarkDays. resizeEvent calls MarkDays again,
 * because how many day labels fit depends on the width. TextAt maps a widget point back to a day
 * and finds the step in force. Picture grabs the widget and paints a caption above it.
 */
#include "app/series_chart_view.h"

#include <algorithm>

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/qt_date_format.h"
#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

// One day in milliseconds: the least width the date axis is given.
constexpr qreal kDayMs = 24.0 * 60 * 60 * 1000;
// Room beside the date axis taken by the rate axis, its title and the margins.
constexpr int kRateAxisRoom = 90;
// Blank room between two day labels.
constexpr int kLabelGap = 24;
// Blank room around the caption's lines.
constexpr int kCaptionMargin = 8;

QFont TitleFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(base.pointSizeF() * 1.2);
    return font;
}

}  // namespace

// addSeries and addAxis make the chart the owner of these items; the members keep plain pointers
// to them.
SeriesChartView::SeriesChartView(QWidget* parent)
    : QChartView(new QChart, parent),
      line_(new QLineSeries),
      dayAxis_(new QCategoryAxis),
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
    dayAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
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

// ToQDate keeps only the date, so any time of day on the value maps to the same local midnight.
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
    // low and high start from the first step. With no steps both stay 0, and ScaleOf gets the
    // range 0..0.
    for (std::size_t i = 0; i < figures.Steps.size(); ++i) {
        const ChartPoint& step = figures.Steps[i];
        points.append(QPointF(AxisValue(step.Day), step.Rate));
        low = i == 0 ? step.Rate : std::min(low, step.Rate);
        high = i == 0 ? step.Rate : std::max(high, step.Rate);
    }
    line_->replace(points);

    from_ = from;
    to_ = to;
    const qreal first = AxisValue(from);
    // A one-day period, or one with to before from, still gets a day of width. For example, from
    // == to gives the range first..first+86 400 000.
    dayAxis_->setRange(first, std::max(AxisValue(to), first + kDayMs));
    MarkDays();

    const RateScale scale = ScaleOf(low, high);
    rateAxis_->setRange(scale.Min, scale.Max);
    rateAxis_->setTickCount(scale.Intervals + 1);
    // With 2 decimals the label format becomes "%.2f".
    rateAxis_->setLabelFormat(QStringLiteral("%.") + QString::number(scale.Decimals) +
                              QLatin1Char('f'));
    // The axis title is drawn as rich text; the code in it comes from the network.
    rateAxis_->setTitleText(unit.toHtmlEscaped());
}

void SeriesChartView::MarkDays() {
    // Every old label is removed first; otherwise each Show and each resize would add another set
    // on top.
    for (const QString& label : dayAxis_->categoriesLabels()) dayAxis_->remove(label);
    if (figures_.Steps.empty()) return;
    const QFontMetrics metrics(dayAxis_->labelsFont());
    // The last day's label plus the gap is taken as every label's room. For example, a 600-pixel
    // view with 70-pixel labels gives (600-90)/94 = 5 ticks.
    const int labelRoom = metrics.horizontalAdvance(ToQDate(to_).toString(dateFormat_)) + kLabelGap;
    // Both max calls keep at least one tick and prevent division by zero.
    const int maxTicks = std::max(1, (width() - kRateAxisRoom) / std::max(labelRoom, 1));
    // The first category band begins at the axis minimum, that is, at the period's start.
    dayAxis_->setStartValue(dayAxis_->min());
    for (const TDateTime day : CalendarTicks(from_, to_, maxTicks))
        dayAxis_->append(ToQDate(day).toString(dateFormat_), AxisValue(day));
}

void SeriesChartView::resizeEvent(QResizeEvent* event) {
    // The base class resizes the chart first, so MarkDays measures the new width.
    QChartView::resizeEvent(event);
    MarkDays();
}

int SeriesChartView::CaptionHeight(const QStringList& caption) const {
    if (caption.isEmpty()) return 0;
    int height = kCaptionMargin;
    for (qsizetype i = 0; i < caption.size(); ++i)
        height += QFontMetrics(i == 0 ? TitleFont(font()) : font()).lineSpacing();
    return height + kCaptionMargin / 2;
}

void SeriesChartView::PaintPicture(QPainter& painter, const QStringList& caption,
                                   const QPixmap& chart) const {
    const int room = width() - 2 * kCaptionMargin;
    int y = kCaptionMargin;
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QFont font = i == 0 ? TitleFont(this->font()) : this->font();
        const QFontMetrics metrics(font);
        painter.setFont(font);
        // A name from the network may be longer than the picture is wide.
        painter.drawText(kCaptionMargin, y + metrics.ascent(),
                         metrics.elidedText(caption[i], Qt::ElideRight, room));
        y += metrics.lineSpacing();
    }
    // The chart goes exactly CaptionHeight below the top, so both must use the same fonts per
    // line.
    painter.drawPixmap(0, CaptionHeight(caption), chart);
}

QImage SeriesChartView::Picture(const QStringList& caption) {
    const QPixmap chart = grab();
    const qreal ratio = chart.devicePixelRatio();
    // Sized in device pixels, the logical size times the grab's ratio, so a 2x screen gives a 2x
    // picture.
    QImage picture(QSize(width(), CaptionHeight(caption) + height()) * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintPicture(painter, caption, chart);
    painter.end();
    // The first caption line is also stored as the image's "Title" text, which formats such as PNG
    // can keep.
    if (!caption.isEmpty()) picture.setText(QStringLiteral("Title"), caption.front());
    return picture;
}

QString SeriesChartView::TextAt(QPoint pos) const {
    if (figures_.Steps.empty()) return {};
    const QPointF inChart = chart()->mapFromScene(mapToScene(pos));
    // Points on the axes or in the margins tell nothing.
    if (!chart()->plotArea().contains(inChart)) return {};
    const QPointF value = chart()->mapToValue(inChart, line_);
    const QDate date = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.x())).date();
    if (!date.isValid()) return {};
    const double day = FromQDate(date).Value;
    const std::vector<ChartPoint>& steps = figures_.Steps;
    // Before the first step no rate holds yet; after the last step the series has nothing.
    if (day < steps.front().Day.Value || day > steps.back().Day.Value) return {};
    // upper_bound finds the first step later than the day, and the step before it is in force. For
    // example, steps on the 1st and 5th and a day on the 3rd give the 1st. The check above keeps
    // after from being begin.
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
    // The tooltip is touched only when the text changes, so moves within one day cost nothing.
    if (text == pointerText_) return;
    pointerText_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void SeriesChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    // Cleared so that on the next entry even the same text is shown again.
    pointerText_.clear();
    QToolTip::hideText();
}

}  // namespace kursy
