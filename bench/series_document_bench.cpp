// A currency's whole series since 1992 (about 9 000 records, 900 KB), read and checked into the
// series model, beside libxml2's bare parse of the same bytes; and the day's rates document of
// 35 rows, the daily rows' size, for the same figure per MB.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>

#include "bench/rates_document_generator.h"
#include "bench/series_document_generator.h"
#include "rates/calendar_range.h"
#include "rates/daily_rates_document.h"
#include "rates/series_document.h"

namespace kursy {
namespace {

// MB beside the time: ms per MB is the time of one iteration over MB.
void PerMegabyte(benchmark::State& state, const std::string& bytes) {
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_ReadSeriesSince1992(benchmark::State& state) {
    const std::string bytes = GenerateSeriesSince1992();
    std::size_t records = 0;
    for (auto _ : state) {
        TXMLDocument doc;
        LoadRatesDocument(doc, bytes);
        const Series series = ReadSeries(doc, "R01235", FirstRatesDay(), EncodeDate(2026, 12, 31));
        records = series.Records.size();
        benchmark::DoNotOptimize(series.Records.back().UnitRate);
    }
    state.counters["records"] = static_cast<double>(records);
    PerMegabyte(state, bytes);
}

void BareParse(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    PerMegabyte(state, bytes);
}

void BM_BareLibxml2ParseSeriesSince1992(benchmark::State& state) {
    BareParse(state, GenerateSeriesSince1992());
}

// The daily rows beside it: a day's document as the bank serves it, every field read.
void BM_ReadDailyDocument35Rows(benchmark::State& state) {
    const std::string bytes = GenerateRatesDocument(35);
    for (auto _ : state) {
        TXMLDocument doc;
        LoadRatesDocument(doc, bytes);
        for (int i = 0; i < RateCount(doc); ++i) {
            benchmark::DoNotOptimize(RateField(doc, i, "Value"));
            benchmark::DoNotOptimize(RateField(doc, i, "Name"));
        }
    }
    PerMegabyte(state, bytes);
}

void BM_BareLibxml2ParseDaily35Rows(benchmark::State& state) {
    BareParse(state, GenerateRatesDocument(35));
}

BENCHMARK(BM_BareLibxml2ParseSeriesSince1992)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSeriesSince1992)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibxml2ParseDaily35Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDailyDocument35Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kursy

BENCHMARK_MAIN();
