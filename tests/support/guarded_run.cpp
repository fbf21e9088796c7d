// kursy-guarded-run PROGRAM [ARGS...]: runs a built program in place of this process, but only
// where it cannot reach past this machine (loopback_guard.h). Scripts run programs through it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "tests/support/loopback_guard.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kursy-guarded-run PROGRAM [ARGS...]\n");
        return 125;
    }
    try {
        kursy::test::RequireLoopbackOnly(kursy::test::ProgramFolder(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kursy-guarded-run: %s\n", e.what());
        return 125;
    }
    ::execv(argv[1], argv + 1);
    std::fprintf(stderr, "kursy-guarded-run: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
