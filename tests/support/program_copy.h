#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace kursy::test {

// Where a run's standard output goes.
enum class StandardOutput {
    File,        // captured, see RunResult::out
    Closed,      // descriptor 1 closed
    Full,        // /dev/full: every write fails with ENOSPC
    BrokenPipe,  // a pipe whose reading end is closed, SIGPIPE ignored: writes fail with EPIPE
};

struct RunResult {
    int status = -1;  // exit status; -1 when a signal ended the program
    int signal = 0;   // the signal that ended it, if any
    std::string out;  // standard output, with StandardOutput::File
    std::string err;  // standard error
};

// A built program copied into a temporary folder of its own, as a user puts it, to run from another
// working folder with a bare environment. It runs only where it cannot reach past this machine
// (loopback_guard.h): give it a proxy.ini naming a loopback server, or run in unshare -n.
class ProgramCopy {
  public:
    explicit ProgramCopy(const std::filesystem::path& program);
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::filesystem::path& Dir() const { return folder_.Path(); }

    // proxy.ini beside the copy naming a proxy at 127.0.0.1:port.
    void UseLoopbackProxy(std::uint16_t port) const;
    void WriteProxyIni(std::string_view text) const;

    // Runs the copy with args and the environment env alone, from "/", standard input from
    // /dev/null. Throws std::logic_error, running nothing, when the guard refuses; a program that
    // has not ended after the time-out is killed and the call throws std::runtime_error.
    RunResult Run(const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {"LC_ALL=C"},
                  StandardOutput out = StandardOutput::File,
                  std::chrono::seconds timeout = std::chrono::seconds(60)) const;

  private:
    TempFolder folder_;
    std::filesystem::path program_;
};

}  // namespace kursy::test
