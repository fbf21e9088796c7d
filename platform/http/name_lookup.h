#pragma once

#include <netinet/in.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/http/slice_waiter.h"

namespace kursy {

// Finds the IPv4 address of a name; nullopt when it cannot be found. May block: runs on a thread
// of its own.
using NameResolver = std::function<std::optional<in_addr>(const std::string& name)>;

// The system's look-up (getaddrinfo).
std::optional<in_addr> ResolveWithSystem(const std::string& name);

// A dotted IPv4 address as it stands; an empty name, or one with a colon, fails at once without a
// look-up; any other name is looked up off this thread while the waiter waits.
// Throws EHostNotFound, or ETimedOut from the waiter.
in_addr FindAddress(const std::string& name, SliceWaiter& waiter,
                    const NameResolver& resolve = ResolveWithSystem);

}  // namespace kursy
