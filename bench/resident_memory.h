#pragma once

namespace kursy {

// Resident memory of the process in MiB, as /proc/self/status gives it under key: now
// ("VmRSS:"), or the most since the last reset ("VmHWM:").
double ResidentMiB(const char* key);

}  // namespace kursy
