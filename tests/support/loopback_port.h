#pragma once

#include <netinet/in.h>

#include <cstdint>

namespace kursy::test {

// A TCP socket on 127.0.0.1 at a port the system picked; the caller closes fd.
struct LoopbackSocket {
    int fd = -1;
    sockaddr_in address{};  // with the port

    std::uint16_t Port() const { return ntohs(address.sin_port); }
};

// A new close-on-exec socket bound to 127.0.0.1, listening when backlog is above 0. Throws
// std::system_error when the system refuses.
LoopbackSocket BindLoopback(int backlog = 0);

// A port on 127.0.0.1 that was free a moment ago and that nobody listens on.
std::uint16_t ClosedLoopbackPort();

}  // namespace kursy::test
