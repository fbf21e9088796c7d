#pragma once

#include <cstdint>
#include <string>

#include "platform/http/response_reader.h"
#include "platform/http/slice_waiter.h"

namespace kursy {

// Where one exchange goes and what it sends.
struct ExchangeRequest {
    std::string peerHost;  // a dotted IPv4 address or a name to look up
    std::uint16_t peerPort = 80;
    std::string text;  // the whole request header
};

// Finds the peer, connects, sends the request and reads the response until the peer closes (or a
// persistent connection's declared length is reached); the connection is closed on return and on
// every failure, and at once when the waiter's token asks a stop.
ResponseReader CarryOutExchange(const ExchangeRequest& request, std::size_t maxSize,
                                SliceWaiter& waiter);

}  // namespace kursy
