#include "platform/core/charset_converter.h"

#include <iconv.h>

#include <cerrno>

#include "platform/core/ascii_text.h"

namespace kursy {
namespace {

// Writes what takes the target back to its initial state (nothing for a set without states).
void ToInitialState(iconv_t cd, std::string& out) {
    char buffer[64];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
}

}  // namespace

bool IsUtf8(std::string_view codeset) {
    return EqualsIgnoringAsciiCase(codeset, "UTF-8") || EqualsIgnoringAsciiCase(codeset, "UTF8");
}

CharsetConverter::CharsetConverter(const std::string& to, const std::string& from)
    : fromUtf8_(IsUtf8(from)) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // iconv_open reports failure as (iconv_t)-1.
    if (cd != reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        cd_ = std::shared_ptr<void>(cd, [](void* open) { iconv_close(open); });
    }
}

ConvertedText CharsetConverter::operator()(std::string_view text) const {
    iconv_t cd = cd_.get();
    // From the initial state, whatever an earlier text left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(text);
    ConvertedText out;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.text.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        const bool cutOff = errno == EINVAL;
        // The '?' is written in the initial state, where it is itself.
        ToInitialState(cd, out.text);
        out.text += '?';
        out.whole = false;
        if (cutOff) break;
        ++inPtr;
        --inLeft;
        while (fromUtf8_ && inLeft > 0 && (static_cast<unsigned char>(*inPtr) & 0xC0) == 0x80) {
            ++inPtr;
            --inLeft;
        }
    }
    ToInitialState(cd, out.text);
    return out;
}

}  // namespace kursy
