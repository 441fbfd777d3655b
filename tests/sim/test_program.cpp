// The ecr-sim program: its first line, its switches, and its exit on a signal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pty_client.h"

using namespace simtest;

// Runs the built simulator program as a child process and checks it from outside: its output, its
// answers on the line and its exit status. Program spawns the child with standard output on a
// pipe; the first line read from it is the terminal path that a PtyClient can open. A test ends
// its child through signalAndWait() or wait(), and the destructor kills one that a failed
// assertion left running.
extern char** environ;

namespace {

const std::string kProgram = std::string(TALVEXIO_BIN_DIR) + "/sim/ecr-sim";

class Program {
  public:
    // args is taken by value because argv points into these strings, which must stay alive until
    // posix_spawn returns. The program name is inserted before the pointers are collected, since
    // inserting can move the strings.
    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), kProgram);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        const int rc = posix_spawn(&pid_, kProgram.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        // The parent's copy of the write end is closed by now; if it stayed open, rest() would
        // never see end of file.
        out_ = out[0];
        if (rc != 0) throw std::runtime_error("cannot start " + kProgram);
    }
    ~Program() {
        // pid_ is -1 once wait() has collected the child, so a process number that may since have
        // been reused is not signalled.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }

    // Up to the first newline, or what came before the program ended or the time ran out.
    std::string line(std::chrono::milliseconds timeout = 5000ms) {
        std::string s;
        const auto end = Clock::now() + timeout;
        char ch = 0;
        while (Clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            // Waits in slices of 100 ms so the deadline is checked again; a timeout and an
            // interrupted poll both land here.
            if (::poll(&p, 1, 100) <= 0) continue;
            // One byte at a time, so what follows the newline stays in the pipe for rest().
            if (::read(out_, &ch, 1) != 1 || ch == '\n') return s;
            s += ch;
        }
        return s;
    }
    // Blocks until the write end closes, which normally means the child has ended.
    std::string rest() {
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out_, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
        return s;
    }
    // The exit status, or -1 when it did not exit normally.
    int signalAndWait(int sig) {
        // Needs a child not yet waited for: afterwards pid_ is -1, which kill() takes as every
        // process the caller may signal.
        kill(pid_, sig);
        return wait();
    }
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

std::string trimmed(const Bytes& b) {
    std::string s(b.begin(), b.end());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The eight zero bytes are two 32-bit zeros, table 0 and record index 0.
Bytes tableZero() {
    return Bytes{'0', '1', 0, 0, 0, 0, 0, 0, 0, 0};
}

}  // namespace

TEST(Program, ServesUntilSignalledAndExitsZero) {
    namespace fs = std::filesystem;
    const fs::path link = fs::temp_directory_path() / ("ecrsim_link_" + std::to_string(getpid()));
    // Both rounds use the same link path, so the second also needs the first to have cleaned up.
    for (int sig : {SIGTERM, SIGINT}) {
        Program p({"--link", link.string(), "--model", "2", "--packet", "10"});
        const std::string slave = p.line();
        ASSERT_TRUE(slave.starts_with("/dev/pts/")) << slave;
        EXPECT_EQ(fs::read_symlink(link).string(), slave);

        PtyClient c(link.string());
        c.sendFrame(tableZero());
        Bytes data;
        int partials = 0;
        ASSERT_TRUE(c.readAnswer(data, &partials));
        EXPECT_EQ(trimmed(data), "KOVA-R 735QX  7351-2");
        EXPECT_EQ(partials, 3);  // 33 bytes, 10 a packet
        EXPECT_EQ(p.signalAndWait(sig), 0);
        // symlink_status() looks at the link itself. Plain exists() on the path follows it and
        // would report false for a leftover link to a terminal that is gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    }
}

TEST(Program, FaultsAndStateFromTheCommandLine) {
    {
        Program p({"--fault", "nak:36"});
        PtyClient c(p.line());
        for (int i = 0; i < 2; ++i) {  // on every command
            c.sendFrame("V0");
            EXPECT_EQ(c.readPacket()->raw, packet(0x15, {36}));
        }
        EXPECT_EQ(p.signalAndWait(SIGTERM), 0);
    }
    {
        // Refusals no register may send, for the link's sake.
        const std::pair<const char*, Bytes> refusals[] = {
            {"nak-zero", packet(0x15, {0})},
            {"eot-zero", packet(0x04, {0})},
            {"nak-no-code", packet(0x15, {})},
            {"eot-no-code", packet(0x04, {})},
        };
        for (const auto& [name, want] : refusals) {
            Program p({"--fault", name});
            PtyClient c(p.line());
            c.sendFrame("V0");
            EXPECT_EQ(c.readPacket()->raw, want) << name;
            EXPECT_EQ(p.signalAndWait(SIGTERM), 0);
        }
    }
    {
        Program p({"--fault", "garbage:00FF"});
        PtyClient c(p.line());
        c.sendFrame("V0");
        EXPECT_EQ(c.read(2), (Bytes{0x00, 0xFF}));
        EXPECT_EQ(p.signalAndWait(SIGTERM), 0);
    }
    const auto state = std::filesystem::temp_directory_path() /
                       ("ecrsim_state_" + std::to_string(getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(state) << "[identity]\nid_text=FROM FILE\n";
    {
        Program p({"--state", state.string()});
        PtyClient c(p.line());
        c.sendFrame(tableZero());
        EXPECT_EQ(trimmed(c.readPacket()->data()), "FROM FILE");
        EXPECT_EQ(p.signalAndWait(SIGTERM), 0);
    }
    std::filesystem::remove(state);
}

TEST(Program, HelpAndBadArguments) {
    {
        Program p({"--help"});
        // Read to the end before waiting: a child blocked on a full pipe would never exit.
        const std::string text = p.rest();
        EXPECT_EQ(p.wait(), 0);
        for (const char* opt :
             {"--link",       "--baud",   "--model",      "--state",      "--packet",
              "--fault",      "silence",  "leading-zero", "unknown-type", "truncated",
              "short-header", "syn-only", "zero-length",  "data-nak",     "garbage",
              "one-short",    "one-long", "nak-zero",     "eot-zero",     "nak-no-code",
              "eot-no-code"})
            EXPECT_NE(text.find(opt), std::string::npos) << opt;
    }
    const std::vector<std::vector<std::string>> bad = {
        {"--fault", "nosuch"},
        {"--fault", "short-header:4"},
        {"--fault", "nak"},
        {"--fault", "nak-zero:1"},
        {"--baud", "fast"},
        {"--model", "5"},
        {"--packet", "0"},
        {"--what"},
        {"--state", "/nonexistent/state.txt"},
    };
    for (const auto& args : bad) {
        Program p(args);
        // wait() has no time limit, so the list is for arguments that make the program end by
        // itself.
        EXPECT_NE(p.wait(), 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}
