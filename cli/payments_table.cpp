/*
 * Loads a payments table into one UTF-8 string of cells plus offset vectors. ReadTableBytes reads
 * at most kMaxTableBytes. ReadPaymentsTable strips a BOM, or converts bytes that are not
 * well-formed UTF-8 from windows-1251. It then takes the delimiter from the header row and feeds
 * libcsv a line at a time, and its callbacks append cells, row starts and line numbers to the
 * table. A bound passed is kept as a fault and thrown once parsing stops. Cell slices the text by
 * the offsets.
 */
#include "cli/payments_table.h"

#include <csv.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "cli/catalogue.h"
#include "platform/core/ansi_string.h"

namespace kursy {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The delimiter of the header row: a tab where it holds one (no name holds a tab), else ';'
// (a name may hold a comma, "Сумма, руб."), else ','. Quoted parts do not count.
char HeaderDelimiter(std::string_view text) {
    // A quote toggles quoting, so a doubled quote inside a quoted name leaves the state unchanged,
    // and "a;b",c gives ','. A line end inside quotes does not end the header.
    bool quoted = false;
    bool semicolon = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        if (c == '\t') return '\t';
        if (c == ';') semicolon = true;
    }
    return semicolon ? ';' : ',';
}

// Cells are kept exactly: no blank is trimmed.
int NoSpace(unsigned char /*c*/) {
    return 0;
}

// Where libcsv's callbacks put what they read; a bound passed stops the reading, since nothing
// may be thrown through the C library.
struct Reading {
    std::string& text;
    std::vector<std::uint32_t>& cellEnds;
    std::vector<std::uint32_t>& rowStarts;
    std::vector<std::uint32_t>& lines;
    bool countCharacters;  // windows-1251 input: a cell's size is its characters, as it was saved
    // rowLine is the line the row being read began on; rowOpen tells whether such a row has begun
    // and not yet ended.
    std::size_t rowLine = 0;
    bool rowOpen = false;
    std::string fault;
};

std::size_t CellSize(const Reading& reading, std::string_view cell) {
    if (!reading.countCharacters) return cell.size();
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character, so "Сумма" is 10 bytes in UTF-8 but 5
    // characters, its size in windows-1251.
    for (char c : cell) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return characters;
}

void EndCell(void* cell, std::size_t size, void* data) {
    auto& reading = *static_cast<Reading*>(data);
    if (!reading.fault.empty()) return;
    const std::string_view text(static_cast<const char*>(cell), cell == nullptr ? 0 : size);
    if (CellSize(reading, text) > kMaxCellBytes) {
        reading.fault = Tr("a cell of the table on line %1 is longer than 64 KiB",
                           {std::to_string(reading.rowLine)});
        return;
    }
    reading.text += text;
    reading.cellEnds.push_back(static_cast<std::uint32_t>(reading.text.size()));
}

void EndRow(int /*terminator*/, void* data) {
    auto& reading = *static_cast<Reading*>(data);
    if (!reading.fault.empty()) return;
    // The count of cells so far ends this row and starts the next, after the 0 that rowStarts_
    // begins with.
    reading.rowStarts.push_back(static_cast<std::uint32_t>(reading.cellEnds.size()));
    reading.lines.push_back(static_cast<std::uint32_t>(reading.rowLine));
    reading.rowOpen = false;
    // The header row is allowed on top of kMaxTableRows, so the 1000002nd row is the first fault.
    if (reading.lines.size() > kMaxTableRows + 1) {
        reading.fault = Tr("the table holds more than 1000000 rows");
    }
}

// The path is in the terminal's character set already: shown as given.
std::string Unreadable(const std::string& path, int error) {
    return Substitute(TrWithSystemReason("cannot read '%2': %1", error), {"%1", path});
}

bool IsBlankLine(std::string_view piece) {
    return piece.find_first_not_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::string_view PaymentsTable::Cell(std::size_t row, std::size_t col) const {
    if (col >= CellCount(row)) return {};
    // Cells are numbered across the whole table. With rowStarts_ {0, 3, 5}, row 1 column 1 is cell
    // 4, running from cellEnds_[3] to cellEnds_[4]. row must be below RowCount.
    const std::size_t cell = rowStarts_[row] + col;
    const std::size_t begin = cell == 0 ? 0 : cellEnds_[cell - 1];
    return std::string_view(text_).substr(begin, cellEnds_[cell] - begin);
}

bool IsWellFormedUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The lead byte's high bits give the number of continuation bytes: 110xxxxx one, 1110xxxx
        // two, 11110xxx three.
        if ((lead >> 5) == 0x6) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead >> 4) == 0xE) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead >> 3) == 0x1E) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= bytes.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The least code point for each length refuses overlong forms: C0 80 decodes to 0, which
        // is below 0x80.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

PaymentsTable ReadPaymentsTable(std::string bytes) {
    PaymentsTable table;
    // With a BOM, the bytes are taken as UTF-8 without the check.
    if (bytes.starts_with(kBom)) {
        bytes.erase(0, kBom.size());
    } else if (!IsWellFormedUtf8(bytes)) {
        bytes = AnsiToUtf8(bytes);
        table.windows1251_ = true;
    }
    table.delimiter_ = HeaderDelimiter(bytes);
    table.text_.reserve(bytes.size());

    csv_parser parser{};
    if (csv_init(&parser, 0) != 0) throw std::bad_alloc();
    const std::unique_ptr<csv_parser, void (*)(csv_parser*)> owned(&parser, csv_free);
    csv_set_delim(&parser, static_cast<unsigned char>(table.delimiter_));
    csv_set_space_func(&parser, NoSpace);

    Reading reading{
        table.text_, table.cellEnds_, table.rowStarts_, table.lines_, table.windows1251_, 0, false,
        {}};
    // Fed a line at a time, so that each row knows the line it begins on.
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < bytes.size() && reading.fault.empty()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        if (end < bytes.size() && bytes[end - 1] == '\r' && bytes[end] == '\n') ++end;
        const std::string_view piece = std::string_view(bytes).substr(at, end - at);
        // A line of only line ends opens no row. A quoted cell running over several lines keeps
        // the line its row began on.
        if (!reading.rowOpen && !IsBlankLine(piece)) {
            reading.rowOpen = true;
            reading.rowLine = line;
        }
        if (csv_parse(&parser, piece.data(), piece.size(), EndCell, EndRow, &reading) !=
            piece.size()) {
            throw std::bad_alloc();
        }
        at = end;
        ++line;
    }
    // csv_fini hands over the last cell and row when the input does not end in a line end.
    if (reading.fault.empty()) csv_fini(&parser, EndCell, EndRow, &reading);
    if (!reading.fault.empty()) throw EUsage(reading.fault);
    // lines_ gets one entry per ended row, so empty means not even a header row was read.
    if (table.lines_.empty()) throw EUsage(Tr("the table has no header row"));
    return table;
}

std::string ReadTableBytes(const std::string& path) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw EUsage(Unreadable(path, errno));
    }
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            if (!standardInput) ::close(fd);
            throw EUsage(Unreadable(path, error));
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The bound is checked after each piece: exactly kMaxTableBytes is accepted, and one byte
        // more is refused.
        if (bytes.size() > kMaxTableBytes) {
            if (!standardInput) ::close(fd);
            throw EUsage(Tr("the table is larger than 64 MiB"));
        }
    }
    if (!standardInput) ::close(fd);
    return bytes;
}

}  // namespace kursy
