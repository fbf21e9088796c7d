#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "http_errors.h"
#include "tcp_socket.h"

namespace kursy {
namespace {

using namespace std::chrono_literals;

// A peer that resets the connection before the request goes out: the one way to make sending
// fail on loopback.
TEST(TcpSocket, SendingToAResetConnectionFails) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    std::function<void()> hook;
    SliceWaiter waiter(5ms, 2s, 60s, hook);
    TcpSocket socket;
    socket.Connect(address, waiter);
    int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    linger abort{1, 0};
    ::setsockopt(accepted, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(accepted);
    ::close(listener);

    EXPECT_THROW(socket.SendAll("GET / HTTP/1.0\r\n\r\n", waiter), ETransferFailed);
}

}  // namespace
}  // namespace kursy
