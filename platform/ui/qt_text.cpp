/*
 * Turns the core's windows-1251 text into a QString by way of UTF-8.
 */
#include "platform/ui/qt_text.h"

namespace kursy {

QString ToQString(std::string_view text) {
    return QString::fromStdString(AnsiToUtf8(text));
}

}  // namespace kursy
