#include "app/dynamics_window.h"

#include <utility>

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/qt_date_format.h"
#include "app/services_before_message.h"
#include "app/waits_with_events.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid_model.h"
#include "rates/calendar_range.h"
#include "rates/currency_list.h"
#include "rates/rate_columns.h"
#include "rates/series_period.h"
#include "rates/series_table.h"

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
    : FromEdit(new DateField(environment.Settings, this)),
      ToEdit(new DateField(environment.Settings, this)),
      DateError(new QLabel(this)),
      ChartArea(new QStackedWidget(this)),
      Chart(new SeriesChartView(ChartArea)),
      EmptyText(ReadableLabel(QStringLiteral("EmptyText"), ChartArea)),
      Note(ReadableLabel(QStringLiteral("Note"), this)),
      Summary(ReadableLabel(QStringLiteral("Summary"), this)),
      TableView(new StringGridView(Table, this)),
      SaveButton(new QPushButton(QStringLiteral("Сохранить график…"), this)),
      request_(std::move(request)),
      currency_{request_.Id, DrawnAnsi(request_.Name), {}, {}, DrawnAnsi(request_.CharCode)},
      settings_(environment.Settings),
      now_(environment.Now),
      ratesHost_(environment.RatesHost),
      services_(services) {
    setObjectName(QStringLiteral("Dynamics"));
    setWindowTitle(QStringLiteral("Динамика курса: ") + ToQString(currency_.Name) +
                   QStringLiteral(" (") + ToQString(ShownCode(currency_)) + QLatin1Char(')'));
    setAccessibleName(windowTitle());
    resize(960, 600);

    UseClientOf(mainClient);
    QLayout* periodRow = MakePeriodRow();
    MakeChartArea();
    MakeTable();
    LayOut(periodRow);
    OrderTabs();
    TableView->setFocus();
    BindEscape();
}

void DynamicsWindow::UseClientOf(const TNMHTTP& mainClient) {
    NMHTTP1.Proxy = mainClient.Proxy;
    NMHTTP1.ProxyPort = mainClient.ProxyPort;
    NMHTTP1.Limits = mainClient.Limits;
    WaitWithEvents(NMHTTP1);
}

// The period buttons, the fields "С" and "По" with the error beside them, and the save button.
QLayout* DynamicsWindow::MakePeriodRow() {
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < kPeriodButtons.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kPeriodButtons[i].text), this);
        button->setObjectName(QLatin1String(kPeriodButtons[i].objectName));
        button->setAccessibleName(QStringLiteral("Период: ") + button->text());
        button->setAutoDefault(false);
        const SeriesPeriod period = kPeriodButtons[i].period;
        connect(button, &QPushButton::clicked, this, [this, period] { LoadPreset(period); });
        PeriodButtons[i] = button;
        row->addWidget(button);
    }
    row->addSpacing(12);
    const QDate tomorrow = ToQDate(LastRatesDay(now_()));
    for (auto [edit, text, name, accessible] : {std::tuple{FromEdit, "С", "From", "Начало периода"},
                                                std::tuple{ToEdit, "По", "To", "Конец периода"}}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(QString::fromUtf8(accessible));
        edit->setDateRange(ToQDate(FirstRatesDay()), tomorrow);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(edit->TextOf(tomorrow)) + 24);
        connect(edit, &DateField::editingFinished, this,
                [this, edit = edit] { TakePeriodFields(edit); });
        connect(edit, &DateField::Restored, this, [this] { CheckPeriodFields(); });
        row->addWidget(label);
        row->addWidget(edit);
    }
    DateError->setObjectName(QStringLiteral("DateError"));
    DateError->setTextFormat(Qt::PlainText);
    // A long error wraps instead of widening the window.
    DateError->setWordWrap(true);
    DateError->setMinimumWidth(1);
    QPalette palette = DateError->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    DateError->setPalette(palette);
    DateError->hide();
    row->addWidget(DateError, 1);
    row->addStretch(1);
    SaveButton->setObjectName(QStringLiteral("Save"));
    SaveButton->setAccessibleName(QStringLiteral("Сохранить график в файл PNG"));
    SaveButton->setAutoDefault(false);
    SaveButton->setEnabled(false);
    connect(SaveButton, &QPushButton::clicked, this, &DynamicsWindow::SaveChartAs);
    row->addWidget(SaveButton);
    return row;
}

