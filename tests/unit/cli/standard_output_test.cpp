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

TEST(WriteAll, WritesEverythingThroughAPipeSmallerThanTheText) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
    const std::string text(100000, 'x');
    std::string read;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) read.append(buffer, got);
    });

    WriteAll(ends[1], text);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);

    EXPECT_EQ(read, text);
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
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string read;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) read.append(buffer, got);
    });
    std::string sent;
    {
        BufferedOutput out(ends[1]);
        for (std::size_t size : {1u, 70000u, 5u, 65536u, 3u, 200000u, 0u, 7u}) {
            const std::string piece(size, static_cast<char>('a' + sent.size() % 26));
            out.Write(piece);
            sent += piece;
        }
        out.Flush();
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);

    EXPECT_EQ(read, sent);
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
