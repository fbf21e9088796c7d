#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kursy {

// An in-memory stream of bytes text, written at its position.
class TStringStream {
  public:
    void WriteString(std::string_view bytes) { data_.append(bytes); }
    // The same for bytes no longer needed elsewhere: into an empty stream they move, uncopied.
    void WriteString(std::string&& bytes) {
        if (data_.empty()) {
            data_ = std::move(bytes);
        } else {
            data_.append(bytes);
        }
    }
    // Hands the content over, leaving the stream empty.
    std::string TakeDataString() { return std::exchange(data_, {}); }
    const std::string& DataString() const { return data_; }

  private:
    std::string data_;
};

// An in-memory stream of bytes, read by whoever it is handed to.
class TMemoryStream {
  public:
    // Replaces the content with a copy of the whole source, from its first byte.
    void CopyFrom(const TStringStream& source) { data_ = source.DataString(); }
    // The same for a source no longer needed: its content moves over, and the source is empty.
    void CopyFrom(TStringStream&& source) { data_ = source.TakeDataString(); }
    // Frees the bytes once whoever read them is done.
    void Clear() { std::string().swap(data_); }
    std::string_view Bytes() const { return data_; }

  private:
    std::string data_;
};

}  // namespace kursy
