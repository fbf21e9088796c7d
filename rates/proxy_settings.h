#pragma once

#include <string>

#include "nmhttp.h"
#include "services.h"

namespace kursy {

// Reads "proxy.ini" in exeDir (ending with its separator) into Proxy and ProxyPort. Never
// throws: a failure of the reading shows the "Error" dialog through services.
void ReadProxySettings(TNMHTTP& http, const std::string& exeDir, IServices& services);

// The folder of the running executable, with its trailing separator.
std::string ExecutableDir();

}  // namespace kursy
