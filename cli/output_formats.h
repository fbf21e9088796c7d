#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/printout.h"
#include "cli/terminal_text.h"
#include "cli/text_sink.h"

namespace kursy {

// What a writer's text is in.
enum class Charset {
    Locale,  // windows-1251, turned into the locale's character set on the way out
    Utf8,    // UTF-8 whatever the locale
};

// One output format of kursy-cli: its name after --format, its lines in --help, its writer, for
// the day's rates and a currency's series alike.
struct OutputFormatRow {
    const char* name;
    // English, translated through the catalogue: the lines after "  --format NAME", each
    // indented to line up below the first.
    const char* help;
    // Writes the printout to out, a piece at a time, in the character set below.
    void (*write)(const Printout& printout, TextSink& out);
    Charset charset;
};

// Every format, the default first.
std::span<const OutputFormatRow> OutputFormats();
// The format of that name, or null.
const OutputFormatRow* FindOutputFormat(std::string_view name);
// The names in order, separator between them: "tsv|csv|json".
std::string OutputFormatNames(std::string_view separator);
// The help's lines of every format.
std::string OutputFormatHelp();

// The sentence that names the formats of each character set.
std::string OutputCharsetHelp();

// Writes printout to out in format, in the character set the format's rule gives.
void WriteOut(const OutputFormatRow& format, const Printout& printout, const TerminalText& terminal,
              TextSink& out);

}  // namespace kursy
