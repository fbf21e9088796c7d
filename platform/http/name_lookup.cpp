/*
 * Turns a host name into an IPv4 address for an exchange. A dotted address is parsed in place, and
 * an empty name or one with a colon fails at once. Any other name goes to a resolver on a detached
 * thread, and its answer comes back through a promise and future that the SliceWaiter polls slice
 * by slice. ResolveWithSystem is the default resolver, asking getaddrinfo for IPv4 stream
 * addresses.
 */
#include "platform/http/name_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/http/http_errors.h"

namespace kursy {

std::optional<in_addr> ResolveWithSystem(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only the first result of the list is used; a failed call leaves nothing to free.
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    // With AF_INET in the hints, ai_addr points at a sockaddr_in; the address is copied out before
    // the list is freed.
    in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return address;
}

in_addr FindAddress(const std::string& name, SliceWaiter& waiter, const NameResolver& resolve) {
    if (name.empty() || name.find(':') != std::string::npos) {
        throw EHostNotFound("Host not found: " + name);
    }
    in_addr address{};
    if (::inet_pton(AF_INET, name.c_str(), &address) == 1) return address;

    // Detached, so a look-up that never answers cannot hold up the time-out; the promise keeps
    // the shared state alive for it.
    std::promise<std::optional<in_addr>> promise;
    std::future<std::optional<in_addr>> result = promise.get_future();
    // resolve and name are captured by value, because the thread may outlive this call once the
    // waiter throws.
    std::thread([promise = std::move(promise), resolve, name]() mutable {
        try {
            promise.set_value(resolve(name));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }).detach();
    waiter.Wait(
        [&result](std::chrono::milliseconds slice) {
            // Each call waits at most one slice on the future, so the waiter regains control
            // between slices.
            return result.wait_for(slice) == std::future_status::ready;
        },
        "the address of " + name);
    // Reached only once the future is ready; rethrows whatever the resolver threw.
    std::optional<in_addr> found = result.get();
    if (!found) throw EHostNotFound("Host not found: " + name);
    return *found;
}

}  // namespace kursy
