#include "app/dynamics_window.h"

#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid_model.h"
#include "rates/currency_list.h"
#include "rates/rate_columns.h"
#include "rates/series_load_command.h"

namespace kursy {
namespace {

struct PeriodButton {
    SeriesPeriod period;
    const char* text;  // UTF-8
    const char* objectName;
};

constexpr std::array<PeriodButton, 5> kPeriodButtons = {{
    {SeriesPeriod::Month, "Месяц", "Month"},
    {SeriesPeriod::Quarter, "Квартал", "Quarter"},
    {SeriesPeriod::Year, "Год", "Year"},
    {SeriesPeriod::FiveYears, "5 лет", "FiveYears"},
    {SeriesPeriod::AllTime, "Всё время", "AllTime"},
}};

// A text from the network, cut where the grid cuts its cells.
QString Drawn(const AnsiString& text) {
    return ToQString(std::string_view(text).substr(0, StringGridModel::DrawnLength));
}

AnsiString DrawnAnsi(const AnsiString& text) {
    return text.substr(0, StringGridModel::DrawnLength);
}

// A line of text that Tab reaches and a screen reader reads.
QLabel* ReadableLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

}  // namespace

DynamicsWindow::DynamicsWindow(DynamicsRequest request, const FormEnvironment& environment,
                               const TNMHTTP& mainClient, IServices& services)
    : FromEdit(new QDateEdit(this)),
      ToEdit(new QDateEdit(this)),
      ChartArea(new QStackedWidget(this)),
      Chart(new SeriesChartView(ChartArea)),
      EmptyText(ReadableLabel(QStringLiteral("EmptyText"), ChartArea)),
      Note(ReadableLabel(QStringLiteral("Note"), this)),
      Summary(ReadableLabel(QStringLiteral("Summary"), this)),
      TableView(new StringGridView(Table, this)),
      SaveButton(new QPushButton(QStringLiteral("Сохранить график…"), this)),
      request_(std::move(request)),
      id_(request_.Id),
      settings_(environment.Settings),
      now_(environment.Now),
      ratesHost_(environment.RatesHost),
      services_(services) {
    setObjectName(QStringLiteral("Dynamics"));
    setWindowTitle(QStringLiteral("Динамика курса: ") + Drawn(request_.Name) +
                   QStringLiteral(" (") + Drawn(request_.CharCode) + QLatin1Char(')'));
    setAccessibleName(windowTitle());
    resize(960, 600);

    NMHTTP1.Proxy = mainClient.Proxy;
    NMHTTP1.ProxyPort = mainClient.ProxyPort;
    NMHTTP1.Limits = mainClient.Limits;
    // Its waits keep every window alive; a load in another window runs inside them.
    NMHTTP1.OnWait = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };

