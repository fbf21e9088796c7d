#pragma once

#include <string>

#include "ini_file.h"
#include "nmhttp.h"
#include "services.h"

namespace kursy {

// Reads "proxy.ini" in exeDir (ending with its separator) into Proxy and ProxyPort. Never
// throws: a failure of the reading shows the "Error" dialog through services.
void ReadProxySettings(TNMHTTP& http, const std::string& exeDir, IServices& services);

// The same over a reader already made: "IP" then "Port" of section "Proxy". A failure skips the
// rest, keeps what was set and shows the "Error" dialog.
void ReadProxySettings(TNMHTTP& http, TCustomIniFile& ini, IServices& services);

// The folder of the running executable, with its trailing separator. Throws Exception when the
// system does not tell.
std::string ExecutableDir();

}  // namespace kursy
