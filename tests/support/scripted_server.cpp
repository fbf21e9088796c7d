/*
 * A loopback HTTP server plays scripted replies to whatever connects. The constructor binds a
 * listening socket and starts the Accept thread. Each accepted connection gets its own Serve
 * thread and an index in arrival order. Serve reads the request head, stores it in requests_ and
 * runs the steps of the reply with that index, or of the single reply when repeating. All threads
 * watch one stop pipe that the destructor writes; mutex_ guards requests_, connections_ and
 * finished_, and changed_ is signalled as each connection ends.
 */
#include "tests/support/scripted_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "tests/support/loopback_port.h"

namespace kursy::test {
namespace {

// Serve replies after this long even when the request head has not ended.
constexpr std::chrono::seconds kRequestWait{5};

[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::system_category(), what);
}

bool HeaderEnded(const std::string& request) {
    // A blank line with bare LF also ends the head, so clients that send LF-only lines are served
    // too.
    return request.find("\r\n\r\n") != std::string::npos ||
           request.find("\n\n") != std::string::npos;
}

// The socket is non-blocking, so a client that stops reading cannot hold up stopping.
bool SendAll(int fd, int stop, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a peer that has gone into EPIPE instead of a SIGPIPE that would end
        // the test process.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        // A would-block, EINTR or zero-byte send waits for room below; any other error gives up
        // the connection.
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        std::array<pollfd, 2> wait{{{fd, POLLOUT, 0}, {stop, POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0 && errno != EINTR) return false;
        // A readable stop pipe ends the send at once.
        if (wait[1].revents != 0) return false;
    }
    return true;
}

}  // namespace

Reply Reply::Ok(std::string_view body) {
    Reply reply;
    // The body follows a fixed 200 head that declares text/xml.
    reply.Send("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n").Send(body);
    return reply;
}

Reply& Reply::Send(std::string_view bytes) {
    steps.push_back({Step::Kind::Send, std::string(bytes), {}});
    return *this;
}

Reply& Reply::SendRepeated(std::string_view bytes, std::size_t times) {
    // The bytes are stored once, and Serve sends them times times in a row.
    steps.push_back({Step::Kind::Send, std::string(bytes), {}, times});
    return *this;
}

Reply& Reply::SendInPieces(std::string_view bytes, const std::vector<std::size_t>& sizes,
                           std::chrono::milliseconds gap) {
    for (std::size_t i = 0; !bytes.empty(); ++i) {
        // Sizes are used in turn: 10 bytes with sizes {3, 4} go as 3, 4, 3. With empty sizes
        // everything goes in one piece. A size of 0 is raised to 1 so the loop always moves on.
        std::size_t size = sizes.empty() ? bytes.size() : sizes[i % sizes.size()];
        size = std::max<std::size_t>(1, std::min(size, bytes.size()));
        // The gap goes only between pieces, never before the first.
        if (i > 0) Pause(gap);
        Send(bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
    return *this;
}

Reply& Reply::Pause(std::chrono::milliseconds pause) {
    steps.push_back({Step::Kind::Pause, {}, pause});
    return *this;
}

Reply& Reply::Reset() {
    // Serve turns this into an SO_LINGER of 0, so the close that follows sends a reset.
    steps.push_back({Step::Kind::Reset, {}, {}});
    return *this;
}

Reply& Reply::Hold() {
    // Serve keeps the connection open until the client closes it or the server stops, and runs no
    // later steps.
    steps.push_back({Step::Kind::Hold, {}, {}});
    return *this;
}

ScriptedServer::ScriptedServer(std::vector<Reply> replies)
    : ScriptedServer(std::move(replies), false) {}

ScriptedServer ScriptedServer::Repeating(Reply reply) {
    return ScriptedServer({std::move(reply)}, true);
}

ScriptedServer::ScriptedServer(std::vector<Reply> replies, bool repeating)
    : replies_(std::move(replies)), repeating_(repeating) {
    std::array<int, 2> stop{};
    // Nothing ever reads the stop pipe, so after the destructor's one write it stays readable and
    // wakes every poll that watches it.
    if (::pipe2(stop.data(), O_CLOEXEC) != 0) Fail("pipe2");
    stopRead_ = stop[0];
    stopWrite_ = stop[1];
    // The listener queues up to 16 connections not yet accepted.
    const LoopbackSocket listener = BindLoopback(16);
    listener_ = listener.fd;
    port_ = listener.Port();
    // The thread starts only after listener_ and the stop pipe exist, since Accept polls both.
    acceptor_ = std::thread(&ScriptedServer::Accept, this);
}

ScriptedServer::~ScriptedServer() {
    char stop = 1;
    // Retried on EINTR so the stop byte surely gets written.
    while (::write(stopWrite_, &stop, 1) < 0 && errno == EINTR) {
    }
    // The acceptor is joined first, so connections_ no longer grows while its threads are joined.
    acceptor_.join();
    // Every wait in Serve also watches the stop pipe, so these joins return even when a reply
    // pauses or holds.
    for (std::thread& connection : connections_) connection.join();
    ::close(listener_);
    ::close(stopRead_);
    ::close(stopWrite_);
}

std::vector<std::string> ScriptedServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t ScriptedServer::Connections() const {
    std::lock_guard lock(mutex_);
    // Counts accepted connections, one requests_ slot each, including those still reading.
    return requests_.size();
}

bool ScriptedServer::WaitUntilDone(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] {
        // When repeating, done means every connection accepted so far has finished, which is also
        // true with none. Otherwise done means at least as many connections have finished as there
        // are replies; extra connections count too.
        return repeating_ ? finished_ == requests_.size() : finished_ >= replies_.size();
    });
}

void ScriptedServer::Accept() {
    for (;;) {
        std::array<pollfd, 2> wait{{{listener_, POLLIN, 0}, {stopRead_, POLLIN, 0}}};
        // A poll error other than EINTR ends accepting for good.
        if (::poll(wait.data(), wait.size(), -1) < 0 && errno != EINTR) return;
        if (wait[1].revents != 0) return;
        if (wait[0].revents == 0) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // A failed accept is skipped and the loop waits again.
        if (fd < 0) continue;
        // The slot and the thread are added under one lock, so index follows arrival order and
        // requests_[index] exists before Serve writes it.
        std::lock_guard lock(mutex_);
        std::size_t index = requests_.size();
        requests_.emplace_back();
        connections_.emplace_back(&ScriptedServer::Serve, this, fd, index);
    }
}

bool ScriptedServer::Sleep(std::chrono::milliseconds pause) const {
    pollfd stop{stopRead_, POLLIN, 0};
    // True when the whole pause passed; false when the stop pipe woke it or poll failed.
    return ::poll(&stop, 1, static_cast<int>(pause.count())) == 0;
}

void ScriptedServer::Serve(int fd, std::size_t index) {
    // TCP_NODELAY sends small writes at once, so pieces separated by pauses reach the client
    // separately.
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    std::string request;
    auto deadline = std::chrono::steady_clock::now() + kRequestWait;
    std::array<char, 4096> buffer{};
    // Reading ends at the end of the head, at the deadline, on stop, end of file or error; bytes
    // past the head may be kept as well.
    while (!HeaderEnded(request) && std::chrono::steady_clock::now() < deadline) {
        std::array<pollfd, 2> wait{{{fd, POLLIN, 0}, {stopRead_, POLLIN, 0}}};
        // The 50 ms poll time-out lets the deadline be checked again.
        if (::poll(wait.data(), wait.size(), 50) <= 0) continue;
        if (wait[1].revents != 0) break;
        ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received <= 0) break;
        request.append(buffer.data(), static_cast<std::size_t>(received));
    }
    {
        std::lock_guard lock(mutex_);
        // Stored even when incomplete, so Requests() shows what arrived.
        requests_[index] = request;
    }

