#pragma once

#include <string>
#include <string_view>

namespace kursy {

// An in-memory stream of bytes text, written at its position.
class TStringStream {
  public:
    void WriteString(std::string_view bytes) { data_.append(bytes); }
    const std::string& DataString() const { return data_; }

  private:
    std::string data_;
};

// An in-memory stream of bytes, read by whoever it is handed to.
class TMemoryStream {
  public:
    // Replaces the content with a copy of the whole source, from its first byte.
    void CopyFrom(const TStringStream& source) { data_ = source.DataString(); }
    std::string_view Bytes() const { return data_; }

  private:
    std::string data_;
};

}  // namespace kursy
