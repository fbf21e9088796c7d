#include "cli/terminal_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "platform/core/locale_name.h"

namespace kursy {
namespace {

bool IsUtf8(const char* codeset) {
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

}  // namespace

TerminalText::TerminalText() {
    const char* codeset = nl_langinfo(CODESET);
    if (!IsNeutralLocale(setlocale(LC_CTYPE, nullptr)) && codeset != nullptr && !IsUtf8(codeset)) {
        codeset_ = codeset;
        iconv_t cd = iconv_open(codeset_.c_str(), "UTF-8");
        // iconv_open reports failure as (iconv_t)-1.
        if (cd != reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
            converter_ = std::shared_ptr<void>(cd, [](void* open) { iconv_close(open); });
        }
    }
}

std::string TerminalText::operator()(std::string_view text) const {
    return FromUtf8(AnsiToUtf8(text));
}

std::string TerminalText::FromUtf8(std::string_view text) const {
    if (!converter_) return std::string(text);
    std::string utf8(text);

    iconv_t cd = converter_.get();
    // From the initial state, whatever an earlier text left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[256];
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the terminal's set lacks: skip it whole.
            out += '?';
            ++in;
            --inLeft;
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
        }
    }
    return out;
}

}  // namespace kursy
