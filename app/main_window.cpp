#include "app/main_window.h"

#include <exception>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/column_layout.h"
#include "app/waits_with_events.h"
#include "app/window_placement.h"
#include "platform/ui/qt_text.h"
#include "rates/calendar_range.h"
#include "rates/daily_rates_document.h"
#include "rates/proxy_settings.h"
#include "rates/rate_columns.h"
#include "rates/rates_load_command.h"
#include "rates/shown_rates.h"

namespace kursy {
namespace {

const QColor kLightGrey(248, 248, 248);

// The designed place and outer size, and the client area inside it.
const QRect kDesignedFrame(208, 234, 799, 547);
const QSize kDesignedClient(791, 519);

// The design's "MS Sans Serif" where it exists, else a sans serif of the same size.
QFont DesignFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// Counts a run of the load command for as long as it lasts.
class LoadRun {
  public:
    explicit LoadRun(int& loads) : loads_(loads) { ++loads_; }
    ~LoadRun() { --loads_; }
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;

  private:
    int& loads_;
};

// Puts action right after the menu's item after (last when the menu lacks it).
void InsertAfter(QMenu& menu, QAction* after, QAction* action) {
    const QList<QAction*> items = menu.actions();
    const qsizetype at = items.indexOf(after);
    menu.insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, action);
}

}  // namespace

TForm1::TForm1(FormEnvironment environment, IServices& services, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      services_(services),
      Panel1(new QFrame(this)),
      MonthCalendar1(environment_.Settings),
      MonthCalendar1View(new MonthCalendarView(MonthCalendar1, environment_.Settings,
                                               environment_.Region, Panel1)),
      StringGrid1View(new StringGridView(StringGrid1, this)),
      StaticText1(Ansi("Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г.")),
      StaticText1View(new StaticTextView(StaticText1, this)),
      DynamicsAction(new QAction(QStringLiteral("Динамика курса…"), StringGrid1View)),
      Dynamics(environment_, NMHTTP1, services_),
      ConvertAction(new QAction(QStringLiteral("Пересчитать…"), StringGrid1View)) {
    setWindowTitle(QStringLiteral("Курсы валют ЦБ"));
    setFont(DesignFont(11));
    PlaceOnScreen();
    BuildPanel();
    BuildCalendar();
    BuildGrid();
    BuildHeadline();
    LayOutComponents();
    BindHandlers();
    BindDynamicsGestures();
    BindConverterGestures();

    Dispatch([this] { FormCreate(this); });
}

// The views go before the models they draw.
TForm1::~TForm1() {
    delete Converter.data();
    delete StaticText1View;
    delete StringGrid1View;
    delete Panel1;
}

// The calendar's strip across the top.
void TForm1::BuildPanel() {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setFixedHeight(163);
    Panel1->setAutoFillBackground(true);
    Paint(Panel1, QPalette::Window, kLightGrey);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(MonthCalendar1View);
}

void TForm1::BuildCalendar() {
    MonthCalendar1View->setObjectName(QStringLiteral("MonthCalendar1"));
    Paint(MonthCalendar1View, QPalette::Window, kLightGrey);
    Paint(MonthCalendar1View, QPalette::Base, kLightGrey);
    MonthCalendar1View->SetToday(environment_.Now());
    // Only the grid is reached by the Tab key.
    for (auto* child : MonthCalendar1View->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) != 0) child->setFocusPolicy(Qt::ClickFocus);
    }
}

void TForm1::BuildGrid() {
    StringGrid1View->setObjectName(QStringLiteral("StringGrid1"));
    Paint(StringGrid1View, QPalette::Base, kLightGrey);
    StringGrid1View->SetDefaultRowHeight(16);
    // Pasted rates say which day they are.
    StringGrid1View->SetTableCaption([this] { return ToQString(StaticText1.Caption()); });
    StringGrid1View->SetServices(services_);
}

void TForm1::BuildHeadline() {
    StaticText1View->setObjectName(QStringLiteral("StaticText1"));
    StaticText1View->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    StaticText1View->setAutoFillBackground(true);
    Paint(StaticText1View, QPalette::Window, kLightGrey);
    Paint(StaticText1View, QPalette::WindowText, Qt::black);
    StaticText1View->setFont(DesignFont(19));
}

// Top to bottom: the calendar's panel, the headline, the grid taking what is left.
void TForm1::LayOutComponents() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(StaticText1View);
    layout->addWidget(StringGrid1View, 1);
}

void TForm1::BindHandlers() {
    WaitWithEvents(NMHTTP1);
    MonthCalendar1View->OnException = [this](const std::exception& failure) {
        services_.ShowException(failure.what());
    };
    connect(MonthCalendar1View, &MonthCalendarView::DblClick, this,
            [this] { Dispatch([this] { MonthCalendar1Click(MonthCalendar1View); }); });
}

