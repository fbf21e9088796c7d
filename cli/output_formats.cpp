/*
 * Keeps the table of kursy-cli's output formats and answers from it: lookup by name, the names
 * joined for the usage lines, each format's help block and the sentence naming each character set.
 * The order of kFormats is the order both in help and in the names, and its first row is the
 * default. WriteOut picks the path for a printout. A UTF-8 format writes straight to the sink; a
 * Locale one writes through a TerminalSink wrapped around it, which converts on the way out.
 */
#include "cli/output_formats.h"

#include <algorithm>
#include <array>

#include "cli/catalogue.h"
#include "cli/text_formats.h"

namespace kursy {
namespace {

// Adapts Printout::Json to the writer signature every row of the table holds.
void WriteJson(const Printout& printout, TextSink& out) {
    printout.Json(out);
}

const std::array<OutputFormatRow, 3> kFormats = {{
    {"tsv",
     "the default: the headline on the first line, then the header\n"
     "row and one row per currency or record, cells separated by\n"
     "tabs; inside a cell a backslash, tab, CR and LF are written as\n"
     "\\\\, \\t, \\r and \\n",
     &WriteTsv, Charset::Locale},
    {"csv",
     "RFC 4180: the headline on the first line, then the header row\n"
     "and the rows; comma-separated, CRLF line ends, double quotes\n"
     "around a cell that needs them",
     &WriteCsv, Charset::Locale},
    {"json",
     "one object: \"date\" (YYYY-MM-DD), \"list_date\" (the day of the\n"
     "list the bank answered with, the last it set for a day it set\n"
     "none; null when the document does not say), \"headline\",\n"
     "\"columns\" (the header row) and \"rates\"; each rate holds the\n"
     "cells \"NumCode\", \"CharCode\", \"Nominal\", \"Name\" and \"Value\"\n"
     "as text and, where Nominal or Value is a plain decimal,\n"
     "\"nominal\" and \"value\" as numbers that read back as the same\n"
     "decimal (left out where a double cannot hold it). With\n"
     "--currency: \"currency\" (\"id\",\n"
     "\"code\", \"name\"), \"from\", \"to\" and \"records\"; each record\n"
     "holds \"date\", \"Nominal\" and \"Value\" as the bank gives them,\n"
     "and \"nominal\", \"value\" and \"unit_rate\" (one unit in today's\n"
     "rubles) as numbers by the same rule",
     &WriteJson, Charset::Utf8},
}};

// Where the text of an option's help begins, as in "  --format json  one object".
constexpr std::size_t kHelpColumn = 17;

}  // namespace

std::span<const OutputFormatRow> OutputFormats() {
    return kFormats;
}

const OutputFormatRow* FindOutputFormat(std::string_view name) {
    // Names are compared exactly, so case matters. An unknown name gives null, which callers must
    // check.
    for (const OutputFormatRow& format : kFormats) {
        if (name == format.name) return &format;
    }
    return nullptr;
}

std::string OutputFormatNames(std::string_view separator) {
    std::string names;
    for (const OutputFormatRow& format : kFormats) {
        if (!names.empty()) names += separator;
        names += format.name;
    }
    return names;
}

std::string OutputFormatHelp() {
    std::string help;
    for (const OutputFormatRow& format : kFormats) {
        std::string option = std::string("  --format ") + format.name;
        // The option is padded to column 17, or to two spaces past a longer option. "  --format
        // tsv" is 15 characters and is padded to 17; an option of 16 characters would end at 18.
        option.resize(std::max(kHelpColumn, option.size() + 2), ' ');
        help += option;
        const std::string text = Tr(format.help);
        // Each line break of the translated text is followed by 17 spaces, so that continuation
        // lines line up under the first line. The block's final line break is added after the
        // loop.
        for (char c : text) {
            help += c;
            if (c == '\n') help += std::string(kHelpColumn, ' ');
        }
        help += '\n';
    }
    return help;
}

std::string OutputCharsetHelp() {
    std::string locale;
    std::string utf8;
    for (const OutputFormatRow& format : kFormats) {
        // Names are sorted into two comma-separated lists by character set. With the table as it
        // stands, these are "tsv, csv" and "json".
        std::string& names = format.charset == Charset::Locale ? locale : utf8;
        names += (names.empty() ? "" : ", ") + std::string(format.name);
    }
    return Tr("In your locale's character set (UTF-8 in the C locale): %1.\nAlways in UTF-8: %2.\n",
              {locale, utf8});
}

void WriteOut(const OutputFormatRow& format, const Printout& printout, const TerminalText& terminal,
              TextSink& out) {
    // A UTF-8 writer's output is not converted, whatever the locale.
    if (format.charset == Charset::Utf8) {
        format.write(printout, out);
        return;
    }
    TerminalSink converted(terminal, out);
    format.write(printout, converted);
}

}  // namespace kursy
