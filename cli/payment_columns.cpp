/*
 * Finds which header cells hold a payment's date, currency and amount. A choice is either a number
 * from 1 or a name. Names are compared after Folded, which trims and lower-cases windows-1251
 * text, so header cells are converted from UTF-8 and option values from the terminal's codeset
 * first. With no choice, fixed lower-case names are tried across the header from the left. A
 * column not found throws EUsage in the terminal's character set.
 */
#include "cli/payment_columns.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

#include "cli/catalogue.h"
#include "platform/core/locale_text.h"

namespace kursy {
namespace {

// Lower case in windows-1251: Latin and Cyrillic letters, Ё among them.
AnsiString Folded(std::string_view text) {
    // Spaces, tabs and 0xA0, the no-break space of windows-1251, are dropped from both ends before
    // folding.
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\xA0')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\xA0')) {
        text.remove_suffix(1);
    }
    AnsiString folded(text);
    for (char& c : folded) {
        const auto b = static_cast<unsigned char>(c);
        // Capitals move up by 0x20 to their small letters: 'D' becomes 'd', and 0xC0 to 0xDF
        // become 0xE0 to 0xFF.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) c = static_cast<char>(b + 0x20);
        if (b == 0xA8) c = '\xB8';
    }
    return folded;
}

std::optional<std::size_t> ColumnNamed(const PaymentsTable& table, const AnsiString& name) {
    const AnsiString wanted = Folded(name);
    for (std::size_t col = 0; col < table.CellCount(0); ++col) {
        if (Folded(Utf8ToAnsi(table.Cell(0, col))) == wanted) return col;
    }
    return std::nullopt;
}

std::size_t ColumnOf(const PaymentsTable& table, const std::optional<std::string>& choice,
                     std::initializer_list<const char*> names, const char* option,
                     const TerminalText& terminal) {
    if (choice) {
        std::size_t number = 0;
        const char* end = choice->data() + choice->size();
        const auto [last, error] = std::from_chars(choice->data(), end, number);
        // Only a choice made wholly of digits counts as a number. "3" with five header cells gives
        // column 2, while "0" or "6" is an error and is not tried as a name.
        if (!choice->empty() && error == std::errc() && last == end) {
            if (number >= 1 && number <= table.CellCount(0)) return number - 1;
        } else if (std::optional<std::size_t> col =
                       ColumnNamed(table, LocaleTextToAnsi(*choice, terminal.Codeset()))) {
            return *col;
        }
        // The name is in the terminal's character set already: shown as given.
        throw EUsage(Tr("the header row has no column '%1' (%2)", {*choice, option}));
    }
    // The first column, from the left, that bears any of the names.
    for (std::size_t col = 0; col < table.CellCount(0); ++col) {
        const AnsiString header = Folded(Utf8ToAnsi(table.Cell(0, col)));
        // The names are compared unfolded, so each must be written in lower case.
        for (const char* name : names) {
            if (header == Ansi(name)) return col;
        }
    }
    std::string listed;
    for (const char* name : names) listed += (listed.empty() ? "" : ", ") + terminal(Ansi(name));
    throw EUsage(Tr("the header row has no column %1: name it with %2", {listed, option}));
}

}  // namespace

PaymentColumns ResolvePaymentColumns(const PaymentsTable& table, const ColumnChoice& choice,
                                     const TerminalText& terminal) {
    // The three are resolved in this order, so a missing date column is reported before the
    // others.
    return {ColumnOf(table, choice.date, {"date", "дата"}, "--date-column", terminal),
            ColumnOf(table, choice.currency, {"currency", "валюта", "код"}, "--currency-column",
                     terminal),
            ColumnOf(table, choice.amount, {"amount", "сумма"}, "--amount-column", terminal)};
}

}  // namespace kursy
