#pragma once

#include <array>
#include <optional>
#include <string>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

#include "app/date_field.h"
#include "app/form_environment.h"
#include "app/series_chart_view.h"
#include "platform/http/http_client.h"
#include "platform/ui/string_grid_view.h"
#include "platform/vcl/services.h"
#include "platform/vcl/string_grid.h"
#include "platform/xml/xml_document.h"
#include "rates/currency_list.h"
#include "rates/series_figures.h"
#include "rates/series_load_command.h"
#include "rates/series_period.h"

namespace kursy {

// What opens a dynamics window: the currency of a rate row and the day the main window shows.
struct DynamicsRequest {
    std::string Id;       // the row's ID; empty: the letter code is looked up in the bank's list
    AnsiString CharCode;  // as the row gives them
    AnsiString Name;
    TDateTime End;  // the day whose rates the main window shows
};

// One currency over time: period buttons and fields, a step chart, a summary line, the table of
// the bank's texts and the chart's saving. It loads with its own HTTP client.
class DynamicsWindow : public QWidget {
    Q_OBJECT
  public:
    // The client's proxy settings and bounds are taken from mainClient.
    DynamicsWindow(DynamicsRequest request, const FormEnvironment& environment,
                   const TNMHTTP& mainClient, IServices& services);
    ~DynamicsWindow() override;
    DynamicsWindow(const DynamicsWindow&) = delete;
    DynamicsWindow& operator=(const DynamicsWindow&) = delete;

    // Loads the year up to the request's day, first looking the currency up when the row gave no
    // ID. False after the message.
    bool LoadFirst();
    // Loads the period; one asked while a load runs ends that load (its answer is never shown)
    // and is asked next, the latest one only. False after the message, when it is asked next,
    // or when the load was ended.
    bool LoadPeriod(TDateTime from, TDateTime to);
    // The period of the button ending on the "По" field's day.
    bool LoadPreset(SeriesPeriod period);

    // Whether the window shows the currency the request names.
    bool Matches(const DynamicsRequest& request) const;
    // The bank's ID of the currency, once known.
    const std::string& CurrencyId() const { return currency_.Id; }
    bool Loading() const { return loading_; }
    // Closed while it loaded: hidden, its load ended, and gone once that has returned.
    bool Closing() const { return closeRequested_; }
    const Series& Shown() const { return shown_; }
    const SeriesFigures& Figures() const { return figures_; }

    // The name the save dialog suggests: "kursy-USD-2025-12-13-2026-12-13.png".
    QString SuggestedFileName() const;
    // What the saved picture says above the chart: "Доллар США (USD), 13.12.2025 — 13.12.2026",
    // the unit, and the note on 1998 where the period spans it.
    QStringList PictureCaption() const;
    // Writes the chart and its caption as PNG; false when the file cannot be written.
    bool SaveChart(const QString& path) const;
    // Asks for a file through the dialog and saves there, with ".png" added to a name without a
    // suffix. The dialog starts in the folder last saved in, else in the user's pictures.
    void SaveChartAs();
    // The folder the program's windows last saved a chart in, kept by their owner; until given
    // one, the window keeps its own.
    void ShareChartFolder(QString& lastFolder) { chartFolder_ = &lastFolder; }
    // Where the save dialog starts.
    QString ChartFolder() const;

    // The components, in tab order.
    std::array<QPushButton*, 5> PeriodButtons;  // Месяц, Квартал, Год, 5 лет, Всё время
    DateField* FromEdit;
    DateField* ToEdit;
    QLabel* DateError;          // beside the fields: what they hold that is no day of the range
    QStackedWidget* ChartArea;  // the chart, or the text of an empty period
    SeriesChartView* Chart;
    QLabel* EmptyText;
    QLabel* Note;  // shown when a record is older than 1998
    QLabel* Summary;
    TStringGrid Table;
    StringGridView* TableView;
    QPushButton* SaveButton;

    TNMHTTP NMHTTP1;
    TXMLDocument XMLDocument1;

  signals:
    // Closed for good, at once: never shown again, though a load of it may still be returning.
    void Closed();
    // Closed, and no load of it is under way any more: it may be deleted.
    void Released();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Period {
        TDateTime from;
        TDateTime to;
        friend bool operator==(const Period&, const Period&) = default;
    };
    // The constructor's steps.
    void UseClientOf(const TNMHTTP& mainClient);
    QLayout* MakePeriodRow();
    void MakeChartArea();
    void MakeTable();
    void LayOut(QLayout* periodRow);
    void OrderTabs();
    void BindEscape();

    // The row's code to look up, until the bank's ID of it is known.
    SeriesCurrency CurrencyToAsk() const;
    void Show(Series series);
    void ShowPeriodFields(TDateTime from, TDateTime to);
    void TakePeriodFields(DateField* changed);
    // Shows beside the fields what either holds that is no day of the range; true when both
    // hold days.
    bool CheckPeriodFields();

    DynamicsRequest request_;
    // As the window writes it: the row's name and code cut where drawn; the ID once known.
    CurrencyItem currency_;
    RegionalSettings settings_;
    std::function<TDateTime()> now_;
    std::string ratesHost_;
    IServices& services_;
    Series shown_;
    SeriesFigures figures_;
    bool loaded_ = false;   // shown_ holds a loaded series
    bool loading_ = false;  // a request of it is in flight
    bool running_ = false;  // LoadPeriod is on the stack, a failure's message included
    Period asked_;          // the period of the load in flight, or of the last one
    std::optional<Period> waiting_;
    bool closeRequested_ = false;
    QString ownChartFolder_;
    QString* chartFolder_ = &ownChartFolder_;
};

}  // namespace kursy
