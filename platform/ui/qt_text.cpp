#include "qt_text.h"

namespace kursy {

QString ToQString(const AnsiString& text) {
    return QString::fromStdString(AnsiToUtf8(text));
}

}  // namespace kursy
