#include "platform/core/locale_text.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>

namespace kursy {
namespace {

bool IsUtf8(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

AnsiString AsciiOnly(std::string_view text) {
    AnsiString out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return out;
}

// Closes the descriptor whatever way the conversion ends.
class Converter {
  public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    ~Converter() {
        if (Opened()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1.
    bool Opened() const {
        return cd_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    }

    // UTF-8 of text; '?' for each byte that does not decode, and for a character cut off at
    // the end.
    std::string ToUtf8(std::string_view text) {
        std::string in(text);
        std::string out;
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            out += '?';
            if (errno == EINVAL) break;  // cut off at the end
            ++inPtr;
            --inLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a stateful set starts over
        }
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

AnsiString LocaleTextToAnsi(std::string_view text, const std::string& codeset) {
    if (IsUtf8(codeset)) return Utf8ToAnsi(text);
    Converter converter(codeset);
    if (!converter.Opened()) return AsciiOnly(text);
    return Utf8ToAnsi(converter.ToUtf8(text));
}

}  // namespace kursy
