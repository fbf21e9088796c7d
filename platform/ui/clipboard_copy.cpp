/*
 * Builds both forms through MimeData and hands their ownership to the clipboard. A copy past the
 * limit shows the message instead.
 */
#include "platform/ui/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kursy {

void CopyToClipboard(const CellBlock& block, IServices& services, qsizetype limit) {
    std::unique_ptr<QMimeData> data;
    try {
        data = MimeData(block, limit);
    } catch (const ClipboardLimitError&) {
        services.ShowMessage(Ansi(kCopyTooLargeMessage));
        return;
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

}  // namespace kursy
