// kursy-cli --convert over 100 000 payments in 5 currencies over 5 years: the documents served
// from the loopback scripted server, and the time after they arrive beside reading and writing
// the same table unchanged (the target: within 2x), with the number of requests made.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cli/conversion_printout.h"
#include "cli/payment_columns.h"
#include "cli/payments_table.h"
#include "cli/text_formats.h"
#include "platform/core/ansi_string.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using test::Reply;
using test::ScriptedServer;

// The number of payments in the generated table, also reported as the rows counter.
constexpr int kRows = 100'000;

// One currency's fixed figures. rate is the whole-ruble base that SeriesOf varies from day to day.
struct Currency {
    const char* id;
    const char* code;
    int nominal;
    int rate;  // rubles, whole
};

// In the order of their IDs, as the series are asked for.
constexpr Currency kCurrencies[] = {
    {"R01010", "AUD", 1, 55},   {"R01235", "USD", 1, 80},   {"R01239", "EUR", 1, 90},
    {"R01375", "CNY", 10, 110}, {"R01820", "JPY", 100, 60},
};

// Payment dates fall in kFirst..kLast. kToday, after them, is passed to PaymentRates as the day of
// the run.
const TDateTime kFirst = EncodeDate(2021, 1, 1);
const TDateTime kLast = EncodeDate(2025, 12, 31);
const TDateTime kToday = EncodeDate(2026, 12, 13);

// Writes a day as dd.mm.yyyy; for example, 5 March 2024 becomes "05.03.2024".
std::string Dotted(TDateTime day) {
    const DateParts d = DecodeDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.Day, d.Month, d.Year);
    return text;
}

// One Item per currency, in kCurrencies order, carrying its ID, nominal and code.
std::string List() {
    std::string body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Valuta name=\"x\">";
    for (const Currency& c : kCurrencies) {
        body += std::string("<Item ID=\"") + c.id + "\"><Name>n</Name><Nominal>" +
                std::to_string(c.nominal) + "</Nominal><ParentCode>" + c.id +
                "</ParentCode><ISO_Char_Code>" + c.code + "</ISO_Char_Code></Item>";
    }
    return body + "</Valuta>";
}

// A record each Tuesday to Saturday over the range the rule asks for.
std::string SeriesOf(const Currency& c) {
    // The range is widened by kSeriesLeadDays before the first payment day and kSeriesTrailDays
    // after the last.
    const double from = kFirst.Value - kSeriesLeadDays;
    const double to = kLast.Value + kSeriesTrailDays;
    std::string body =
        std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"") + c.id +
        "\" DateRange1=\"" + Dotted(TDateTime{from}) + "\" DateRange2=\"" + Dotted(TDateTime{to}) +
        "\" name=\"x\">";
    for (double day = from; day <= to; ++day) {
        const int weekday = static_cast<int>(day) % 7;  // 0 is Saturday
        // Two days of each seven get no record, leaving five per week.
        if (weekday == 1 || weekday == 2) continue;     // Sunday, Monday
        char record[200];
        std::snprintf(record, sizeof record,
                      "<Record Date=\"%s\" Id=\"%s\"><Nominal>%d</Nominal><Value>%d,%04d</Value>"
                      "</Record>",
                      Dotted(TDateTime{day}).c_str(), c.id, c.nominal,
                      c.rate + static_cast<int>(day) % 7, static_cast<int>(day * 37) % 10000);
        body += record;
    }
    return body + "</ValCurs>";
}

std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\n\r\n" + body;
}

// 100 000 payments as a spreadsheet saves them: ';', a date, a code, an amount, a memo.
std::string Table() {
    // A fixed seed makes every run read the same table.
    std::mt19937 random(28);
    std::uniform_int_distribution<int> day(0, static_cast<int>(kLast.Value - kFirst.Value));
    std::uniform_int_distribution<int> currency(0, 4);
    std::uniform_int_distribution<int> amount(1, 99'999'999);
    std::string table = "Дата;Валюта;Сумма;Назначение\r\n";
    for (int i = 0; i < kRows; ++i) {
        // Amounts are drawn in kopecks and written with a comma and exactly two digits; for
        // example, 1234505 becomes "12345,05".
        const int cents = amount(random);
        table += Dotted(TDateTime{kFirst.Value + day(random)}) + ";" +
                 kCurrencies[currency(random)].code + ";" + std::to_string(cents / 100) + "," +
                 std::to_string(cents % 100 / 10) + std::to_string(cents % 10) +
                 ";Оплата по договору " + std::to_string(i) + "\r\n";
    }
    return table;
}

// Counts what a writer gives, as standard output would take it.
class CountingSink final : public TextSink {
  public:
    // Only the length is counted, so the measure is of producing the text, not of storing it.
    void Write(std::string_view text) override { bytes_ += text.size(); }
    std::size_t Bytes() const { return bytes_; }

  private:
    std::size_t bytes_ = 0;
};