// The chart, or the text of an empty period in its place; the note on 1998 and the summary.
void DynamicsWindow::MakeChartArea() {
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
    // A screen reader reads the figures as the description; Show keeps it to the text.
    Summary->setAccessibleName(QStringLiteral("Итоги периода"));
}

// "Дата", "Единиц", "Курс": the bank's texts, as wide as they need.
void DynamicsWindow::MakeTable() {
    TableView->setObjectName(QStringLiteral("Table"));
    TableView->setAccessibleName(QStringLiteral("Курсы за период"));
    // Tab leaves the table for the next part instead of moving between its cells.
    TableView->setTabKeyNavigation(false);
    // The whole table is copied under what it is, as kursy-cli heads a series.
    TableView->SetTableCaption(
        [this] { return ToQString(SeriesTitle(currency_, shown_.From, shown_.To, settings_)); });
    TableView->SetServices(services_);
    const QFontMetrics metrics(TableView->font());
    TableView->SetDefaultRowHeight(metrics.height() + 4);
    constexpr int columns = static_cast<int>(kSeriesTableColumns);
    Table.SetColCount(columns);
    Table.SetRowCount(1);
    std::vector<AnsiString> titles;
    SeriesTableRow(Series{}, 0, settings_, titles);
    const char* const widest[kSeriesTableColumns] = {"00.00.0000", kSeriesColumns[0].title,
                                                     "00000,0000"};
    int tableWidth = 2 * TableView->frameWidth() + StringGridView::ScrollBarExtent;
    for (int col = 0; col < columns; ++col) {
        Table.SetCell(col, 0, titles[static_cast<std::size_t>(col)]);
        const int width = metrics.horizontalAdvance(QString::fromUtf8(widest[col])) + 16;
        Table.SetColWidth(col, width);
        tableWidth += width + StringGridView::GridLineWidth;
    }
    TableView->setFixedWidth(tableWidth);
}

void DynamicsWindow::LayOut(QLayout* periodRow) {
    auto* left = new QVBoxLayout;
    left->addWidget(ChartArea, 1);
    left->addWidget(Note);
    left->addWidget(Summary);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(TableView);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodRow);
    layout->addLayout(middle, 1);
}

