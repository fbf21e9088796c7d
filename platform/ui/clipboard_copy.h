#pragma once

#include "platform/ui/cell_block.h"
#include "platform/vcl/services.h"

namespace kursy {

// What the plain message box says when a copy passes the limit.
inline constexpr const char* kCopyTooLargeMessage =
    "Не скопировано: за один раз в буфер обмена можно скопировать не больше 64 МБ текста.";
static_assert(kClipboardLimit == qsizetype{64} << 20, "the message names the limit");

// Puts the block on the clipboard as text and as a table. Past the limit the clipboard keeps what
// it held and the plain message box says why.
void CopyToClipboard(const CellBlock& block, IServices& services,
                     qsizetype limit = kClipboardLimit);

}  // namespace kursy