// The table as it was read, written back unchanged: the floor the conversion is set against.
class Unchanged final : public Printout {
  public:
    explicit Unchanged(const PaymentsTable& table) : table_(table) {}
    AnsiString Headline() const override { return {}; }
    bool HasHeadline() const override { return false; }
    // The input's own delimiter, so the output keeps the table's form.
    char CsvDelimiter() const override { return table_.Delimiter(); }
    std::size_t RowCount() const override { return table_.RowCount(); }
    // Each row is copied with as many cells as it has, so ragged rows stay ragged.
    void Row(std::size_t i, std::vector<AnsiString>& cells) const override {
        cells.resize(table_.CellCount(i));
        for (std::size_t col = 0; col < cells.size(); ++col) cells[col] = table_.Cell(i, col);
    }
    // JSON is not measured here.
    void Json(TextSink& /*out*/) const override {}

  private:
    const PaymentsTable& table_;
};

const std::string& TableBytes() {
    // Built and passed through Ansi once, on first use; no timed loop pays for making the table.
    static const std::string bytes = Ansi(Table());
    return bytes;
}

std::vector<Reply> Documents() {
    // The list is served first, then one series per currency in kCurrencies order, the order in
    // which they are asked for.
    std::vector<Reply> replies = {Reply().Send(Ok(List()))};
    for (const Currency& c : kCurrencies) replies.push_back(Reply().Send(Ok(SeriesOf(c))));
    return replies;
}

// Only the old-rubles note is set; the other notes keep their defaults.
ConversionNotes Notes() {
    ConversionNotes notes;
    notes.oldRubles = "old";
    return notes;
}

// The floor: the table read and written back, with no rates involved.
void BM_ReadAndWriteUnchanged(benchmark::State& state) {
    std::size_t written = 0;
    for (auto _ : state) {
        const PaymentsTable table = ReadPaymentsTable(TableBytes());
        CountingSink out;
        WriteCsv(Unchanged(table), out);
        written = out.Bytes();
    }
    state.counters["rows"] = kRows;
    // Output of the last iteration, in mebibytes.
    state.counters["MB_out"] = static_cast<double>(written) / (1 << 20);
}

// From the bytes of the table to the last byte written, the documents already arrived.
void BM_ConvertAfterDocuments(benchmark::State& state) {
    ScriptedServer server(Documents());
    TNMHTTP http;
    // Every request goes through the loopback server, used as the proxy on its port.
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    const TerminalText terminal;
    const RegionalSettings settings = RegionalSettings::Russian();
    // Optional because PaymentRates is built inside the scope below, from a table that does not
    // outlive it, yet it is used after that scope.
    std::optional<PaymentRates> rates;
    {
        const PaymentsTable table = ReadPaymentsTable(TableBytes());
        const PaymentColumns columns = ResolvePaymentColumns(table, {}, terminal);
        // The rates are built once, before timing, from the days the payments need, so the loop
        // times reading, converting and writing only.
        rates.emplace(http, doc, ReadPaymentCells(table, columns, settings).Days(), kToday);
    }
    std::size_t written = 0;
    std::size_t notConverted = 0;
    for (auto _ : state) {
        const PaymentsTable table = ReadPaymentsTable(TableBytes());
        const PaymentColumns columns = ResolvePaymentColumns(table, {}, terminal);
        const ConversionPrintout printout(table, ReadPaymentCells(table, columns, settings), *rates,
                                          settings, Notes());
        CountingSink out;
        WriteCsv(printout, out);
        written = out.Bytes();
        notConverted = printout.NotConverted();
    }
    state.counters["rows"] = kRows;
    // The requests made while the rates were built; the loop adds none.
    state.counters["requests"] = static_cast<double>(rates->Requests());
    state.counters["not_converted"] = static_cast<double>(notConverted);
    state.counters["MB_out"] = static_cast<double>(written) / (1 << 20);
}

// The whole run as kursy-cli makes it: the documents asked for and read, then the table.
void BM_ConvertWithDocumentsFromLoopback(benchmark::State& state) {
    const TerminalText terminal;
    const RegionalSettings settings = RegionalSettings::Russian();
    std::size_t requests = 0;
    for (auto _ : state) {
        // A new server each run, so every iteration serves the same replies from the start.
        ScriptedServer server(Documents());
        TNMHTTP http;
        http.Proxy = "127.0.0.1";
        http.ProxyPort = server.Port();
        TXMLDocument doc;
        const PaymentsTable table = ReadPaymentsTable(TableBytes());
        const PaymentColumns columns = ResolvePaymentColumns(table, {}, terminal);
        PaymentCells cells = ReadPaymentCells(table, columns, settings);
        const PaymentRates rates(http, doc, cells.Days(), kToday);
        const ConversionPrintout printout(table, std::move(cells), rates, settings, Notes());
        CountingSink out;
        WriteCsv(printout, out);
        requests = rates.Requests();
    }
    state.counters["requests"] = static_cast<double>(requests);
}

BENCHMARK(BM_ReadAndWriteUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAfterDocuments)->Unit(benchmark::kMillisecond);
// Each iteration serves and reads all six documents, so the count is fixed at three.
BENCHMARK(BM_ConvertWithDocumentsFromLoopback)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kursy

// Supplies main, which runs the registered benchmarks with the usual command-line filters.
BENCHMARK_MAIN();
