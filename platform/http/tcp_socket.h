#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <string_view>

#include "platform/http/slice_waiter.h"

namespace kursy {

// One non-blocking TCP connection; closed when the object goes. Every wait goes through the
// waiter, so it runs in slices and ends on silence.
class TcpSocket {
  public:
    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Throws EConnectFailed when the peer refuses or cannot be reached.
    void Connect(const sockaddr_in& peer, SliceWaiter& waiter);
    // Throws ETransferFailed; a peer that went away does not raise SIGPIPE.
    void SendAll(std::string_view bytes, SliceWaiter& waiter);
    // The bytes now available, at most size; 0 when the peer has closed. Throws ETransferFailed
    // on a receive error, a reset for one.
    std::size_t Receive(char* buffer, std::size_t size, SliceWaiter& waiter);
    // Ends the connection both ways at once, so the peer sees it closed even while this side's
    // wait has yet to unwind; the descriptor itself stays until the object goes.
    void Shutdown() noexcept;

  private:
    int fd_;
};

}  // namespace kursy
