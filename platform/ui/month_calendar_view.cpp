/*
 * Shows a TMonthCalendar model as a Qt calendar with a "today" line below it, and keeps the two in
 * step both ways. Apply copies the model's range and date into the widget. The widget's selection
 * goes back through TakeSelection to the model's SetDate. The applying_ flag stops Apply's own
 * changes from echoing back. Today's date is drawn circled in red, and a click on the line below
 * selects it.
 */
#include "platform/ui/month_calendar_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/core/date_time.h"
#include "platform/ui/double_click_filter.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

// The widest span a date value can name; a bound of zero means no bound.
const QDate kFirstDay(1, 1, 1);
// The model stores a missing bound as 0, and these dates stand in for it.
const QDate kLastDay(9999, 12, 31);

}  // namespace

void TodayCalendar::SetToday(QDate today) {
    today_ = today;
    updateCells();
}

// Outside the range the day number is drawn in the disabled text colour, inside it Qt draws the
// cell. Either way today then gets its ring.
void TodayCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    if (date < minimumDate() || date > maximumDate()) {
        // Qt draws days outside the range like any other; they cannot be picked, so grey them.
        painter->save();
        painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rect, Qt::TextSingleLine | Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    } else {
        QCalendarWidget::paintCell(painter, rect, date);
    }
    if (date != today_) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(192, 0, 0), 1));
    painter->setBrush(Qt::NoBrush);
    // The ring is inset by 1.5 pixels so the 1-pixel antialiased pen stays within the cell.
    painter->drawEllipse(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5));
    painter->restore();
}

MonthCalendarView::MonthCalendarView(TMonthCalendar& calendar, const RegionalSettings& settings,
                                     const QLocale& region, QWidget* parent)
    : QWidget(parent),
      model_(calendar),
      settings_(settings),
      calendar_(new TodayCalendar(this)),
      todayLine_(new QLabel(this)) {
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setLocale(region);
    calendar_->setSelectionMode(QCalendarWidget::SingleSelection);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    calendar_->setFirstDayOfWeek(region.firstDayOfWeek());
    // Qt's own parts of the calendar carry no names a screen reader could say.
    const QString name = QStringLiteral("Календарь");
    calendar_->setAccessibleName(name);
    // These object names belong to Qt's own parts of the calendar. Each lookup is checked, so a
    // missing part only goes without a name.
    if (auto* days = calendar_->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        days->setAccessibleName(name);
    if (auto* back = calendar_->findChild<QWidget*>(QStringLiteral("qt_calendar_prevmonth")))
        back->setAccessibleName(QStringLiteral("Предыдущий месяц"));
    if (auto* next = calendar_->findChild<QWidget*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setAccessibleName(QStringLiteral("Следующий месяц"));

    todayLine_->setObjectName(QStringLiteral("today"));
    todayLine_->setAlignment(Qt::AlignCenter);
    // The view filters its own label's events, which is how a click on the today line reaches
    // eventFilter.
    todayLine_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(calendar_, 1);
    layout->addWidget(todayLine_);

    // Every selection change reaches the model, including those made by Apply. TakeSelection drops
    // the ones that happen while applying_ is set.
    connect(calendar_, &QCalendarWidget::selectionChanged, this,
            [this] { TakeSelection(calendar_->selectedDate()); });
    auto* filter = new DoubleClickFilter(this);
    // Queued, so DblClick runs only after the click has been handled and the calendar has taken
    // its selection.
    connect(filter, &DoubleClickFilter::DoubleClicked, this, &MonthCalendarView::DblClick,
            Qt::QueuedConnection);

    // The model calls back into this view on each change, and the destructor clears the callback
    // so the model never calls a view that is gone.
    model_.OnChanged = [this] { Apply(); };
    Apply();
}

MonthCalendarView::~MonthCalendarView() {
    model_.OnChanged = nullptr;
}

void MonthCalendarView::SetToday(TDateTime today) {
    today_ = ToQDate(today);
    calendar_->SetToday(today_);
    todayLine_->setText(QStringLiteral("Сегодня: ") + ToQString(DateToStr(today, settings_)));
}

void MonthCalendarView::Apply() {
    const QDate first = model_.MinDate().Value == 0 ? kFirstDay : ToQDate(model_.MinDate());
    const QDate last = model_.MaxDate().Value == 0 ? kLastDay : ToQDate(model_.MaxDate());
    // setDateRange may move the selection and setSelectedDate sets it. The flag keeps both from
    // being written back to the model.
    applying_ = true;
    calendar_->setDateRange(first, last);
    calendar_->setSelectedDate(ToQDate(model_.Date()));
    applying_ = false;
}

void MonthCalendarView::TakeSelection(QDate day) {
    // Ignores an invalid date and any change made while Apply is running.
    if (applying_ || !day.isValid()) return;
    try {
        model_.SetDate(FromQDate(day));
    } catch (const std::exception& failure) {
        // With no OnException handler set, the model's error is rethrown to the code that emitted
        // the signal.
        if (!OnException) throw;
        OnException(failure);
    }
}

// A click on the today line selects today, as on the platform's calendar.
bool MonthCalendarView::eventFilter(QObject* watched, QEvent* event) {
    // today_ stays invalid until SetToday runs. A today outside the allowed range is not selected.
    if (watched == todayLine_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && today_.isValid() &&
        today_ >= calendar_->minimumDate() && today_ <= calendar_->maximumDate()) {
        calendar_->setSelectedDate(today_);
        calendar_->showSelectedDate();
    }
    // The label still gets the event; the filter only watches it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kursy