void DynamicsWindow::OrderTabs() {
    QWidget* order[] = {PeriodButtons[0], PeriodButtons[1],
                        PeriodButtons[2], PeriodButtons[3],
                        PeriodButtons[4], FromEdit,
                        ToEdit,           Chart,
                        EmptyText,        Note,
                        Summary,          TableView,
                        SaveButton};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Escape closes the window, but a date field being edited takes it first to undo the edit.
void DynamicsWindow::BindEscape() {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

DynamicsWindow::~DynamicsWindow() {
    // QWidget's destructor hides the window (Qt 6.8 closes it), and a date field that loses the
    // focus then reports an edit: by that time this window's own part is gone.
    for (DateField* edit : {FromEdit, ToEdit}) edit->disconnect(this);
    // The view goes before the model it draws.
    delete TableView;
}

bool DynamicsWindow::Matches(const DynamicsRequest& request) const {
    if (!request.Id.empty()) return request.Id == currency_.Id;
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
    // A failure's message comes once the load is over, with the fields back at the period shown,
    // and not at all once the window is closed.
    ServicesBeforeMessage report(services_, [this] {
        loading_ = false;
        if (closeRequested_) return false;
        if (loaded_) ShowPeriodFields(shown_.From, shown_.To);
        return true;
    });
    bool shown = false;
    std::optional<Period> next = Period{from, to};
    while (next) {
        asked_ = *next;
        next.reset();
        loading_ = true;
        std::optional<CurrencySeries> loaded;
        try {
            loaded = LoadCurrencySeries(NMHTTP1, XMLDocument1, report, CurrencyToAsk(), asked_.from,
                                        asked_.to, ratesHost_);
        } catch (const EUnknownCurrency&) {
            // The row's own code that no list names: to the person here, a load that failed.
            report.ShowMessage(Ansi(kSeriesFailureMessage));
        }
        loading_ = false;
        if (loaded) {
            currency_.Id = loaded->Currency.Id;
            Show(std::move(loaded->Rates));
            shown = true;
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

SeriesCurrency DynamicsWindow::CurrencyToAsk() const {
    // Looked up once; every later load asks for its series alone.
    if (currency_.Id.empty()) return std::string_view(request_.CharCode);
    return currency_;
}

void DynamicsWindow::Show(Series series) {
    figures_ = FiguresOf(series);
    const AnsiString code = ShownCode(currency_);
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
    Summary->setText(ToQString(SummaryLine(figures_, code, settings_)));
    Summary->setAccessibleDescription(Summary->text());
    SaveButton->setEnabled(!empty);

    Table.SetRowCount(static_cast<int>(SeriesTableRows(series)));
    if (Table.RowCount() > 1) Table.SetFixedRows(1);
    std::vector<AnsiString> cells;
    for (std::size_t row = 1; row < SeriesTableRows(series); ++row) {
        SeriesTableRow(series, row, settings_, cells);
        for (std::size_t col = 0; col < cells.size(); ++col)
            Table.SetCell(static_cast<int>(col), static_cast<int>(row), cells[col]);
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
    CheckPeriodFields();
}

bool DynamicsWindow::CheckPeriodFields() {
    QStringList errors;
    for (auto [edit, text] : {std::pair{FromEdit, "С: "}, std::pair{ToEdit, "По: "}}) {
        const QString error = edit->Read().error;
        edit->setAccessibleDescription(error);
        if (!error.isEmpty()) errors << QString::fromUtf8(text) + error;
    }
    DateError->setText(errors.join(QStringLiteral("; ")));
    DateError->setVisible(!errors.isEmpty());
    return errors.isEmpty();
}

// Loads what the fields show, and nothing while either shows no day of the range.
void DynamicsWindow::TakePeriodFields(DateField* changed) {
    if (!CheckPeriodFields()) return;
    TDateTime from = FromQDate(FromEdit->Read().day);
    TDateTime to = FromQDate(ToEdit->Read().day);
    if (from.Value > to.Value) {
        if (changed == FromEdit)
            to = from;
        else
            from = to;
    }
    ShowPeriodFields(from, to);
    if (loaded_ && !loading_ && from == shown_.From && to == shown_.To) return;
    if (loading_ && waiting_ && from == waiting_->from && to == waiting_->to) return;
    LoadPeriod(from, to);
}

QString DynamicsWindow::SuggestedFileName() const {
    return QString::fromStdString(
        ChartFileName(request_.CharCode, currency_.Id, shown_.From, shown_.To));
}

QStringList DynamicsWindow::PictureCaption() const {
    const AnsiString code = ShownCode(currency_);
    QStringList caption = {
        ToQString(ChartTitle(currency_.Name, code, shown_.From, shown_.To, settings_)),
        ToQString(RateUnitText(figures_.Nominal, code))};
    if (figures_.SpansRedenomination) caption << Note->text();
    return caption;
}

bool DynamicsWindow::SaveChart(const QString& path) const {
    return Chart->Picture(PictureCaption()).save(path, "PNG");
}

QString DynamicsWindow::ChartFolder() const {
    if (!chartFolder_->isEmpty()) return *chartFolder_;
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
    return QDir::homePath();
}

void DynamicsWindow::SaveChartAs() {
    QFileDialog dialog(this, QStringLiteral("Сохранить график"), ChartFolder(),
                       QStringLiteral("Изображение PNG (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(SuggestedFileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().front();
    // A dialog of the desktop's own may pass over the default suffix.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    *chartFolder_ = QFileInfo(path).absolutePath();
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
