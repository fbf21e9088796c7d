#pragma once

#include <string>
#include <string_view>

#include "cli/text_sink.h"

namespace kursy {

// Gives each of the standard descriptors 0, 1 and 2 that is closed a stand-in that refuses
// writes with EBADF, so that no file or socket the program opens later takes its number and
// receives what was meant for the terminal. Call first thing.
void HoldClosedStandardDescriptors();

// Writes all of text to fd; throws std::system_error with the system's reason when it cannot.
void WriteAll(int fd, std::string_view text);

// Text for fd, written in pieces of 64 KiB however small the pieces handed over: a long output
// costs neither a copy of itself nor a system call per row. Write and Flush throw as WriteAll
// does; what is not flushed when it is destroyed is not written.
class BufferedOutput final : public TextSink {
  public:
    explicit BufferedOutput(int fd) : fd_(fd) {}
    void Write(std::string_view text) override;
    void Flush();

  private:
    int fd_;
    std::string buffer_;
};

}  // namespace kursy
