// ecrcmd against ecr-sim: lines in, result lines out, nothing else on standard output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "process.h"

using testing_support::binPath;
using testing_support::runWithInput;
using testing_support::SimProcess;

TEST(Ecrcmd, RunsLinesAgainstTheSimulatedRegister) {
    SimProcess sim;
    int rc = -1;
    const std::string out =
        runWithInput({binPath("tools/ecrcmd"), "--device", sim.path(), "--port", "3"},
                     "open_port;3;115200;\r\n"
                     "empty_cmd;a;b;\n"
                     "bogus;\n"
                     "get_last_error;\n"
                     "close_port;\n"
                     "get_status;\n",
                     &rc);
    // The exit code stays 0 although two of the commands report errors; those show only in the
    // result lines.
    EXPECT_EQ(rc, 0);
    std::vector<std::string> lines;
    size_t start = 0;
    // Takes only text closed by a line feed and keeps empty lines, which matters because
    // close_port answers with one.
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(out.substr(start, nl - start));
    ASSERT_EQ(lines.size(), 6u) << out;
    EXPECT_EQ(lines[0].size(), 32u) << lines[0];  // the register's version text
    EXPECT_EQ(lines[1], "a _ b _ ");
    EXPECT_EQ(lines[2], "300;");
    // rfind with position 0 is a prefix test. The 300 left by the bogus line is what
    // get_last_error reports.
    EXPECT_EQ(lines[3].rfind("300;300-", 0), 0u);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "305;");
}

// mk_pers writes the identity record given on the command line, and nothing without one.
TEST(Ecrcmd, PersonalizationTakesTheIdentityOption) {
    SimProcess sim;
    const std::string lines = "open_port;1;115200;\nmk_pers;\n";
    int rc = -1;
    std::string out = runWithInput({binPath("tools/ecrcmd"), "--device", sim.path(),
                                    "--pers-identity", "12345678901234567890КВ0123456789"},
                                   lines, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_NE(out.find('\n'), std::string::npos) << out;
    // Skips the first line, the answer to open_port, and compares all the rest, so extra output
    // would fail as well.
    EXPECT_EQ(out.substr(out.find('\n') + 1), "0;\n");
    out = runWithInput({binPath("tools/ecrcmd"), "--device", sim.path()}, lines, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_NE(out.find('\n'), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.find('\n') + 1), "307;\n");
    // The option comes last without its value: exit code 2 and no output.
    EXPECT_EQ(runWithInput({binPath("tools/ecrcmd"), "--device", "/x", "--pers-identity"}, "", &rc),
              "");
    EXPECT_EQ(rc, 2);
}

TEST(Ecrcmd, BadArgumentsAreRefused) {
    // Starts at a value other than the expected 2, so an exit code that was never stored cannot
    // pass.
    int rc = 0;
    EXPECT_EQ(runWithInput({binPath("tools/ecrcmd")}, "", &rc), "");
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(runWithInput({binPath("tools/ecrcmd"), "--device", "/x", "--port", "x"}, "", &rc),
              "");
    EXPECT_EQ(rc, 2);
}

TEST(Ecrcmd, UnmappedPortGives301) {
    int rc = -1;
    const std::string out = runWithInput({binPath("tools/ecrcmd"), "--device", "/dev/null-no-such"},
                                         "open_port;1;9600;\nopen_port;2;9600;\n", &rc);
    // One empty result line per command keeps output in step with input even when the port does
    // not open.
    EXPECT_EQ(out, "\n\n");
    EXPECT_EQ(rc, 0);
}

namespace {

// ecrcmd with its standard input kept open, so that a test can signal it mid-way.
class Running {
  public:
    // Two pipes join the processes: in_ feeds the child's standard input and out_ reads its
    // standard output. Standard error stays shared with the test.
    explicit Running(const std::vector<std::string>& args) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]);
            // If the child kept this write end, it would hold its own input open and never see end
            // of file there.
            close(in[1]);
            close(out[0]);
            close(out[1]);
            std::vector<std::string> copy = args;
            std::vector<char*> argv;
            // execv takes non-const pointers and a null terminator, hence the writable copy of the
            // arguments.
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process; waitExit then returns 127.
            _exit(127);
        }
        close(in[0]);
        // While the parent held this write end, output() would never reach end of file.
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Running() {
        // pid_ is -1 once waitExit has reaped the child, and kill(-1, ...) would signal every
        // process the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(in_);
        close(out_);
    }
    void send(const std::string& text) {
        // ASSERT_EQ returns from the function on failure, which gtest allows only in void
        // functions.
        ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The exit code, or -1 when it was killed or did not end in time.
    int waitExit(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int st = 0;
        // With WNOHANG the result is 0 while the child runs, so this polls every 10 ms until the
        // limit. After a timeout pid_ is kept, and the destructor kills the child.
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) return -1;
            usleep(10000);
        }
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // Blocks until the child's standard output is closed, so call it after waitExit; what was
    // printed before the exit is still in the pipe.
    std::string output() {
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
        return s;
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

}  // namespace

TEST(Ecrcmd, AStopSignalEndsTheRunningExchange) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        // A register that only ever answers "wait": the exchange would not end by itself.
        SimProcess sim({"--fault", "syn-only"});
        Running cmd({binPath("tools/ecrcmd"), "--device", sim.path()});
        cmd.send("open_port;1;115200;\n");
        // Gives ecrcmd time to start and enter the exchange before the signal is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(cmd.pid(), sig);
        // 130 for SIGINT and 143 for SIGTERM. ecrcmd must exit by itself with that code, as death
        // by the signal would give -1.
        EXPECT_EQ(cmd.waitExit(std::chrono::seconds(3)), 128 + sig);
        // The stopped command still printed its result line.
        EXPECT_EQ(cmd.output().find('\n') != std::string::npos, true);
    }
}

TEST(Ecrcmd, AStopSignalWhileWaitingForInput) {
    SimProcess sim;
    Running cmd({binPath("tools/ecrcmd"), "--device", sim.path()});
    cmd.send("empty_cmd;a;\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(cmd.pid(), SIGTERM);
    // The input pipe is still open here, so the exit cannot come from end of file.
    EXPECT_EQ(cmd.waitExit(std::chrono::seconds(3)), 128 + SIGTERM);
    EXPECT_EQ(cmd.output(), "a _ \n");
}
