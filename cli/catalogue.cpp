#include "cli/catalogue.h"

#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "cli/mo_file.h"
#include "platform/core/locale_name.h"

namespace kursy {
namespace {

constexpr const char* kDomain = "kursy-cli";
constexpr std::size_t kMaxCatalogueBytes = std::size_t{1} << 20;

std::string CatalogueFile(const std::string& dir) {
    return dir + "/ru/LC_MESSAGES/" + kDomain + ".mo";
}

bool HoldsCatalogue(const std::string& dir) {
    struct stat info = {};
    return ::stat(CatalogueFile(dir).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The Russian catalogue's bytes when kursy-cli runs under C or POSIX; empty otherwise.
std::string& PlainLocaleCatalogue() {
    static std::string bytes;
    return bytes;
}

// The file's bytes; none when it cannot be read or is larger than a catalogue can need.
std::string ReadCatalogue(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || static_cast<std::size_t>(size) > kMaxCatalogueBytes) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

void OpenCatalogue(const std::string& exeDir, const std::string& codeset) {
    std::string dir = exeDir + "/" + KURSY_CLI_LOCALE_DIR;
    if (!HoldsCatalogue(dir)) dir = exeDir + "/locale";
    if (!HoldsCatalogue(dir)) return;
    if (IsNeutralLocale(setlocale(LC_MESSAGES, nullptr))) {
        // gettext never translates under C or POSIX (nor, in newer glibc such as 2.41, under
        // C.UTF-8, whatever LANGUAGE says), yet the window speaks Russian there: the catalogue is
        // read here. Its texts are UTF-8, which C stands for in the terminal's character set.
        if (codeset == "UTF-8") PlainLocaleCatalogue() = ReadCatalogue(CatalogueFile(dir));
        return;
    }
    bindtextdomain(kDomain, dir.c_str());
    bind_textdomain_codeset(kDomain, codeset.c_str());
}

std::string Tr(const char* english) {
    const std::string& plain = PlainLocaleCatalogue();
    if (plain.empty()) return dgettext(kDomain, english);
    const std::optional<std::string_view> russian = FindTranslation(plain, english);
    return std::string(russian && !russian->empty() ? *russian : english);
}

std::string Tr(const char* english, std::initializer_list<std::string_view> args) {
    return Substitute(Tr(english), args);
}

std::string TrWithSystemReason(const char* message, int code) {
    const std::string format = Tr(message);
    const char* english = strerrordesc_np(code);
    std::string reason = english != nullptr ? english : "Unknown error " + std::to_string(code);
    if (format != message) {
        std::string translated = Tr(reason.c_str());
        reason = translated != reason ? std::move(translated)
                                      : Tr("system error %1", {std::to_string(code)});
    }
    return Substitute(format, {reason});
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
