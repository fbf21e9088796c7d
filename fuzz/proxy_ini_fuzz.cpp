#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vcl/ini_file.h"
#include "platform/vcl/str_to_int.h"

// Whatever a proxy.ini holds, reading it gives a value within the length bound and a port that
// reads back the same, and never fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ip = kursy::FindIniValue(text, "Proxy", "IP");
    if (ip && ip->size() > 2047) std::abort();
    auto port = kursy::FindIniValue(text, "proxy", "PORT");
    if (port) {
        if (port->size() > 2047) std::abort();
        auto number = kursy::TryStrToInt(*port);
        if (number && kursy::StrToIntDef(*port, *number == 0 ? 1 : 0) != *number) std::abort();
    }
    // The port syntax on its own, over the raw bytes.
    auto number = kursy::TryStrToInt(text);
    if (number && kursy::TryStrToInt(std::to_string(*number)) != number) std::abort();
    return 0;
}
