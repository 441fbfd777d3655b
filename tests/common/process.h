// Runs the project's programs for end-to-end tests: ecr-sim in the background, ecrcmd with
// its standard input given and its standard output collected.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

inline std::string binPath(const std::string& rel) {
    return std::string(TALVEXIO_BIN_DIR) + "/" + rel;
}

// ecr-sim on its own pseudo-terminal; stopped (SIGTERM) on destruction.
class SimProcess {
  public:
    // Returns only once the simulator has printed its first line, so path() is ready for use as
    // soon as the object exists.
    explicit SimProcess(std::vector<std::string> args = {}) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            // argv holds bare pointers into these strings, so they must stay alive and unchanged
            // until execv().
            std::vector<std::string> all{binPath("sim/ecr-sim")};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv() fails. _exit() skips the exit handlers and buffered output
            // copied from the test process.
            _exit(127);
        }
        // While the parent held this write end, the read below would never see end of file if the
        // child died silently.
        close(out[1]);
        // The first line is the slave path.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
        close(out[0]);
        if (path_.empty()) throw std::runtime_error("ecr-sim did not start");
    }
    ~SimProcess() {
        // A pid of -1 passed to kill() would signal every process the user may signal. The wait
        // afterwards reaps the child and returns once it is gone.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st;
            waitpid(pid_, &st, 0);
        }
    }
    // A copy would stop and wait for the same process a second time.
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    const std::string& path() const { return path_; }

  private:
    pid_t pid_ = -1;
    std::string path_;
};

// Runs a program with `input` on its standard input; returns its standard output.
inline std::string runWithInput(const std::vector<std::string>& args, const std::string& input,
                                int* exit_code = nullptr) {
    char in_name[] = "/tmp/talvexio-in-XXXXXX";
    int fd = mkstemp(in_name);
    if (fd < 0) throw std::runtime_error("mkstemp");
    if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("write");
    // The child shares this file offset; without the rewind it would start at the end and read no
    // input.
    lseek(fd, 0, SEEK_SET);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 0);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fd);
    // The name can go now: the child's open descriptor keeps the file alive until it is closed.
    unlink(in_name);
    close(out[1]);
    std::string output;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int st = 0;
    // Waiting comes after the output is drained, since a child blocked on a full pipe would never
    // exit.
    waitpid(pid, &st, 0);
    // A normal exit gives its own code, 127 if the program could not be started; death by a signal
    // gives -1.
    if (exit_code) *exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return output;
}

}  // namespace testing_support
