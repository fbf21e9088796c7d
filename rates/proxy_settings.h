#pragma once

#include <string>

#include "platform/http/http_client.h"
#include "platform/vcl/ini_file.h"
#include "platform/vcl/services.h"

namespace kursy {

// Reads "proxy.ini" in exeDir (ending with its separator) into Proxy and ProxyPort, both from one
// reading of the file. Never throws: a failure of the reading, an empty exeDir among them, shows
// the "Error" dialog through services.
void ReadProxySettings(TNMHTTP& http, const std::string& exeDir, IServices& services);

// The same over a reader already made: "IP" then "Port" of section "Proxy". A failure skips the
// rest, keeps what was set and shows the "Error" dialog.
void ReadProxySettings(TNMHTTP& http, TCustomIniFile& ini, IServices& services);

// The folder of the running executable, with its trailing separator; empty when the system does
// not tell (the working folder must never stand in for it).
std::string ExecutableDir();

}  // namespace kursy
