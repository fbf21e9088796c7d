#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "platform/http/http_errors.h"
#include "platform/http/tcp_socket.h"
#include "tests/support/loopback_port.h"

namespace kursy {
namespace {

using namespace std::chrono_literals;

// A peer that resets the connection before the request goes out: the one way to make sending
// fail on loopback.
TEST(TcpSocket, SendingToAResetConnectionFails) {
    const test::LoopbackSocket listener = test::BindLoopback(1);

    std::function<void()> hook;
    SliceWaiter waiter(5ms, 2s, 60s, hook);
    TcpSocket socket;
    socket.Connect(listener.address, waiter);
    int accepted = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    linger abort{1, 0};
    ::setsockopt(accepted, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(accepted);
    ::close(listener.fd);

    EXPECT_THROW(socket.SendAll("GET / HTTP/1.0\r\n\r\n", waiter), ETransferFailed);
}

}  // namespace
}  // namespace kursy
