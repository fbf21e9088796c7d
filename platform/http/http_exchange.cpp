#include "platform/http/http_exchange.h"

#include <arpa/inet.h>

#include <array>
#include <stop_token>

#include "platform/http/name_lookup.h"
#include "platform/http/tcp_socket.h"

namespace kursy {

ResponseReader CarryOutExchange(const ExchangeRequest& request, std::size_t maxSize,
                                SliceWaiter& waiter) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr = FindAddress(request.peerHost, waiter);
    peer.sin_port = htons(request.peerPort);

    TcpSocket socket;
    // Ended from a wait nested deeper than this one (another window's load), the connection
    // closes now, not when the waits above it have returned.
    const std::stop_callback closeOnStop(waiter.StopToken(), [&socket] { socket.Shutdown(); });
    socket.Connect(peer, waiter);
    socket.SendAll(request.text, waiter);

    ResponseReader response(maxSize);
    std::array<char, 16384> buffer{};
    while (!response.Complete()) {
        std::size_t received = socket.Receive(buffer.data(), buffer.size(), waiter);
        if (received == 0) {
            response.Close();
            break;
        }
        response.Feed({buffer.data(), received});
    }
    return response;
}

}  // namespace kursy