// A rate row's double-click, Enter on it and the menu item open its currency's dynamics.
// The menu item follows "Копировать таблицу".
void TForm1::BindDynamicsGestures() {
    InsertAfter(*StringGrid1View->ContextMenu(), StringGrid1View->CopyTableAction(),
                DynamicsAction);
    DynamicsAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    DynamicsAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    StringGrid1View->addAction(DynamicsAction);
    // Queued, as the calendar's double-click: the grid finishes its own handling first.
    connect(
        DynamicsAction, &QAction::triggered, this,
        [this] {
            const int row = CurrentGridRow();
            Dispatch([this, row] { StringGrid1OpenDynamics(row); });
        },
        Qt::QueuedConnection);
    connect(StringGrid1View, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                if ((QGuiApplication::mouseButtons() & Qt::LeftButton) == 0) return;
                const int row = index.row() + (StringGrid1.FixedRows() > 0 ? 1 : 0);
                QMetaObject::invokeMethod(
                    this, [this, row] { Dispatch([this, row] { StringGrid1OpenDynamics(row); }); },
                    Qt::QueuedConnection);
            });
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    ReadProxySettings(NMHTTP1, environment_.ExeDir, services_);
    SetCalendarRange(MonthCalendar1, environment_.Now());
    MonthCalendar1Click(this);
}

void TForm1::FormResize(QObject* /*Sender*/) {
    LayOutColumns(StringGrid1, [this] { return StringGrid1View->ClientWidth(); });
}

void TForm1::MonthCalendar1Click(QObject* /*Sender*/) {
    RatesLoadTargets targets{
        StringGrid1,  StaticText1, MonthCalendar1,        NMHTTP1,
        XMLDocument1, services_,   environment_.Settings, environment_.RatesHost};
    {
        LoadRun run(loads_);
        rowIds_.clear();
        // The same day LoadRates reads.
        const TDateTime day = MonthCalendar1.Date();
        if (LoadRates(targets)) {
            shownDay_ = day;
            const int rows = RateCount(XMLDocument1);
            for (int i = 0; i < rows; ++i) rowIds_.push_back(RateId(XMLDocument1, i));
            if (Converter != nullptr) Converter->Follow(RatesOfGrid(StringGrid1, rows, day));
        }
    }
    CloseWhenAsked();
}

void TForm1::StringGrid1OpenDynamics(int row) {
    // Row 0 is the header; the rows of rates are those of the last load that succeeded.
    if (row < 1 || static_cast<std::size_t>(row) > rowIds_.size()) return;
    DynamicsRequest request{rowIds_[static_cast<std::size_t>(row) - 1],
                            StringGrid1.Cell(RateColumnIndex(kCharCodeColumn), row),
                            StringGrid1.Cell(RateColumnIndex(kNameColumn), row), shownDay_};
    if (request.Id.empty() && request.CharCode.empty()) return;
    {
        LoadRun run(loads_);
        Dynamics.Open(request);
    }
    CloseWhenAsked();
}

// After "Динамика курса…" in the grid's menu; Ctrl+K on a rate row.
void TForm1::BindConverterGestures() {
    InsertAfter(*StringGrid1View->ContextMenu(), DynamicsAction, ConvertAction);
    ConvertAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    ConvertAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    StringGrid1View->addAction(ConvertAction);
    connect(
        ConvertAction, &QAction::triggered, this,
        [this] {
            const int row = CurrentGridRow();
            Dispatch([this, row] { StringGrid1OpenConverter(row); });
        },
        Qt::QueuedConnection);
}

void TForm1::StringGrid1OpenConverter(int row) {
    // Row 0 is the header; the rows of rates are those of the last load that succeeded.
    if (row < 1 || static_cast<std::size_t>(row) > rowIds_.size()) return;
    if (Converter == nullptr) {
        Converter = new ConverterWindow(
            environment_.Settings,
            RatesOfGrid(StringGrid1, static_cast<int>(rowIds_.size()), shownDay_));
        Converter->setAttribute(Qt::WA_DeleteOnClose);
    }
    Converter->Open(static_cast<std::size_t>(row) - 1);
}

int TForm1::CurrentGridRow() const {
    const QModelIndex current = StringGrid1View->currentIndex();
    if (!current.isValid()) return -1;
    return current.row() + (StringGrid1.FixedRows() > 0 ? 1 : 0);
}

void TForm1::CloseWhenAsked() {
    if (loads_ == 0 && closeRequested_) {
        closeRequested_ = false;
        // Closed once the load is back in the event loop.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// The frame of the window system is not known before the window is shown: the design's stands
// in for it.
void TForm1::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(kDesignedFrame.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect frame =
        screen == nullptr ? kDesignedFrame : FitInto(kDesignedFrame, screen->availableGeometry());
    move(frame.topLeft());
    resize(kDesignedClient - (kDesignedFrame.size() - frame.size()));
}

void TForm1::CreateHandle() {
    create();
    if (layout() != nullptr) layout()->activate();
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent first(size(), QSize(-1, -1));
        QCoreApplication::sendEvent(this, &first);
        setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Dispatch([this] { FormResize(this); });
}

// Every load ends at once, the window's own and the dynamics windows'; a load still unwinding
// keeps the window until it has returned, which it does without a message.
void TForm1::closeEvent(QCloseEvent* event) {
    Dynamics.CloseAll();
    if (Converter != nullptr) Converter->close();
    NMHTTP1.Abort();
    if (loads_ > 0) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

template <class Handler>
void TForm1::Dispatch(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        services_.ShowException(failure.what());
    }
}

}  // namespace kursy
