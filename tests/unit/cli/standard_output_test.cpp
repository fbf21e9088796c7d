#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

namespace kursy {
namespace {

// A pipe whose read end a thread drains, in small reads, into what arrived.
class DrainedPipe {
  public:
    DrainedPipe() {
        if (::pipe(ends_) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        reader_ = std::thread([this] {
            char buffer[1000];
            ssize_t got = 0;
            while ((got = ::read(ends_[0], buffer, sizeof buffer)) > 0) read_.append(buffer, got);
        });
    }
    DrainedPipe(const DrainedPipe&) = delete;
    DrainedPipe& operator=(const DrainedPipe&) = delete;
    ~DrainedPipe() {
        if (reader_.joinable()) Finish();
    }

    int WriteEnd() const { return ends_[1]; }

    // Closes the write end and gives all that came through.
    std::string Finish() {
        ::close(ends_[1]);
        reader_.join();
        ::close(ends_[0]);
        return read_;
    }

  private:
    int ends_[2] = {-1, -1};
    std::string read_;
    std::thread reader_;
};

TEST(WriteAll, WritesEverythingThroughAPipeSmallerThanTheText) {
    DrainedPipe pipe;
    ::fcntl(pipe.WriteEnd(), F_SETPIPE_SZ, 4096);
    const std::string text(100000, 'x');

    WriteAll(pipe.WriteEnd(), text);

    EXPECT_EQ(pipe.Finish(), text);
}

TEST(WriteAll, ThrowsTheSystemsReason) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    try {
        WriteAll(full, "x");
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), ENOSPC);
    }
    ::close(full);
}

// Pieces smaller and larger than its buffer arrive whole and in order, and a failure of the
// descriptor surfaces at the latest from Flush.
TEST(BufferedOutput, KeepsTheOrderOfPiecesOfEverySize) {
    DrainedPipe pipe;
    std::string sent;
    {
        BufferedOutput out(pipe.WriteEnd());
        for (std::size_t size : {1u, 70000u, 5u, 65536u, 3u, 200000u, 0u, 7u}) {
            const std::string piece(size, static_cast<char>('a' + sent.size() % 26));
            out.Write(piece);
            sent += piece;
        }
        out.Flush();
    }

    EXPECT_EQ(pipe.Finish(), sent);
}

TEST(BufferedOutput, AFailureSurfacesFromFlush) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    BufferedOutput out(full);
    out.Write("x");
    EXPECT_THROW(out.Flush(), std::system_error);
    ::close(full);
}

}  // namespace
}  // namespace kursy
