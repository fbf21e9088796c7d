/*
 * Reads values from an INI file. TIniFile loads the whole regular file into snapshot_ on its first
 * ReadString and answers every later read from that text through FindIniValue. FindIniValue scans
 * line by line and returns the value of the first matching key inside any section of the wanted
 * name, comparing names while ignoring ASCII case. The value is trimmed, unquoted and cut to
 * kMaxValueLength. ReadInteger goes through ReadString, so missing and empty values yield the
 * default.
 */
#include "platform/vcl/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/core/ascii_text.h"
#include "platform/vcl/str_to_int.h"

namespace kursy {
namespace {

constexpr std::size_t kMaxValueLength = 2047;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return value;
}

// The whole content of a regular file; empty when there is none to read.
std::string ReadWholeFile(const std::string& path) {
    // Anything else is never opened: opening a device can act on it, and a FIFO can wait forever.
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    // Non-blocking, and checked again once open, in case a FIFO took the name in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::array<char, 8192> buffer{};
        // One byte past the bound tells a file over it, whatever size it claims.
        while (content.size() <= TIniFile::kMaxFileSize) {
            // The loop never asks for more than one byte past kMaxFileSize in total, so it ends
            // with at most kMaxFileSize + 1 bytes.
            std::size_t want = std::min(buffer.size(), TIniFile::kMaxFileSize + 1 - content.size());
            ssize_t got = ::read(fd, buffer.data(), want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // A failed read discards what was read, so the caller sees an empty file rather
                // than part of one.
                content.clear();
                break;
            }
            if (got == 0) break;
            content.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // This is reached only after the descriptor is closed. Because the throw leaves snapshot_
    // unset, the next ReadString reads the file again.
    if (content.size() > TIniFile::kMaxFileSize) {
        throw EIniFileTooLarge("INI file larger than 1 MiB: " + path);
    }
    return content;
}

}  // namespace

int TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) {
    // A missing key reads as an empty text, which StrToIntDef answers with def.
    return StrToIntDef(ReadString(section, ident, AnsiString()), def);
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& def) {
    // The file is read once, so later changes to it are not seen by this object.
    if (!snapshot_) snapshot_ = ReadWholeFile(fileName_);
    std::optional<AnsiString> value = FindIniValue(*snapshot_, section, ident);
    // An empty value counts as absent and also gives def.
    if (!value || value->empty()) return def;
    return *value;
}

std::optional<AnsiString> FindIniValue(std::string_view text, std::string_view section,
                                       std::string_view key) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A leading UTF-8 byte order mark would otherwise become part of the first line.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    section = TrimmedBlanks(section);
    key = TrimmedBlanks(key);
    bool inSection = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may have no newline, in which case it is taken whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimmedBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            std::size_t close = name.rfind(']');
            // Without a closing bracket, the rest of the line is the name. A line [a]b] names
            // section a]b.
            if (close != std::string_view::npos) name = name.substr(0, close);
            inSection = EqualsIgnoringAsciiCase(TrimmedBlanks(name), section);
            continue;
        }
        if (!inSection) continue;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (!EqualsIgnoringAsciiCase(TrimmedBlanks(line.substr(0, equals)), key)) continue;
        std::string_view value = Unquoted(TrimmedBlanks(line.substr(equals + 1)));
        // For example, Key = "x y" gives x y, and a longer value keeps only its first
        // kMaxValueLength characters.
        return AnsiString(value.substr(0, kMaxValueLength));
    }
    return std::nullopt;
}

}  // namespace kursy
