/*
 * Decides whether a built program may run in a test. ProxyIniRisk reads the proxy.ini beside the
 * program with the same ReadProxySettings call the programs use and explains any way requests
 * could leave the machine. NetworkIsLoopbackOnly checks the interfaces, and RequireLoopbackOnly
 * throws unless one of the two passes. ProgramFolder resolves links so that the checked proxy.ini
 * is the one the program reads.
 */
#include "tests/support/loopback_guard.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <stdexcept>

#include "platform/http/http_client.h"
#include "platform/vcl/ini_file.h"
#include "rates/proxy_settings.h"
#include "tests/support/recording_services.h"

namespace kursy::test {

std::string ProxyIniRisk(const std::filesystem::path& programDir) {
    const std::filesystem::path file = programDir / "proxy.ini";
    if (!std::filesystem::is_regular_file(file)) return "no " + file.string();
    TNMHTTP http;
    RecordingServices services;
    TIniFile ini(file.string());
    ReadProxySettings(http, ini, services);
    // Any box shown while the settings were read counts as a file that does not read, whatever the
    // proxy fields hold.
    if (!services.Boxes().empty()) return file.string() + " does not read";
    if (http.Proxy.empty())
        return file.string() + " names no proxy: requests would go out directly";
    in_addr address{};
    // inet_pton with AF_INET accepts only four dotted decimal parts, so host names and short forms
    // such as 127.1 are refused here.
    if (::inet_pton(AF_INET, http.Proxy.c_str(), &address) != 1) {
        return file.string() + " names the proxy '" + http.Proxy +
               "', which is not a literal IPv4 address: it would be looked up";
    }
    if ((ntohl(address.s_addr) >> 24) != 127) {
        return file.string() + " names the proxy " + http.Proxy + ", off this machine";
    }
    return {};
}

std::filesystem::path ProgramFolder(const std::filesystem::path& program) {
    return std::filesystem::canonical(program).parent_path();
}

bool NetworkIsLoopbackOnly() {
    ifaddrs* interfaces = nullptr;
    // When the interfaces cannot be listed, the network does not count as loopback only, so the
    // guard refuses.
    if (::getifaddrs(&interfaces) != 0) return false;
    bool loopbackOnly = true;
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        if ((i->ifa_flags & IFF_LOOPBACK) == 0) loopbackOnly = false;
    }
    ::freeifaddrs(interfaces);
    return loopbackOnly;
}

void RequireLoopbackOnly(const std::filesystem::path& programDir) {
    const std::string risk = ProxyIniRisk(programDir);
    // The interface scan runs only when the proxy.ini is not enough, and the proxy risk text goes
    // into the exception.
    if (risk.empty() || NetworkIsLoopbackOnly()) return;
    throw std::logic_error("refusing to run a program that could reach past this machine: " + risk +
                           ", and the network is not loopback only");
}

}  // namespace kursy::test
