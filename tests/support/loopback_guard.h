#pragma once

#include <filesystem>
#include <string>

namespace kursy::test {

// A built program may run in a test only where it cannot reach past this machine: the proxy.ini
// beside it sends every request to a loopback proxy, or the test runs in a network namespace that
// has loopback only (unshare -n).

// Why the proxy.ini in programDir, read as the programs read it, does not keep requests on this
// machine; empty when it does: its IP is a literal IPv4 loopback address (127.x.x.x), which the
// programs connect to without a name look-up.
std::string ProxyIniRisk(const std::filesystem::path& programDir);

// The folder whose proxy.ini the program at path reads: that of the file its links lead to, as
// the programs take their folder from /proc/self/exe.
std::filesystem::path ProgramFolder(const std::filesystem::path& program);

// True when every network interface this process sees is a loopback one.
bool NetworkIsLoopbackOnly();

// Throws std::logic_error with the reason unless one of the two holds for programDir.
void RequireLoopbackOnly(const std::filesystem::path& programDir);

}  // namespace kursy::test
