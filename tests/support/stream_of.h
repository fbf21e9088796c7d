#pragma once

#include <string_view>

#include "platform/core/streams.h"

namespace kursy {

// A memory stream holding exactly these bytes, as the load command builds it.
inline TMemoryStream StreamOf(std::string_view bytes) {
    TStringStream text;
    text.WriteString(bytes);
    TMemoryStream memory;
    memory.CopyFrom(text);
    return memory;
}

}  // namespace kursy
