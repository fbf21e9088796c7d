#pragma once

#include <QRect>

namespace kursy {

// The window's outer rectangle, frame included, kept where it fits the available area of the
// screen; otherwise moved into it, and shrunk only along a side longer than the area.
QRect FitInto(const QRect& outer, const QRect& available);

}  // namespace kursy
