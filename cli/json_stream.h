#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/text_sink.h"

namespace kursy {

// One JSON value written a piece at a time, laid out as nlohmann::json's dump(2) lays out the
// same value (two spaces an indent, ": " after a key, an empty object or array as {} or []), with
// no tree of the whole: each string or number is escaped on its own.
class JsonStream {
  public:
    explicit JsonStream(TextSink& out) : out_(out) {}
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The key of the next value, inside an object; UTF-8.
    void Key(std::string_view key);
    void String(std::string_view utf8);
    // A number, a boolean or null.
    void Scalar(const nlohmann::ordered_json& value);

  private:
    void Open(char bracket);
    void Close(char bracket);
    // The separator and the line break before the next item of the open container.
    void NextItem();
    void BeforeValue();
    void WriteString(std::string_view utf8);

    TextSink& out_;
    std::vector<bool> empty_;  // one per open container: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace kursy
