#include "platform/core/locale_text.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>

namespace kursy {
namespace {

bool IsUtf8(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// Text as UTF-8, with '?' for what did not decode; whole when nothing was lost that way.
struct Decoded {
    std::string utf8;
    bool whole = true;
};

Decoded AsciiOnly(std::string_view text) {
    Decoded out{std::string(text)};
    for (char& c : out.utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '?';
            out.whole = false;
        }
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
    Decoded ToUtf8(std::string_view text) {
        std::string in(text);
        Decoded out;
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.utf8.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            out.utf8 += '?';
            out.whole = false;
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

Decoded Decode(std::string_view text, const std::string& codeset) {
    // A byte of UTF-8 that does not decode is left to Utf8ToAnsi, which makes it '?' as it does
    // a character the code page lacks.
    if (IsUtf8(codeset)) return {std::string(text)};
    Converter converter(codeset);
    if (!converter.Opened()) return AsciiOnly(text);
    return converter.ToUtf8(text);
}

}  // namespace

AnsiString LocaleTextToAnsi(std::string_view text, const std::string& codeset) {
    return Utf8ToAnsi(Decode(text, codeset).utf8);
}

bool Windows1251Writes(std::string_view text, const std::string& codeset) {
    const Decoded decoded = Decode(text, codeset);
    return decoded.whole && AnsiToUtf8(Utf8ToAnsi(decoded.utf8)) == decoded.utf8;
}

}  // namespace kursy
