#pragma once

#include <string>

namespace kursy::test {

// The exact request head the client sends for target to host: the Proxy-Connection line when it
// goes through a proxy, the Cookie line when a cookie is given, the fixed Accept and Content-type
// lines, and the empty line.
std::string ExpectedRequest(const std::string& target, const std::string& host, bool proxy,
                            const char* cookie = nullptr);

// The request for path sent to 127.0.0.1 directly.
std::string DirectRequest(const std::string& path, const char* cookie = nullptr);
// The request for the whole url of host sent through a proxy.
std::string ProxiedRequest(const std::string& url, const std::string& host,
                           const char* cookie = nullptr);

}  // namespace kursy::test
