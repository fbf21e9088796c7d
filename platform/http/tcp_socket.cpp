/*
 * Wraps one non-blocking IPv4 stream socket whose every wait is handed to the SliceWaiter. Each
 * call first tries the system operation and, only when it would block, polls through the waiter
 * and tries again. Connect, SendAll and Receive share the descriptor made in the constructor.
 * Failures become EConnectFailed or ETransferFailed with the system's text.
 */
#include "platform/http/tcp_socket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/http/http_errors.h"

namespace kursy {
namespace {

// Gives the peer as "address:port", with the port turned from network to host byte order, for
// error messages.
std::string PeerText(const sockaddr_in& peer) {
    char address[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}

}  // namespace

// Non-blocking, so connect, send and recv return at once and every wait runs through the waiter.
// CLOEXEC keeps the descriptor out of child programs.
TcpSocket::TcpSocket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) throw EConnectFailed("Cannot create a socket: " + SystemErrorText(errno));
}

TcpSocket::~TcpSocket() {
    ::close(fd_);
}

void TcpSocket::Connect(const sockaddr_in& peer, SliceWaiter& waiter) {
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return;
    // A non-blocking connect that cannot finish at once reports EINPROGRESS; any other error is
    // final.
    if (errno != EINPROGRESS) {
        throw EConnectFailed("Cannot connect to " + PeerText(peer) + ": " + SystemErrorText(errno));
    }
    // Writability means the attempt has ended, won or failed; SO_ERROR then tells which.
    waiter.WaitForSocket(fd_, POLLOUT, "the connection to " + PeerText(peer));
    int error = 0;
    socklen_t length = sizeof error;
    // When getsockopt itself fails, its own errno is reported as the connect error.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
        throw EConnectFailed("Cannot connect to " + PeerText(peer) + ": " + SystemErrorText(error));
    }
}

void TcpSocket::SendAll(std::string_view bytes, SliceWaiter& waiter) {
    while (!bytes.empty()) {
        // send may take only part of the bytes. The part sent is dropped and the loop goes on
        // until none remain, and EINTR simply retries.
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waiter.WaitForSocket(fd_, POLLOUT, "sending the request");
        } else if (errno != EINTR) {
            throw ETransferFailed("Cannot send the request: " + SystemErrorText(errno));
        }
    }
}

void TcpSocket::Shutdown() noexcept {
    ::shutdown(fd_, SHUT_RDWR);
}

std::size_t TcpSocket::Receive(char* buffer, std::size_t size, SliceWaiter& waiter) {
    for (;;) {
        ssize_t received = ::recv(fd_, buffer, size, 0);
        if (received >= 0) {
            // Runs on 0 (peer closed) as well, so a peer that never makes this side wait still
            // calls the hook and meets the exchange limit.
            waiter.Progress();
            return static_cast<std::size_t>(received);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waiter.WaitForSocket(fd_, POLLIN, "the response");
        } else if (errno != EINTR) {
            throw ETransferFailed("Cannot receive the response: " + SystemErrorText(errno));
        }
    }
}

}  // namespace kursy
