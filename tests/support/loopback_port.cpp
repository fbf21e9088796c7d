#include "tests/support/loopback_port.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kursy::test {
namespace {

[[noreturn]] void Fail(int fd, const char* what) {
    // errno is saved first because close may overwrite it.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw std::system_error(error, std::system_category(), what);
}

}  // namespace

LoopbackSocket BindLoopback(int backlog) {
    LoopbackSocket bound;
    bound.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bound.fd < 0) Fail(bound.fd, "socket");
    bound.address.sin_family = AF_INET;
    // The port stays 0 from the value-initialised address, so bind picks a free one; getsockname
    // below reads which.
    bound.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof bound.address;
    if (::bind(bound.fd, reinterpret_cast<sockaddr*>(&bound.address), length) != 0) {
        Fail(bound.fd, "bind");
    }
    // With the default backlog of 0 the socket is only bound, not listening.
    if (backlog > 0 && ::listen(bound.fd, backlog) != 0) Fail(bound.fd, "listen");
    // length still holds sizeof address, so the full address with the chosen port is written back
    // into bound.address.
    if (::getsockname(bound.fd, reinterpret_cast<sockaddr*>(&bound.address), &length) != 0) {
        Fail(bound.fd, "getsockname");
    }
    return bound;
}

std::uint16_t ClosedLoopbackPort() {
    const LoopbackSocket bound = BindLoopback();
    ::close(bound.fd);
    // The port is read from the local copy after the close; another process may take it before the
    // caller uses it.
    return bound.Port();
}

}  // namespace kursy::test
