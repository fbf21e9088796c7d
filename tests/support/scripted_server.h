#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kursy::test {

// What the server does on one connection once it has read the request. After the last step it
// closes the connection normally unless the reply ends with Reset or Hold.
class Reply {
  public:
    struct Step {
        enum class Kind { Send, Pause, Reset, Hold };
        Kind kind = Kind::Send;
        std::string bytes;                   // Send
        std::chrono::milliseconds pause{0};  // Pause
        std::size_t times = 1;               // Send: the bytes over again, without a gap
    };

    // A 200 response with the body, read until the close.
    static Reply Ok(std::string_view body);

    // The bytes in one write.
    Reply& Send(std::string_view bytes);
    // The bytes times over, back to back: a huge reply without holding it in memory.
    Reply& SendRepeated(std::string_view bytes, std::size_t times);
    // The bytes in writes of the given sizes, taken in turn and repeated, a short gap between.
    Reply& SendInPieces(std::string_view bytes, const std::vector<std::size_t>& sizes,
                        std::chrono::milliseconds gap = std::chrono::milliseconds(2));
    Reply& Pause(std::chrono::milliseconds pause);
    // Ends the connection with a reset (RST) instead of a close.
    Reply& Reset();
    // Keeps the connection open, sending nothing more, until the client closes it.
    Reply& Hold();

    std::vector<Step> steps;
};

// A server on 127.0.0.1 at a free port, on threads of its own. It reads each connection's
// request (up to the empty line that ends the header), records its exact bytes, then plays the
// reply scripted for that connection: replies[i] for the i-th connection, or the same reply for
// every connection when made with Repeating. Connections run side by side.
class ScriptedServer {
  public:
    explicit ScriptedServer(std::vector<Reply> replies);
    static ScriptedServer Repeating(Reply reply);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t Port() const { return port_; }

    // The request bytes of each connection so far, in the order the connections came.
    std::vector<std::string> Requests() const;
    // How many connections have been accepted.
    std::size_t Connections() const;
    // True once every scripted reply has been played to its end (a Hold ends when the client
    // closes); with Repeating, once every accepted connection has. False after the time-out.
    bool WaitUntilDone(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  private:
    ScriptedServer(std::vector<Reply> replies, bool repeating);
    void Accept();
    void Serve(int fd, std::size_t index);
    bool Sleep(std::chrono::milliseconds pause) const;  // false when stopping

    std::vector<Reply> replies_;
    bool repeating_;
    int listener_ = -1;
    int stopRead_ = -1;  // readable once the server is stopping
    int stopWrite_ = -1;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requests_;
    std::size_t finished_ = 0;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace kursy::test
