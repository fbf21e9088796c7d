#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <array>

#include "daily_rates_document.h"
#include "rates_document_generator.h"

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

// What one load of the rates command does with the document: load, count, every field.
void BM_ReadRatesDocument(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const TMemoryStream stream = StreamOf(GenerateRatesDocument(rows));
    for (auto _ : state) {
        TXMLDocument doc;
        LoadRatesDocument(doc, stream);
        const int n = RateCount(doc);
        for (int i = 0; i < n; ++i) {
            for (const char* field : kFields) benchmark::DoNotOptimize(RateField(doc, i, field));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.Bytes().size()));
}

// The baseline: libxml2 parsing the same bytes into its own tree, and nothing else.
void BareParse(benchmark::State& state, int options) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = GenerateRatesDocument(rows);
    for (auto _ : state) {
        xmlDocPtr doc =
            xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_BareLibxml2Parse(benchmark::State& state) {
    BareParse(state, XML_PARSE_NONET);
}

// The same with the options the document loads with, which build no blank text nodes at all.
void BM_BareLibxml2ParseLoadOptions(benchmark::State& state) {
    BareParse(state, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT);
}

BENCHMARK(BM_BareLibxml2Parse)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLibxml2ParseLoadOptions)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRatesDocument)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kursy

BENCHMARK_MAIN();
