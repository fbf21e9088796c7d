/*
 * Reads one figure from /proc/self/status and converts its kilobytes to MiB.
 */
#include "bench/resident_memory.h"

#include <fstream>
#include <string>

namespace kursy {

double ResidentMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    double kilobytes = 0;
    while (status >> word) {
        if (word == key) {
            status >> kilobytes;
            break;
        }
    }
    // A missing key gives 0.
    return kilobytes / 1024;
}

}  // namespace kursy
