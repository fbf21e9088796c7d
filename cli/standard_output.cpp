#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kursy {

void HoldClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free number, which is fd; read-only, so writes fail with EBADF
        // as they would have on the closed descriptor.
        const int stand_in = ::open("/dev/null", O_RDONLY);
        if (stand_in != fd && stand_in >= 0) ::close(stand_in);
    }
}

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category());
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

namespace {

constexpr std::size_t kOutputPiece = std::size_t{64} * 1024;

}  // namespace

void BufferedOutput::Write(std::string_view text) {
    if (buffer_.size() + text.size() > kOutputPiece) Flush();
    if (text.size() >= kOutputPiece) {
        WriteAll(fd_, text);
        return;
    }
    buffer_.append(text);
}

void BufferedOutput::Flush() {
    WriteAll(fd_, buffer_);
    buffer_.clear();
}

}  // namespace kursy
