#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <malloc.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>

#include "bench/rates_document_generator.h"
#include "bench/resident_memory.h"
#include "platform/xml/xml_errors.h"
#include "rates/daily_rates_document.h"

namespace kursy {
namespace {

constexpr std::array<const char*, 5> kFields = {"NumCode", "CharCode", "Nominal", "Name", "Value"};

TMemoryStream StreamOf(const std::string& bytes) {
    TStringStream text;
    text.WriteString(bytes);
    TMemoryStream memory;
    memory.CopyFrom(text);
    return memory;
}

// Time per MB comes from the bytes counter; peak_per_MB is the most resident memory the loads
// added, per MB of the body.
template <typename Body>
void MeasureLoads(benchmark::State& state, const std::string& bytes, Body&& body) {
    // Heap that earlier benchmarks freed would otherwise be reused unseen.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = ResidentMiB("VmRSS:");
    for (auto _ : state) body();
    const double megabytes = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_per_MB"] = (ResidentMiB("VmHWM:") - before) / megabytes;
    state.counters["MB"] = megabytes;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// What one load of the rates command does with the document: load, count, every field. A body
// that fails to load counts as loads = 0.
void LoadAndReadAll(benchmark::State& state, const std::string& bytes) {
    const TMemoryStream stream = StreamOf(bytes);
    bool loaded = false;
    MeasureLoads(state, bytes, [&] {
        TXMLDocument doc;
        try {
            LoadRatesDocument(doc, stream);
        } catch (const EDOMParseError&) {
            loaded = false;
            return;
        }
        loaded = true;
        const int n = RateCount(doc);
        try {
            for (int i = 0; i < n; ++i) {
                for (const char* field : kFields) {
                    benchmark::DoNotOptimize(RateField(doc, i, field));
                }
            }
        } catch (const EXMLDocError&) {
            // a row that cannot hold elements ends the reading, and fails a load
            loaded = false;
        }
    });
    state.counters["loads"] = loaded ? 1 : 0;
}

void BM_ReadRatesDocument(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LoadAndReadAll(state, GenerateRatesDocument(rows));
    state.SetItemsProcessed(state.iterations() * rows);
}

// A root element that carries n attributes before ten real rows.
void BM_ReadAttributeHeavyDocument(benchmark::State& state) {
    std::string root = "<ValCurs";
    for (int64_t i = 0; i < state.range(0); ++i) root += " a" + std::to_string(i) + "=\"1234\"";
    std::string bytes = GenerateRatesDocument(10);
    const auto at = bytes.find("<ValCurs");
    bytes.replace(at, std::string("<ValCurs").size(), root);
    LoadAndReadAll(state, bytes);
}

// n rows that hold none of the fields.
void BM_ReadEmptyRowsDocument(benchmark::State& state) {
    std::string bytes = "<R>";
    for (int64_t i = 0; i < state.range(0); ++i) bytes += "<a/>";
    bytes += "</R>";
    LoadAndReadAll(state, bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// n rows, each with a name of the shape; all distinct, or repeating after the second argument.
void BM_ReadNamesDocument(benchmark::State& state, NameShape shape) {
    const int rows = static_cast<int>(state.range(0));
    const int distinct = state.range(1) > 0 ? static_cast<int>(state.range(1)) : rows;
    LoadAndReadAll(state, GenerateNamesDocument(shape, rows, distinct));
    state.SetItemsProcessed(state.iterations() * rows);
}

// The baseline: libxml2 parsing the same bytes into its own tree, and nothing else.
void BareParse(benchmark::State& state, int options) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = GenerateRatesDocument(rows);
    MeasureLoads(state, bytes, [&] {
        xmlDocPtr doc =
            xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    });
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_BareLibxml2Parse(benchmark::State& state) {
    BareParse(state, XML_PARSE_NONET);
}

// The same with options that build no blank text nodes at all.
void BM_BareLibxml2ParseNoBlanks(benchmark::State& state) {
    BareParse(state, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT);
}

BENCHMARK(BM_BareLibxml2Parse)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLibxml2ParseNoBlanks)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRatesDocument)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// Arguments past 20 000 take minutes each where attributes cost quadratic time.
BENCHMARK(BM_ReadAttributeHeavyDocument)
    ->Arg(500)
    ->Arg(20000)
    ->Arg(160000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEmptyRowsDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// A fifth of the 1.6 M distinct names that whole documents were once timed with, all 1.6 M,
// and 1.6 M rows naming 9 000, which stay within the bound, beside the same rows with one name.
void NamesArgs(benchmark::internal::Benchmark* b) {
    b->Args({320000, 0})->Args({1600000, 0})->Args({1600000, 9000})->Args({1600000, 1});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_ReadNamesDocument, elements, NameShape::kElements)->Apply(NamesArgs);
BENCHMARK_CAPTURE(BM_ReadNamesDocument, attributes, NameShape::kAttributes)->Apply(NamesArgs);
BENCHMARK_CAPTURE(BM_ReadNamesDocument, prefixes, NameShape::kPrefixes)->Apply(NamesArgs);
BENCHMARK_CAPTURE(BM_ReadNamesDocument, pi_targets, NameShape::kPiTargets)->Apply(NamesArgs);

}  // namespace
}  // namespace kursy

BENCHMARK_MAIN();
