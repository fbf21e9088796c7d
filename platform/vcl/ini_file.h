#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/ansi_string.h"
#include "platform/core/exceptions.h"

namespace kursy {

// Reading keys of INI text; what stands behind the text is the subclass's business.
class TCustomIniFile {
  public:
    virtual ~TCustomIniFile() = default;

    // The key's value, or def when the section, the key or the value is missing.
    virtual AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                                  const AnsiString& def) = 0;
    // The value read as text (empty default), then by StrToIntDef; def when that gives no number.
    int ReadInteger(const AnsiString& section, const AnsiString& ident, int def);
};

// An INI file over TIniFile::kMaxFileSize: a failure of the reading, not a file to take in part.
class EIniFileTooLarge : public Exception {
  public:
    using Exception::Exception;
};

// An INI file, never written or created. It is read whole at the first call and kept: every
// later call reads that snapshot, so all keys come from one version of the file however it
// changes meanwhile. A file that is missing, is no regular file (a folder, a FIFO, a device:
// never opened) or cannot be read reads as an empty one. A read takes at most kMaxFileSize bytes
// and one more: a file longer than that throws EIniFileTooLarge, and nothing is kept.
//
// Syntax: lines end with LF or CRLF; a UTF-8 byte order mark at the start is skipped. A line whose
// first non-blank character is '[' starts a section named by the text up to the last ']' (all of
// it when there is none); "name=value" lines belong to the section above them; lines starting
// with ';' or '#', lines without '=' and lines before the first section are ignored. Section and
// key names are compared without regard to ASCII letter case, blanks (spaces, tabs) at their ends
// dropped. The first occurrence of a key in the file wins, also across repeated sections. There
// are no comments after a value. Bytes are taken as they are (windows-1251).
class TIniFile : public TCustomIniFile {
  public:
    // No access to the file yet.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                          const AnsiString& def) override;

  private:
    std::string fileName_;
    std::optional<std::string> snapshot_;  // the file's content since the first call
};

// The value of the first occurrence of key in section in the INI text above: blanks at its ends
// dropped, then one pair of enclosing double or single quotes, then cut to 2047 characters.
// nullopt when the section or the key is missing.
std::optional<AnsiString> FindIniValue(std::string_view text, std::string_view section,
                                       std::string_view key);

}  // namespace kursy
