#include "platform/core/locale_name.h"

#include <cstring>
#include <string_view>

namespace kursy {

bool IsNeutralLocale(const char* name) {
    if (name == nullptr) return true;
    // The language part ends where a codeset or a modifier begins.
    const std::string_view language(name, std::strcspn(name, ".@"));
    return language.empty() || language == "C" || language == "POSIX";
}

}  // namespace kursy
