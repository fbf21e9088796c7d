#include "rates/proxy_settings.h"

#include <unistd.h>

#include <utility>

namespace kursy {

void ReadProxySettings(TNMHTTP& http, TCustomIniFile& ini, IServices& services) {
    try {
        http.Proxy = ini.ReadString("Proxy", "IP", "");
        // Port reads as StrToInt reads: decimal with an optional sign ("3128", "+3128"), or
        // hexadecimal after "$", "x", "X", "0x" or "0X" ("$C38", "0x0C38"), within 32 bits, with
        // blanks and one pair of quotes around the value dropped. Anything else, and no Port,
        // gives 0. The client uses the low 16 bits: 65616 is port 80, -1 is 65535.
        http.ProxyPort = ini.ReadInteger("Proxy", "Port", 0);
    } catch (...) {
        // Start-up goes on with whatever was set; the cause is not shown.
        services.ShowErrorDialog(Ansi("Error"));
    }
}

void ReadProxySettings(TNMHTTP& http, const std::string& exeDir, IServices& services) {
    std::string path;
    try {
        if (exeDir.empty()) throw Exception("The executable's folder is unknown");
        path = exeDir + "proxy.ini";
    } catch (...) {
        services.ShowErrorDialog(Ansi("Error"));
        return;
    }
    TIniFile ini(std::move(path));
    ReadProxySettings(http, ini, services);
}

std::string ExecutableDir() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t got = ::readlink("/proc/self/exe", path.data(), path.size());
        if (got < 0) return {};
        if (static_cast<std::size_t>(got) < path.size()) {
            path.resize(static_cast<std::size_t>(got));
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace kursy
