#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kursy {

// Whether a character set's name, as nl_langinfo(CODESET) gives it, names UTF-8.
bool IsUtf8(std::string_view codeset);

// Text after a conversion; whole when nothing in it stands for what did not convert.
struct ConvertedText {
    std::string text;
    bool whole = true;
};

// One iconv conversion between two character sets, opened once for every text to come; copies
// share it. Each text starts from the initial state and ends back in it. What does not convert
// (a byte that does not decode, a character the target lacks, one cut off at the end) becomes one
// '?' and the text goes on after it: after one byte, or after the whole character from UTF-8.
class CharsetConverter {
  public:
    CharsetConverter(const std::string& to, const std::string& from);
    // False when the system has no such converter: nothing is converted then.
    bool Opened() const { return cd_ != nullptr; }
    ConvertedText operator()(std::string_view text) const;

  private:
    std::shared_ptr<void> cd_;  // the iconv_t, null when not opened
    bool fromUtf8_;
};

}  // namespace kursy
