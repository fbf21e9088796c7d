#include "platform/http/http_exchange.h"

#include <arpa/inet.h>

#include <array>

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
