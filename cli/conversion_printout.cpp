/*
 * Reads the date, currency and amount of each payment row and rates every fully read row once, in
 * the ConversionPrintout constructor. The table then comes back with five cells added to each row.
 * ReadPaymentCells yields one PaymentRow per data row, plus the codes in first-seen order. The
 * constructor replaces each Converted status with the rate lookup's outcome and keeps the record
 * and ruble sum in outcomes_. Row, VisitRow and Json only read that state, building the added
 * cells through Added and Note. Their row numbers count the header as 0, while rows and outcomes_
 * start at the first data row.
 */
#include "cli/conversion_printout.h"

#include <map>
#include <utility>

#include "cli/catalogue.h"
#include "cli/json_stream.h"
#include "cli/payment_cells.h"
#include "platform/core/ansi_string.h"
#include "rates/amount_utf8.h"
#include "rates/day_text.h"
#include "rates/redenomination.h"

namespace kursy {
namespace {

// The titles of the added cells; the bank's texts, in every locale.
constexpr std::array<const char*, 5> kAddedTitles = {"Курс на", "Единиц", "Курс", "Сумма, руб.",
                                                     "Примечание"};

// The ruble converts at 1, written as the bank writes a rate.
constexpr const char* kRubleNominal = "1";
constexpr const char* kRubleValue = "1,0000";

// A row is blank when each of its cells is empty; a row with no cells counts as blank too.
bool IsBlankRow(const PaymentsTable& table, std::size_t row) {
    for (std::size_t col = 0; col < table.CellCount(row); ++col) {
        if (!table.Cell(row, col).empty()) return false;
    }
    return true;
}

}  // namespace

PaymentDays PaymentCells::Days() const {
    PaymentDays days;
    for (const PaymentRow& row : rows) {
        if (row.status == RowStatus::Converted) days[codes[row.code]].insert(row.day);
    }
    return days;
}

PaymentCells ReadPaymentCells(const PaymentsTable& table, const PaymentColumns& columns,
                              const RegionalSettings& settings) {
    PaymentCells cells;
    // There is one PaymentRow per data row and none for header row 0, so table row i maps to
    // rows[i - 1].
    cells.rows.resize(table.RowCount() - 1);
    std::map<std::string, std::uint32_t, std::less<>> codes;
    // Tables repeat their dates: the last one read is kept.
    std::string lastDateText;
    std::optional<TDateTime> lastDate;
    for (std::size_t i = 1; i < table.RowCount(); ++i) {
        PaymentRow& row = cells.rows[i - 1];
        if (IsBlankRow(table, i)) {
            row.status = RowStatus::Blank;
            continue;
        }
        const std::string_view dateText = table.Cell(i, columns.date);
        // A date text equal to the previous row's reuses that row's result. The first row always
        // reads its own, so an empty first cell is not matched against the empty starting text.
        if (dateText != lastDateText || i == 1) {
            lastDateText = dateText;
            lastDate = ReadPaymentDate(dateText, settings);
        }
        const std::string code = PaymentCode(table.Cell(i, columns.currency));
        try {
            // The three cells are read in this order and each fault overwrites status. When
            // several fail, the last wins: DateUnread over NoCode over AmountUnread.
            row.amount = ReadAmountUtf8(table.Cell(i, columns.amount));
        } catch (const EAmountInvalid& e) {
            row.status = RowStatus::AmountUnread;
            row.amountFault = e.Fault;
        }
        // Only the amount can have changed status so far, so this records whether the amount read.
        row.hasAmount = row.status == RowStatus::Converted;
        if (!code.empty()) {
            // A new code gets the next index and is appended to codes: USD, EUR, USD gives indices
            // 0, 1, 0 and codes {USD, EUR}.
            auto [known, added] = codes.try_emplace(code, static_cast<std::uint32_t>(codes.size()));
            if (added) cells.codes.push_back(code);
            row.code = known->second;
            row.hasCode = true;
        } else {
            row.status = RowStatus::NoCode;
        }
        if (lastDate) {
            row.day = DayNumberOf(*lastDate);
            row.hasDay = true;
        } else {
            row.status = RowStatus::DateUnread;
        }
    }
    return cells;
}

ConversionPrintout::ConversionPrintout(const PaymentsTable& table, PaymentCells cells,
                                       const PaymentRates& rates, const RegionalSettings& settings,
                                       ConversionNotes notes)
    : table_(table),
      cells_(std::move(cells)),
      rates_(rates),
      settings_(settings),
      notes_(std::move(notes)),
      outcomes_(cells_.rows.size()) {
    // A header wider than kMaxPaddedWidth leaves width_ at 0, so no row is padded.
    if (table_.CellCount(0) <= kMaxPaddedWidth) width_ = table_.CellCount(0);
    for (std::size_t i = 0; i < cells_.rows.size(); ++i) {
        PaymentRow& row = cells_.rows[i];
        if (row.status == RowStatus::Blank) continue;
        ++payments_;
        // Only rows whose three cells all read are rated. The others keep their fault status and
        // count as not converted.
        if (row.status == RowStatus::Converted) {
            const DayRate rate = rates_.RateOn(cells_.codes[row.code], row.day);
            static constexpr RowStatus kByReason[] = {
                RowStatus::Converted, RowStatus::UnknownCode, RowStatus::OutsideRange,
                RowStatus::NoRecord,  RowStatus::NotQuoted,
            };
            // The lookup's reason picks a status by position, so kByReason must follow the order
            // of the reason values.
            row.status = kByReason[static_cast<int>(rate.reason)];
            outcomes_[i].record = rate.record;
            try {
                if (rate.rubles) {
                    outcomes_[i].rub = ToRubles(row.amount, Decimal{1, 0}, 1);
                } else if (rate.record != nullptr) {
                    outcomes_[i].rub = ToRubles(row.amount, ReadBankDecimal(rate.record->ValueText),
                                                rate.record->Nominal);
                }
            } catch (const EAmountInvalid&) {
                // When ToRubles throws, only this row becomes TooLarge; the rest of the table is
                // still converted.
                row.status = RowStatus::TooLarge;
            }
        }
        if (row.status != RowStatus::Converted) ++notConverted_;
    }
}

char ConversionPrintout::CsvDelimiter() const {
    // A tab-delimited input is written as comma-separated csv; any other delimiter is kept.
    return table_.Delimiter() == '\t' ? ',' : table_.Delimiter();
}

std::string ConversionPrintout::Note(std::size_t row) const {
    // Statuses that need no code are answered first. The others come only from rating a row whose
    // code was read, so cells_.codes[payment.code] is valid below.
    const PaymentRow& payment = cells_.rows[row - 1];
    switch (payment.status) {
        case RowStatus::Converted: {
            const SeriesRecord* record = outcomes_[row - 1].record;
            // Old rubles are judged by the rate's own day, or by the payment day for a ruble
            // payment, which has no record.
            const bool old = InOldRubles(record != nullptr ? record->Day : DateOf(payment.day));
            return old ? notes_.oldRubles : std::string();
        }
        case RowStatus::Blank:
            return {};
        case RowStatus::DateUnread:
            return notes_.dateUnread;
        case RowStatus::NoCode:
            return notes_.noCode;
        case RowStatus::AmountUnread:
            return notes_.amount[static_cast<std::size_t>(payment.amountFault)];
        case RowStatus::TooLarge:
            return notes_.tooLarge;
        default:
            break;
    }
    const std::string& shown = cells_.codes[payment.code];
    switch (payment.status) {
        case RowStatus::UnknownCode:
            return Substitute(notes_.unknownCode, {shown});
        case RowStatus::OutsideRange:
            return notes_.outsideRange;
        case RowStatus::NoRecord:
            return Substitute(notes_.noRecord, {shown});
        default:
            return Substitute(notes_.notQuoted, {shown});
    }
}

std::array<std::string, 5> ConversionPrintout::Added(std::size_t row) const {
    std::array<std::string, 5> added;
    const PaymentRow& payment = cells_.rows[row - 1];
    added[4] = Note(row);
    // A row that was not converted gets only its note; the four rate cells stay empty.
    if (payment.status != RowStatus::Converted) return added;
    const Outcome& outcome = outcomes_[row - 1];
    if (outcome.record != nullptr) {
        added[0] = AnsiToUtf8(DateToStr(outcome.record->Day, settings_));
        added[1] = AnsiToUtf8(outcome.record->NominalText);
        added[2] = AnsiToUtf8(outcome.record->ValueText);
    } else {
        added[0] = AnsiToUtf8(DateToStr(DateOf(payment.day), settings_));
        added[1] = kRubleNominal;
        added[2] = kRubleValue;
    }
    added[3] = DecimalText(outcome.rub);
    return added;
}

void ConversionPrintout::Row(std::size_t i, std::vector<AnsiString>& cells) const {
    cells.clear();
    std::vector<AnsiString> scratch;
    // VisitRow ignores its scratch argument, so a local one is passed.
    VisitRow(i, scratch, [&cells](std::string_view cell) { cells.emplace_back(cell); });
}

void ConversionPrintout::VisitRow(std::size_t i, std::vector<AnsiString>& /*scratch*/,
                                  const std::function<void(std::string_view)>& take) const {
    const std::size_t own = table_.CellCount(i);
    // Takes max(own, width_) cells, asking the table for columns past the row's own count. A
    // 3-cell row under a 5-cell header yields 5 cells before the added ones.
    for (std::size_t col = 0; col < std::max(own, width_); ++col) take(table_.Cell(i, col));
    if (i == 0) {
        // The header row gets the five fixed titles instead of Added, which needs a data row.
        for (const char* title : kAddedTitles) take(title);
        return;
    }
    for (const std::string& cell : Added(i)) take(cell);
}

void ConversionPrintout::Json(TextSink& out) const {
    JsonStream json(out);
    // Writes the text when present and a JSON null otherwise; callers pass an empty text when
    // absent.
    auto textOrNull = [&json](bool present, std::string_view text) {
        if (present) {
            json.String(text);
        } else {
            json.Scalar(nullptr);
        }
    };
    json.BeginObject();
    json.Key("rows");
    json.BeginArray();
    for (std::size_t i = 1; i < table_.RowCount(); ++i) {
        const PaymentRow& payment = cells_.rows[i - 1];
        const Outcome& outcome = outcomes_[i - 1];
        const bool converted = payment.status == RowStatus::Converted;
        json.BeginObject();
        json.Key("line");
        json.Scalar(table_.Line(i));
        json.Key("cells");
        json.BeginArray();
        for (std::size_t col = 0; col < table_.CellCount(i); ++col)
            json.String(table_.Cell(i, col));
        json.EndArray();
        json.Key("date");
        textOrNull(payment.hasDay, payment.hasDay ? IsoDayText(DateOf(payment.day)) : "");
        json.Key("currency");
        textOrNull(payment.hasCode, payment.hasCode ? cells_.codes[payment.code] : "");
        json.Key("amount");
        textOrNull(payment.hasAmount, DecimalText(payment.amount));
        const std::array<std::string, 5> added = Added(i);
        json.Key("rate_date");
        // As in Added, the rate day falls back to the payment day when there is no record.
        const TDateTime rateDay =
            outcome.record != nullptr ? outcome.record->Day : DateOf(payment.day);
        textOrNull(converted, converted ? IsoDayText(rateDay) : std::string());
        json.Key("Nominal");
        textOrNull(converted, added[1]);
        json.Key("Value");
        textOrNull(converted, added[2]);
        json.Key("rub");
        textOrNull(converted, added[3]);
        json.Key("rub_exact");
        // rub_exact is computed with ExactRubles from the same value and nominal as rub, or from 1
        // and 1 for a ruble payment.
        if (converted && outcome.record != nullptr) {
            json.String(
                DecimalText(ExactRubles(payment.amount, ReadBankDecimal(outcome.record->ValueText),
                                        outcome.record->Nominal)));
        } else {
            textOrNull(converted, converted ? DecimalText(ExactRubles(payment.amount, {1, 0}, 1))
                                            : std::string());
        }
        json.Key("note");
        textOrNull(!added[4].empty(), added[4]);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out.Write("\n");
}

}  // namespace kursy
