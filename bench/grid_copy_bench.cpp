#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>

#include <QApplication>
#include <QClipboard>

#include "bench/resident_memory.h"
#include "platform/ui/cell_block.h"
#include "platform/ui/string_grid_view.h"

namespace kursy {
namespace {

// Counts the boxes a refused copy would have shown, so no modal box holds up the run.
class CountingServices : public IServices {
  public:
    void SetTitle(const AnsiString&) override {}
    void SetCursor(TCursor) override {}
    TCursor Cursor() const override { return crDefault; }
    void ShowMessage(const AnsiString&) override { ++messages; }
    void ShowErrorDialog(const AnsiString&) override {}
    void ShowException(const AnsiString&) override {}
    int messages = 0;
};

// peak_MiB is the most resident memory the copies added; refused counts copies past the limit.
template <typename Body>
void MeasureCopies(benchmark::State& state, std::size_t bytes, Body&& body) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = ResidentMiB("VmRSS:");
    for (auto _ : state) body();
    state.counters["peak_MiB"] = ResidentMiB("VmHWM:") - before;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// Ctrl+A, Ctrl+C on a grid of a header row and two rates whose first name is range(0) MiB of
// one character: as the user does it, limit included.
void BM_SelectAllCopy(benchmark::State& state, char shape) {
    const auto size = static_cast<std::size_t>(state.range(0)) << 20;
    TStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(3);
    grid.SetCell(3, 1, AnsiString(size, shape));
    CountingServices services;
    StringGridView view(grid);
    view.SetServices(services);
    view.selectAll();
    MeasureCopies(state, size, [&] {
        view.CopySelection();
        QGuiApplication::clipboard()->clear();
    });
    state.counters["refused"] = services.messages;
}

// Both forms of the same cell with the limit lifted: how building grows with the text.
void BM_BuildForms(benchmark::State& state, char shape) {
    const auto size = static_cast<std::size_t>(state.range(0)) << 20;
    CellBlock block;
    block.rows = {{QStringLiteral("036"), QString(static_cast<qsizetype>(size), QChar(shape))}};
    MeasureCopies(state, size,
                  [&] { benchmark::DoNotOptimize(MimeData(block, qsizetype{1} << 40)); });
}

// 60 MiB is the shape that froze the window; 7 MiB of quotes is just within the limit.
void CopySizes(benchmark::internal::Benchmark* b) {
    for (const int mib : {1, 2, 4, 7, 60}) b->Arg(mib);
    b->Unit(benchmark::kMillisecond);
}

void FormSizes(benchmark::internal::Benchmark* b) {
    for (const int mib : {1, 4, 15, 60}) b->Arg(mib);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_SelectAllCopy, quotes, '"')->Apply(CopySizes);
BENCHMARK_CAPTURE(BM_SelectAllCopy, letters, 'W')->Apply(CopySizes);
BENCHMARK_CAPTURE(BM_BuildForms, quotes, '"')->Apply(FormSizes);
BENCHMARK_CAPTURE(BM_BuildForms, letters, 'W')->Apply(FormSizes);

}  // namespace
}  // namespace kursy

// The view needs a QApplication; the offscreen platform stands in for a display.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
