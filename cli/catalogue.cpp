#include "cli/catalogue.h"

#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace kursy {
namespace {

constexpr const char* kDomain = "kursy-cli";

bool HoldsCatalogue(const std::string& dir) {
    struct stat info {};
    const std::string file = dir + "/ru/LC_MESSAGES/" + kDomain + ".mo";
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "C", "POSIX" and their codeset forms such as "C.UTF-8".
bool IsPlainLocale(const char* name) {
    if (name == nullptr) return true;
    const std::size_t base = std::strcspn(name, ".@");
    return std::string_view(name, base) == "C" || std::string_view(name, base) == "POSIX";
}

}  // namespace

void OpenCatalogue(const std::string& exeDir, const std::string& codeset) {
    std::string dir = exeDir + "/" + KURSY_CLI_LOCALE_DIR;
    if (!HoldsCatalogue(dir)) dir = exeDir + "/locale";
    if (!HoldsCatalogue(dir)) return;
    if (IsPlainLocale(setlocale(LC_MESSAGES, nullptr))) {
        // gettext never translates under C or POSIX. C.UTF-8 names no language either, but there
        // gettext follows LANGUAGE, which asks for the Russian texts.
        if (setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) return;
        ::setenv("LANGUAGE", "ru", 1);
    }
    bindtextdomain(kDomain, dir.c_str());
    bind_textdomain_codeset(kDomain, codeset.c_str());
}

std::string Tr(const char* english) {
    return dgettext(kDomain, english);
}

std::string Tr(const char* english, std::initializer_list<std::string_view> args) {
    return Substitute(dgettext(kDomain, english), args);
}

std::string Substitute(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool marker = format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' &&
                            format[i + 1] <= '9';
        const auto n = marker ? static_cast<std::size_t>(format[i + 1] - '1') : args.size();
        if (n < args.size()) {
            out += *(args.begin() + n);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace kursy