    static const Reply kNone;
    // A connection beyond the scripted replies gets the empty kNone and is closed without an
    // answer.
    const Reply& reply = repeating_                ? replies_.front()
                         : index < replies_.size() ? replies_[index]
                                                   : kNone;
    bool open = true;
    for (const Reply::Step& step : reply.steps) {
        if (!open) break;
        switch (step.kind) {
            case Reply::Step::Kind::Send:
                for (std::size_t i = 0; open && i < step.times; ++i) {
                    open = SendAll(fd, stopRead_, step.bytes);
                }
                break;
            case Reply::Step::Kind::Pause:
                open = Sleep(step.pause);
                break;
            case Reply::Step::Kind::Reset: {
                // l_onoff 1 with l_linger 0 makes the close below send a reset instead of an
                // orderly end.
                linger abort{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                open = false;
                break;
            }
            case Reply::Step::Kind::Hold:
                for (;;) {
                    std::array<pollfd, 2> wait{{{fd, POLLIN, 0}, {stopRead_, POLLIN, 0}}};
                    if (::poll(wait.data(), wait.size(), -1) < 0 && errno != EINTR) break;
                    if (wait[1].revents != 0) break;
                    // The client's bytes are thrown away; when it closes (0) or fails, the hold
                    // ends.
                    if (wait[0].revents != 0 && ::recv(fd, buffer.data(), buffer.size(), 0) <= 0) {
                        break;
                    }
                }
                open = false;
                break;
        }
    }
    ::close(fd);
    // finished_ grows only after the close, so WaitUntilDone returns once the client can see the
    // end.
    std::lock_guard lock(mutex_);
    ++finished_;
    changed_.notify_all();
}

}  // namespace kursy::test
