#include "cli/json_stream.h"

#include <string>

namespace kursy {

void JsonStream::NextItem() {
    out_.Write(empty_.back() ? "\n" : ",\n");
    empty_.back() = false;
    out_.Write(std::string(2 * empty_.size(), ' '));
}

void JsonStream::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
    } else if (!empty_.empty()) {
        NextItem();
    }
}

void JsonStream::Open(char bracket) {
    BeforeValue();
    out_.Write(std::string_view(&bracket, 1));
    empty_.push_back(true);
}

void JsonStream::Close(char bracket) {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) out_.Write("\n" + std::string(2 * empty_.size(), ' '));
    out_.Write(std::string_view(&bracket, 1));
}

void JsonStream::Key(std::string_view key) {
    NextItem();
    WriteString(key);
    out_.Write(": ");
    afterKey_ = true;
}

void JsonStream::String(std::string_view utf8) {
    BeforeValue();
    WriteString(utf8);
}

void JsonStream::Scalar(const nlohmann::ordered_json& value) {
    BeforeValue();
    out_.Write(value.dump());
}

void JsonStream::WriteString(std::string_view utf8) {
    out_.Write(nlohmann::ordered_json(utf8).dump());
}

}  // namespace kursy
