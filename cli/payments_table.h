#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/usage_error.h"

namespace kursy {

// What a table of payments may hold: more is a usage error, and nothing is asked of the bank.
inline constexpr std::size_t kMaxTableBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxTableRows = 1'000'000;  // after the header row
inline constexpr std::size_t kMaxCellBytes = std::size_t{64} << 10;

// A table as spreadsheets and brokers save it: a header row, then the rows; its cells in UTF-8
// end to end in one string, so that a million rows cost no string each.
class PaymentsTable {
  public:
    // Tab, ';' or ',': what the header row is separated by.
    char Delimiter() const { return delimiter_; }
    // Whether the bytes were windows-1251 rather than UTF-8.
    bool WasWindows1251() const { return windows1251_; }
    // Rows, the header row 0 first.
    std::size_t RowCount() const { return lines_.size(); }
    std::size_t CellCount(std::size_t row) const { return rowStarts_[row + 1] - rowStarts_[row]; }
    // Cell col of row, UTF-8; empty past the row's last cell.
    std::string_view Cell(std::size_t row, std::size_t col) const;
    // The line of the input on which the row begins, from 1.
    std::size_t Line(std::size_t row) const { return lines_[row]; }

  private:
    friend PaymentsTable ReadPaymentsTable(std::string bytes);
    char delimiter_ = ',';
    bool windows1251_ = false;
    std::string text_;
    std::vector<std::uint32_t> cellEnds_;      // where each cell's text ends in text_
    std::vector<std::uint32_t> rowStarts_{0};  // each row's first cell, then one past the last
    std::vector<std::uint32_t> lines_;
};

// Reads a table: UTF-8 with or without a BOM, else windows-1251; the delimiter from the header
// row (a tab, else ';', else ','); RFC 4180 quotes; CRLF or LF. Each cell is kept as written.
// EUsage (in the terminal's language) when it holds no header row or passes a bound.
PaymentsTable ReadPaymentsTable(std::string bytes);

// The bytes of a table from standard input ("-") or a file, at most kMaxTableBytes; EUsage
// when it cannot be read or is larger.
std::string ReadTableBytes(const std::string& path);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsWellFormedUtf8(std::string_view bytes);

}  // namespace kursy
