#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/text_sink.h"

#include "platform/core/ansi_string.h"
#include "platform/core/charset_converter.h"

namespace kursy {

// Turns windows-1251 text into the character set of the user's locale (UTF-8 when the locale
// names none); characters the terminal's set lacks become '?'. Call setlocale(LC_ALL, "") first.
class TerminalText {
  public:
    TerminalText();
    std::string operator()(std::string_view text) const;
    // The same for text in UTF-8.
    std::string FromUtf8(std::string_view utf8) const;
    // The character set the text comes in, as iconv names it.
    std::string Codeset() const { return codeset_.empty() ? "UTF-8" : codeset_; }

  private:
    std::string codeset_;  // empty: UTF-8
    // None for UTF-8, or when the system has no converter.
    std::optional<CharsetConverter> converter_;
};

// Text in windows-1251, passed on to out in the terminal's character set, a piece at a time: a
// line of 64 MiB is converted in pieces of 64 KiB, never whole (one byte is one character, so a
// piece never splits one).
class TerminalSink final : public TextSink {
  public:
    TerminalSink(const TerminalText& terminal, TextSink& out) : terminal_(terminal), out_(out) {}
    void Write(std::string_view text) override {
        constexpr std::size_t kPiece = std::size_t{64} * 1024;
        for (std::size_t at = 0; at < text.size(); at += kPiece) {
            out_.Write(terminal_(text.substr(at, kPiece)));
        }
    }

  private:
    const TerminalText& terminal_;
    TextSink& out_;
};

// Text in UTF-8, passed on to out in the terminal's character set, a piece at a time.
class Utf8TerminalSink final : public TextSink {
  public:
    Utf8TerminalSink(const TerminalText& terminal, TextSink& out)
        : terminal_(terminal), out_(out) {}
    void Write(std::string_view text) override { out_.Write(terminal_.FromUtf8(text)); }

  private:
    const TerminalText& terminal_;
    TextSink& out_;
};

}  // namespace kursy
