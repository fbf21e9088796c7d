#pragma once

namespace kursy {

// Makes the program's top-level windows known to assistive technology as windows. Called once at
// start-up, before any window exists: Qt keeps the first interface it makes for a widget, and may
// make one while the window is being built (Qt 6.8 does). Installing again changes nothing.
void InstallWindowAccessibility();

}  // namespace kursy
