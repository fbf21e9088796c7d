/*
 * Measures three gestures on the dynamics window against a loopback scripted server: opening it by
 * double-clicking USD's row, switching to the whole series, and moving the pointer over that
 * chart. MainWindow builds the application and main form with a fixed clock and a rates host at
 * the server, which answers the daily rates first and then the replies each benchmark scripts.
 * WaitUntil pumps Qt events while waiting for a window. main picks the offscreen platform when
 * none is set.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include "app/application.h"
#include "bench/series_document_generator.h"
#include "platform/core/ansi_string.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_folder.h"

namespace kursy {
namespace {

using test::Reply;

// Each gesture benchmark scripts kRuns + 1 series replies, one more than its fixed iteration
// count.
constexpr int kRuns = 10;  // of each measured gesture, the first one besides

// Noon of 13.12.2026: the year asked first is 13.12.2025 to 13.12.2026, and all the time ends
// after the generated series.
TDateTime BenchNow() {
    // TDateTime keeps the time as the fractional part, so + 0.5 is noon.
    return TDateTime{EncodeDate(2026, 12, 13).Value + 0.5};
}

// Written as a UTF-8 literal and passed through Utf8ToAnsi before it is served.
std::string Daily() {
    return Utf8ToAnsi(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs Date=\"13.12.2026\" "
        "name=\"Foreign Currency Market\"><Valute ID=\"R01235\"><NumCode>840</NumCode>"
        "<CharCode>USD</CharCode><Nominal>1</Nominal><Name>Доллар США</Name>"
        "<Value>104,2000</Value></Valute></ValCurs>");
}

// The year up to 13.12.2026, a record each weekday.
std::string Year() {
    std::string body =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\" "
        "DateRange1=\"13.12.2025\" DateRange2=\"13.12.2026\" name=\"Foreign Currency Market "
        "Dynamic\">";
    // The loop runs up to BenchNow's noon, so 13.12.2026 itself is included.
    for (double day = EncodeDate(2025, 12, 13).Value; day <= BenchNow().Value; ++day) {
        const int weekday = static_cast<int>(day) % 7;
        // Day counts with % 7 equal to 0 or 1 get no record, leaving five per week.
        if (weekday == 0 || weekday == 1) continue;
        const DateParts d = DecodeDate(TDateTime{day});
        char record[160];
        std::snprintf(record, sizeof record,
                      "<Record Date=\"%02d.%02d.%04d\" Id=\"R01235\"><Nominal>1</Nominal>"
                      "<Value>%d,%04d</Value></Record>",
                      d.Day, d.Month, d.Year, 70 + static_cast<int>(day) % 30,
                      static_cast<int>(day) % 10000);
        body += record;
    }
    return body + "</ValCurs>";
}

bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Gives up after 30 seconds, so a stuck load ends the wait instead of hanging the run.
        if (clock.elapsed() > 30000) return false;
        // Events run between checks, because windows open and load inside the event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The main window on 13.12.2026 with USD's row, against a server that answers the day's rates
// and then the given replies in turn.
struct MainWindow {
    // Members are built in declaration order, so server, folder and services exist before
    // application and the form use them.
    explicit MainWindow(std::vector<Reply> replies)
        : server(WithDaily(std::move(replies))), application(services) {
        FormEnvironment environment;
        environment.Now = [] { return BenchNow(); };
        environment.ExeDir = folder.Dir();
        // Every rate request goes to the loopback server's port.
        environment.RatesHost = "127.0.0.1:" + std::to_string(server.Port());
        form = application.CreateForm(std::move(environment));
        form->show();
        // Ready only if the window is exposed and the grid has two rows, which the daily reply's
        // single currency gives.
        ready = QTest::qWaitForWindowExposed(form.get()) && form->StringGrid1.RowCount() == 2;
    }

    static std::vector<Reply> WithDaily(std::vector<Reply> replies) {
        // The daily rates are served first, ahead of the benchmark's own replies.
        replies.insert(replies.begin(), Reply::Ok(Daily()));
        return replies;
    }

    // A left double-click on USD's row, as the window system delivers it.
    void DoubleClickRow() {
        StringGridView& view = *form->StringGrid1View;
        // The centre of column 3 of the first row, mapped from the grid's viewport into form
        // coordinates, because the click goes to the form's window.
        const QPoint cell =
            view.viewport()->mapTo(form.get(), view.visualRect(view.model()->index(0, 3)).center());
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, cell);
    }

    DynamicsWindow* Shown() const {
        const auto windows = form->Dynamics.Windows();
        // Null unless exactly one dynamics window exists and it is visible.
        return windows.size() == 1 && windows[0]->isVisible() ? windows[0] : nullptr;
    }

    test::ScriptedServer server;
    test::TempFolder folder;
    RecordingServices services;
    TApplication application;
    std::unique_ptr<TForm1> form;
    bool ready = false;
};

// From the double-click on a row to its window drawn with the year.
void BM_OpenFromRow(benchmark::State& state) {
    MainWindow main(std::vector<Reply>(kRuns + 1, Reply::Ok(Year())));
    if (!main.ready) state.SkipWithError("no main window");
    for (auto _ : state) {
        main.DoubleClickRow();
        if (!WaitUntil([&] { return main.Shown() != nullptr; })) state.SkipWithError("no window");
        // repaint draws at once, so the timing includes the drawn chart.
        main.Shown()->repaint();
        // Closing the window and waiting for it to go are left out of the time.
        state.PauseTiming();
        state.counters["records"] = static_cast<double>(main.Shown()->Shown().Records.size());
        main.Shown()->close();
        WaitUntil([&] { return main.form->Dynamics.Windows().empty(); });
        state.ResumeTiming();
    }
}

// From the click on "Всё время" to the chart of the whole series since 1992 drawn.
void BM_AllTime(benchmark::State& state) {
    const std::string whole = GenerateSeriesSince1992(2026);
    std::vector<Reply> replies{Reply::Ok(Year())};
    // After the year reply, one whole-series reply per click plus one.
    for (int i = 0; i <= kRuns; ++i) replies.push_back(Reply::Ok(whole));
    MainWindow main(std::move(replies));
    main.DoubleClickRow();
    if (!main.ready || !WaitUntil([&] { return main.Shown() != nullptr; }))
        state.SkipWithError("no window");
    DynamicsWindow& window = *main.Shown();
    for (auto _ : state) {
        QTest::mouseClick(window.PeriodButtons[4], Qt::LeftButton);
        window.repaint();
    }
    state.counters["records"] = static_cast<double>(window.Shown().Records.size());
    state.counters["KB"] = static_cast<double>(whole.size()) / 1024;
    // Any message box recorded means a load failed.
    if (!main.services.Boxes().empty()) state.SkipWithError("a load failed");
}

// One move of the pointer over the chart of the whole series: the day and rate found and shown.
void BM_PointingAtAllTime(benchmark::State& state) {
    const std::string whole = GenerateSeriesSince1992(2026);
    MainWindow main({Reply::Ok(Year()), Reply::Ok(whole)});
    main.DoubleClickRow();
    if (!main.ready || !WaitUntil([&] { return main.Shown() != nullptr; }))
        state.SkipWithError("no window");
    DynamicsWindow& window = *main.Shown();
    // Clicked once before timing, so the loop points at the whole series.
    QTest::mouseClick(window.PeriodButtons[4], Qt::LeftButton);
    SeriesChartView& chart = *window.Chart;
    const QRectF plot = chart.chart()->plotArea();
    int step = 0;
    for (auto _ : state) {
        // Steps 7 pixels each time and wraps inside the plot, so most moves point at a new place
        // and the text must be found again.
        const QPointF at(plot.left() + 1 + (step++ * 7) % static_cast<int>(plot.width() - 2),
                         plot.center().y());
        const QPoint pos = chart.mapFromScene(chart.chart()->mapToScene(at));
        // Sent straight to the viewport, as the window system would deliver a move with no button
        // held.
        QMouseEvent move(QEvent::MouseMove, pos, chart.viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart.viewport(), &move);
        QCoreApplication::processEvents();
    }
    // An empty text at the end means pointing found no rate.
    if (chart.PointerText().isEmpty()) state.SkipWithError("nothing shown where it points");
}

BENCHMARK(BM_OpenFromRow)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllTime)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PointingAtAllTime)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kursy

// The widgets need a QApplication; without a display the offscreen platform stands in.
int main(int argc, char* argv[]) {
    // Set before QApplication is made, since it picks the platform then; a platform the caller set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Called after QApplication, which may remove its own options from argv first.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
