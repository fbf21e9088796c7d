#pragma once

#include <optional>
#include <string>

#include "url.h"

namespace kursy {

// The request header of a GET of url, ended by its empty line. Through a proxy the target is the
// whole URL and "Proxy-Connection: Keep-Alive" follows the request line.
std::string RequestText(const std::string& url, const HttpUrl& parts, bool viaProxy,
                        const std::optional<std::string>& cookie);

}  // namespace kursy
