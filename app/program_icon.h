#pragma once

#include <QIcon>

namespace kursy {

// The program's icon (a calendar page with the ruble sign), the same drawing the desktop entry
// names, rendered at the sizes window systems ask for.
QIcon ProgramIcon();

}  // namespace kursy