    auto* top = new QHBoxLayout;
    for (std::size_t i = 0; i < kPeriodButtons.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kPeriodButtons[i].text), this);
        button->setObjectName(QLatin1String(kPeriodButtons[i].objectName));
        button->setAccessibleName(QStringLiteral("Период: ") + button->text());
        button->setAutoDefault(false);
        const SeriesPeriod period = kPeriodButtons[i].period;
        connect(button, &QPushButton::clicked, this, [this, period] { LoadPreset(period); });
        PeriodButtons[i] = button;
        top->addWidget(button);
    }
    top->addSpacing(12);
    const QString dateFormat = QtDateFormat(settings_);
    const QDate tomorrow = ToQDate(TDateTime{now_().Value + 1});
    for (auto [edit, text, name, accessible] : {std::tuple{FromEdit, "С", "From", "Начало периода"},
                                                std::tuple{ToEdit, "По", "To", "Конец периода"}}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(QString::fromUtf8(accessible));
        edit->setDisplayFormat(dateFormat);
        edit->setDateRange(ToQDate(FirstSeriesDay()), tomorrow);
        edit->setKeyboardTracking(false);
        connect(edit, &QDateEdit::editingFinished, this,
                [this, edit = edit] { TakePeriodFields(edit); });
        top->addWidget(label);
        top->addWidget(edit);
    }
    top->addStretch(1);
    SaveButton->setObjectName(QStringLiteral("Save"));
    SaveButton->setAccessibleName(QStringLiteral("Сохранить график в файл PNG"));
    SaveButton->setAutoDefault(false);
    SaveButton->setEnabled(false);
    connect(SaveButton, &QPushButton::clicked, this, &DynamicsWindow::SaveChartAs);
    top->addWidget(SaveButton);

    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setAccessibleName(QStringLiteral("График курса"));
    Chart->setMinimumSize(320, 200);
    EmptyText->setText(QStringLiteral("За этот период курсов нет"));
    EmptyText->setAlignment(Qt::AlignCenter);
    ChartArea->setObjectName(QStringLiteral("ChartArea"));
    ChartArea->addWidget(Chart);
    ChartArea->addWidget(EmptyText);
    Note->setText(QStringLiteral("до 1998 г. — в деноминированных рублях (1000 : 1)"));
    Note->hide();
    Summary->setAccessibleName(QStringLiteral("Итоги периода"));

    TableView->setObjectName(QStringLiteral("Table"));
    TableView->setAccessibleName(QStringLiteral("Курсы за период"));
    // Tab leaves the table for the next part instead of moving between its cells.
    TableView->setTabKeyNavigation(false);
    // The whole table is copied under what it is, as kursy-cli heads a series.
    TableView->SetTableCaption([this] {
        return QStringLiteral("Динамика курса: ") + Drawn(request_.Name) + QStringLiteral(" (") +
               Drawn(request_.CharCode) + QStringLiteral("), ") +
               ToQString(DateToStr(shown_.From, settings_)) + QStringLiteral(" — ") +
               ToQString(DateToStr(shown_.To, settings_));
    });
    TableView->SetServices(services_);
    const QFontMetrics metrics(TableView->font());
    TableView->SetDefaultRowHeight(metrics.height() + 4);
    Table.SetColCount(3);
    Table.SetRowCount(1);
    const char* const titles[3] = {kSeriesDateTitle, kSeriesColumns[0].title,
                                   kSeriesColumns[1].title};
    const char* const widest[3] = {"00.00.0000", kSeriesColumns[0].title, "00000,0000"};
    int tableWidth = 2 * TableView->frameWidth() + StringGridView::ScrollBarExtent;
    for (int col = 0; col < 3; ++col) {
        Table.SetCell(col, 0, Ansi(titles[col]));
        const int width = metrics.horizontalAdvance(QString::fromUtf8(widest[col])) + 16;
        Table.SetColWidth(col, width);
        tableWidth += width + StringGridView::GridLineWidth;
    }
    TableView->setFixedWidth(tableWidth);

    auto* left = new QVBoxLayout;
    left->addWidget(ChartArea, 1);
    left->addWidget(Note);
    left->addWidget(Summary);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(TableView);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    QWidget* order[] = {PeriodButtons[0], PeriodButtons[1],
                        PeriodButtons[2], PeriodButtons[3],
                        PeriodButtons[4], FromEdit,
                        ToEdit,           Chart,
                        EmptyText,        Note,
                        Summary,          TableView,
                        SaveButton};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    TableView->setFocus();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

DynamicsWindow::~DynamicsWindow() {
    // QWidget's destructor hides the window (Qt 6.8 closes it), and a date field that loses the
    // focus then reports an edit: by that time this window's own part is gone.
    for (QDateEdit* edit : {FromEdit, ToEdit}) edit->disconnect(this);
    // The view goes before the model it draws.
    delete TableView;
}

bool DynamicsWindow::Matches(const DynamicsRequest& request) const {
    if (!request.Id.empty()) return request.Id == id_;
    return request.CharCode == request_.CharCode;
}

bool DynamicsWindow::LoadFirst() {
    const TDateTime end = request_.End;
    return LoadPeriod(PeriodStart(SeriesPeriod::Year, end), end);
}

bool DynamicsWindow::LoadPreset(SeriesPeriod period) {
    const TDateTime end = FromQDate(ToEdit->date());
    return LoadPeriod(PeriodStart(period, end), end);
}

