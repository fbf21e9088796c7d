/*
 * Runs a copied program in a child process under fixed conditions. Run first checks the loopback
 * guard, then opens standard input, error and output close-on-exec, forks, moves them to 0–2 in
 * the child and execs with only the given environment from "/". The parent then polls waitpid
 * until the program ends or the time-out passes and collects the status and the captured files.
 * ProgramCopy owns a TempFolder that holds the copy, its proxy.ini and the output files.
 */
#include "tests/support/program_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "tests/support/fixtures.h"
#include "tests/support/loopback_guard.h"

namespace kursy::test {
namespace {

namespace fs = std::filesystem;

// A descriptor closed when it goes out of scope; opened close-on-exec, so only what the child
// puts in place with dup2 reaches the program.
class Fd {
  public:
    // Takes ownership of fd; -1 means it holds nothing.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

int OpenOrThrow(const fs::path& path, int flags) {
    // The 0600 mode is used only when O_CREAT creates the file.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path.string());
    return fd;
}

// The descriptor the program gets as 1; -1 for none.
int OpenStandardOutput(StandardOutput out, const fs::path& file) {
    switch (out) {
        case StandardOutput::File:
            // Truncated, so each Run's capture starts empty.
            return OpenOrThrow(file, O_WRONLY | O_CREAT | O_TRUNC);
        case StandardOutput::Full:
            return OpenOrThrow("/dev/full", O_WRONLY);
        case StandardOutput::BrokenPipe: {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) {
                throw std::system_error(errno, std::generic_category(), "pipe2");
            }
            ::close(ends[0]);  // nobody will ever read
            return ends[1];
        }
        case StandardOutput::Closed:
            // Closed yields -1, so the Fd holds nothing and the child closes descriptor 1 itself.
            break;
    }
    return -1;
}

// The pointers point into texts and stay valid only while those strings are neither changed nor
// destroyed. The closing nullptr ends the array as execve needs. texts is non-const so that data()
// gives char*.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProgramCopy::ProgramCopy(const fs::path& program)
    : folder_("kursy-program."), program_(folder_.Path() / program.filename()) {
    fs::copy_file(program, program_);
}

void ProgramCopy::UseLoopbackProxy(std::uint16_t port) const {
    // Written with CRLF line ends.
    WriteProxyIni("[Proxy]\r\nIP=127.0.0.1\r\nPort=" + std::to_string(port) + "\r\n");
}

void ProgramCopy::WriteProxyIni(std::string_view text) const {
    // The temporary stream writes and closes at the end of the statement and replaces any earlier
    // proxy.ini.
    std::ofstream(Dir() / "proxy.ini", std::ios::binary) << text;
}

RunResult ProgramCopy::Run(const std::vector<std::string>& args,
                           const std::vector<std::string>& env, StandardOutput out,
                           std::chrono::seconds timeout) const {
    // Checked before any file is opened or any process is started, so a refusal leaves nothing
    // behind.
    RequireLoopbackOnly(Dir());

    const fs::path outFile = Dir() / "stdout.txt";
    const fs::path errFile = Dir() / "stderr.txt";
    Fd in(OpenOrThrow("/dev/null", O_RDONLY));
    Fd err(OpenOrThrow(errFile, O_WRONLY | O_CREAT | O_TRUNC));
    Fd target(OpenStandardOutput(out, outFile));

    // argv[0] is the copy's full path, and execve also uses it as the file to run.
    std::vector<std::string> argTexts{program_.string()};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = env;
    std::vector<char*> argv = Pointers(argTexts);
    // All allocation is done before fork, because the child may make only async-signal-safe calls.
    std::vector<char*> envp = Pointers(envTexts);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        // Only async-signal-safe calls here: the test has threads of its own.
        struct sigaction action = {};
        // An ignored SIGPIPE stays ignored across exec, so the child sets it explicitly either
        // way; with BrokenPipe, writes then fail with EPIPE instead of killing the program.
        action.sa_handler = out == StandardOutput::BrokenPipe ? SIG_IGN : SIG_DFL;
        ::sigaction(SIGPIPE, &action, nullptr);
        // The signal mask is inherited through exec, so every signal is unblocked.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Exit status 126 marks a failure to set up the child, and 127 below a failed exec.
        if (::dup2(in.Get(), 0) < 0 || ::dup2(err.Get(), 2) < 0) ::_exit(126);
        // With Closed, descriptor 1 is closed and not replaced; close_range then closes every
        // other inherited descriptor from 3 up, the originals of 0–2 included.
        if (out == StandardOutput::Closed) {
            ::close(1);
        } else if (::dup2(target.Get(), 1) < 0) {
            ::_exit(126);
        }
        ::close_range(3, ~0U, 0);
        // Running from "/" keeps the program from finding files through the test's working folder.
        if (::chdir("/") != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The parent closes its copy of the output descriptor once the child has it.
    target.Reset();

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int raw = 0;
    for (;;) {
        // WNOHANG with a 5 ms sleep lets the deadline be checked; a blocking waitpid could wait
        // forever.
        const pid_t ended = ::waitpid(pid, &raw, WNOHANG);
        if (ended == pid) break;
        // EINTR is retried; any other waitpid error throws and leaves the child running.
        if (ended < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category());
        // On time-out the child is killed and reaped before the throw, so no zombie remains.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            throw std::runtime_error(program_.string() + " did not end within the time-out");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    RunResult result;
    // A normal exit sets status, and a signal sets signal and leaves status at -1.
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
    // out is read only with StandardOutput::File; otherwise it stays empty.
    if (out == StandardOutput::File) result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

}  // namespace kursy::test
