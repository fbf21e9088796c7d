/*
 * Writes one JSON value to a TextSink as its parts are called, indented as dump(2) would lay it
 * out, with no tree of the whole. empty_ keeps one flag per open container, saying whether
 * anything was written in it yet; NextItem reads it to choose between a bare line break and a
 * comma. afterKey_ lets the value after a Key skip that separator, because Key already wrote it.
 * Calls must nest: each Begin is matched by its End, and each Key sits inside an object and is
 * followed by one value.
 */
#include "cli/json_stream.h"

#include <array>
#include <cstdio>
#include <string>

namespace kursy {

void JsonStream::NextItem() {
    // The indent is two spaces per open container. Inside {"rates": [ it is 4 spaces, since two
    // containers are open.
    out_.Write(empty_.back() ? "\n" : ",\n");
    empty_.back() = false;
    out_.Write(std::string(2 * empty_.size(), ' '));
}

void JsonStream::BeforeValue() {
    // A value after a key stays on the key's line. At top level no container is open, so no
    // separator is written.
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
    // An empty container closes at once as {} or []. Otherwise the bracket goes on a new line,
    // indented to the parent's level, which is why the size is read after the pop.
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) out_.Write("\n" + std::string(2 * empty_.size(), ' '));
    out_.Write(std::string_view(&bracket, 1));
}

void JsonStream::Key(std::string_view key) {
    // A key always starts a new item of the open object, so it takes the separator itself.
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

// Escaped as dump() escapes, straight into the sink a piece at a time: a cell of 64 MiB is never
// copied whole again once it is UTF-8.
void JsonStream::WriteString(std::string_view utf8) {
    std::string piece = "\"";
    // Pieces of about 64 KiB go to the sink. The extra 8 reserved bytes leave room for the longest
    // escape, six characters, which can push a piece past kPiece.
    constexpr std::size_t kPiece = std::size_t{64} * 1024;
    piece.reserve(kPiece + 8);
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                piece += "\\\"";
                break;
            case '\\':
                piece += "\\\\";
                break;
            case '\b':
                piece += "\\b";
                break;
            case '\f':
                piece += "\\f";
                break;
            case '\n':
                piece += "\\n";
                break;
            case '\r':
                piece += "\\r";
                break;
            case '\t':
                piece += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    std::array<char, 8> escaped{};
                    std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
                    piece += escaped.data();
                } else {
                    piece += c;
                }
        }
        if (piece.size() >= kPiece) {
            out_.Write(piece);
            piece.clear();
        }
    }
    piece += '"';
    out_.Write(piece);
}

}  // namespace kursy