bool DynamicsWindow::LoadPeriod(TDateTime from, TDateTime to) {
    ShowPeriodFields(from, to);
    if (loading_) {
        const Period newer{from, to};
        // Already on its way: the one in flight, or the one to follow it.
        if (newer == waiting_.value_or(asked_)) return false;
        // A newer period ends the load in flight; the loop below asks for it next.
        waiting_ = newer;
        NMHTTP1.Abort();
        return false;
    }
    // Set for as long as this runs, a failure's message included; a run nested in that message
    // gives it back.
    const bool outerRun = std::exchange(running_, true);
    bool shown = false;
    std::optional<Period> next = Period{from, to};
    while (next) {
        asked_ = *next;
        next.reset();
        loading_ = true;
        services_.SetCursor(crHourGlass);
        bool failed = false;
        try {
            // The list and the series spend one budget of exchanges.
            const TNMHTTP::LoadBudget budget(NMHTTP1);
            if (id_.empty())
                id_ = ResolveCurrency(NMHTTP1, XMLDocument1, request_.CharCode, ratesHost_).Id;
            Show(LoadSeries(NMHTTP1, XMLDocument1, id_, asked_.from, asked_.to, ratesHost_));
            shown = true;
        } catch (const EAborted&) {
            // Ended for a newer period, or by the window closing: nothing to tell.
        } catch (...) {
            // The user sees one fixed message, never the cause.
            failed = true;
        }
        services_.SetCursor(crDefault);
        loading_ = false;
        if (failed && !closeRequested_) {
            if (loaded_) ShowPeriodFields(shown_.From, shown_.To);
            services_.ShowMessage(Ansi(kSeriesFailureMessage));
        }
        if (waiting_ && !closeRequested_) {
            next = waiting_;
            ShowPeriodFields(next->from, next->to);
        }
        waiting_.reset();
    }
    running_ = outerRun;
    if (closeRequested_ && !running_) {
        auto release = [this] { emit Released(); };
        QMetaObject::invokeMethod(this, release, Qt::QueuedConnection);
    }
    return shown;
}

void DynamicsWindow::Show(Series series) {
    figures_ = FiguresOf(series);
    const AnsiString code = DrawnAnsi(request_.CharCode);
    const bool empty = series.Records.empty();
    if (empty) {
        ChartArea->setCurrentWidget(EmptyText);
    } else {
        Chart->Show(figures_, series.From, series.To,
                    ToQString(RateUnitText(figures_.Nominal, code)), QtDateFormat(settings_));
        ChartArea->setCurrentWidget(Chart);
    }
    Chart->setAccessibleDescription(
        ToQString(ChartDescription(figures_, code, series.From, series.To, settings_)));
    Note->setVisible(figures_.SpansRedenomination);
    Summary->setText(ToQString(SummaryLine(figures_, settings_)));
    SaveButton->setEnabled(!empty);

    const std::vector<SeriesRecord>& records = series.Records;
    Table.SetRowCount(static_cast<int>(records.size()) + 1);
    if (Table.RowCount() > 1) Table.SetFixedRows(1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        Table.SetCell(0, row, DateToStr(records[i].Day, settings_));
        Table.SetCell(1, row, records[i].NominalText);
        Table.SetCell(2, row, records[i].ValueText);
    }
    // The latest rate is where the keyboard starts.
    if (!empty) {
        const QModelIndex latest = TableView->model()->index(TableView->model()->rowCount() - 1, 0);
        TableView->setCurrentIndex(latest);
        TableView->scrollTo(latest);
    }

    shown_ = std::move(series);
    loaded_ = true;
    ShowPeriodFields(shown_.From, shown_.To);
}

void DynamicsWindow::ShowPeriodFields(TDateTime from, TDateTime to) {
    FromEdit->setDate(ToQDate(from));
    ToEdit->setDate(ToQDate(to));
}

void DynamicsWindow::TakePeriodFields(QDateEdit* changed) {
    TDateTime from = FromQDate(FromEdit->date());
    TDateTime to = FromQDate(ToEdit->date());
    if (from.Value > to.Value) {
        if (changed == FromEdit)
            to = from;
        else
            from = to;
    }
    if (loaded_ && !loading_ && from == shown_.From && to == shown_.To) return;
    if (loading_ && waiting_ && from == waiting_->from && to == waiting_->to) return;
    LoadPeriod(from, to);
}

QString DynamicsWindow::SuggestedFileName() const {
    return QString::fromStdString(ChartFileName(request_.CharCode, id_, shown_.From, shown_.To));
}

bool DynamicsWindow::SaveChart(const QString& path) const {
    return Chart->grab().save(path, "PNG");
}

void DynamicsWindow::SaveChartAs() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить график"),
                                                      QDir(folder).filePath(SuggestedFileName()),
                                                      QStringLiteral("Изображение PNG (*.png)"));
    if (path.isEmpty()) return;
    if (!SaveChart(path)) services_.ShowException(Ansi("График не сохранён!"));
}

// Closed for good at once; a load under way ends, and the window goes once it has returned.
void DynamicsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    emit Closed();
    if (running_) {
        closeRequested_ = true;
        NMHTTP1.Abort();
        return;
    }
    emit Released();
}

}  // namespace kursy
