#include "rates/rates_load_command.h"

#include <utility>

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "rates/daily_rates_document.h"
#include "rates/rate_columns.h"

namespace kursy {
namespace {

constexpr const char* kFailureMessage = "Курсы валют не загружены!";

// A page that is no rates table (a captive portal's, a maintenance notice) may still be a
// well-formed document; that none of its rows holds a field tells it from a day's rates.
bool HoldsAnyRate(TXMLDocument& doc, int rows) {
    for (int i = 0; i < rows; ++i) {
        for (const RateColumn& column : kRateColumns) {
            if (HoldsRateField(doc, i, column.field)) return true;
        }
    }
    return false;
}

AnsiString Headline(TDateTime day, const RegionalSettings& settings) {
    return Ansi("Курсы конвертируемых валют, установленные ЦБ на ") + DateToStr(day, settings) +
           Ansi(" г.");
}

// The protected part of a run: every failure here propagates to the one handler in LoadRates.
void ShowRatesOf(RatesLoadTargets& t, TDateTime day) {
    TMemoryStream memory;
    TStringStream text;
    // The body moves from the client to the stream the document reads, and is freed once read:
    // a body of many rows must not be held beside the document and the grid.
    text.WriteString(FetchDailyRates(t.NMHTTP1, day, t.RatesHost));
    memory.CopyFrom(std::move(text));
    LoadRatesDocument(t.XMLDocument1, memory);
    memory.Clear();

    const int n = RateCount(t.XMLDocument1);
    if (n > 0 && !HoldsAnyRate(t.XMLDocument1, n)) throw Exception("The document holds no rates");
    TStringGrid& grid = t.StringGrid1;
    grid.SetRowCount(n + 1);
    // With no rows the header cannot be fixed; SetRowCount has already brought FixedRows to 0.
    if (grid.RowCount() > 1) grid.SetFixedRows(1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < static_cast<int>(kRateColumns.size()); ++j) {
            grid.SetCell(j, i + 1, RateField(t.XMLDocument1, i, kRateColumns[j].field));
        }
    }
    t.StaticText1.SetCaption(Headline(day, t.Settings));
}

}  // namespace

bool LoadRates(RatesLoadTargets& t) {
    t.Services.SetCursor(crHourGlass);

    TStringGrid& grid = t.StringGrid1;
    const int columns = grid.ColCount();
    for (int j = 0; j < columns; ++j) grid.EmptyColumn(j);
    for (int j = 0; j < static_cast<int>(kRateColumns.size()); ++j) {
        grid.SetCell(j, 0, Ansi(kRateColumns[j].title));
    }

    // Read once, so that the request and the headline always name the same day even when the
    // selection changes while the request waits.
    const TDateTime day = t.MonthCalendar1.Date();

    bool failed = false;
    bool ended = false;
    try {
        ShowRatesOf(t, day);
    } catch (const EAborted&) {
        // Ended by the program itself (its window closing): nobody is left to tell.
        ended = true;
    } catch (...) {
        // The user sees one fixed message, never the cause.
        failed = true;
    }
    if (failed) t.Services.ShowMessage(Ansi(kFailureMessage));

    t.Services.SetCursor(crDefault);
    return !failed && !ended;
}

}  // namespace kursy
