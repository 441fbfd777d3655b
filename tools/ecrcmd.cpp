// Runs text command lines from standard input on one device and prints each result line.
// SIGINT and SIGTERM end a running exchange between packets; the port is closed and the
// program exits with 128 and the signal's number.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "cp1251.h"
#include "ecr_link.h"

namespace {

volatile std::sig_atomic_t g_signal = 0;
std::atomic<bool>* g_stop = nullptr;  // set before the handler is installed

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler stores the stop request");

extern "C" void onStopSignal(int sig) {
    g_signal = sig;
    if (g_stop) g_stop->store(true);
}

void installStopHandlers(std::atomic<bool>& stop) {
    g_stop = &stop;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a wait for standard input ends with the signal.
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// One line of standard input without its line end; false at the end of input or on a stop
// signal. Read with read(2), which a signal interrupts (the stream library retries).
bool readLine(std::string& line) {
    static std::string buf;
    static bool eof = false;
    line.clear();
    for (;;) {
        const size_t nl = buf.find('\n');
        if (nl != std::string::npos) {
            line.assign(buf, 0, nl);
            buf.erase(0, nl + 1);
            return true;
        }
        if (eof || g_signal) break;
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0) {
            buf.append(chunk, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            eof = true;
        }
    }
    if (g_signal || buf.empty()) return false;
    line.swap(buf);  // a last line without a line end
    return true;
}

void usage() {
    std::cerr << "usage: ecrcmd --device PATH [--port N] [--pers-identity TEXT]\n"
                 "Maps port number N (default 1) to PATH, then runs each line of standard input\n"
                 "as a command line and writes its result line to standard output.\n"
                 "TEXT (UTF-8) is the identity record that mk_pers writes; without it mk_pers\n"
                 "answers 307.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string device;
    int port = 1;
    std::string identity;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--device") && i + 1 < argc) {
            device = argv[++i];
        } else if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            try {
                port = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                usage();
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--pers-identity") && i + 1 < argc) {
            identity = ecr::Utf8ToCp1251(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }
    if (device.empty()) {
        usage();
        return 2;
    }
    ecr::EcrLink link;
    link.PersIdentity = identity;
    link.sio.setResolver([device, port](int n) { return n == port ? device : std::string(); });
    link.hooks.msg_put = [](const std::string& text) { std::cerr << text << "\n"; };

    installStopHandlers(link.StopReq);

    std::string line;
    std::string reply;
    while (!g_signal && readLine(line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        link.CmdLine = line;
        try {
            link.ExecCmd(reply);
        } catch (const std::exception& e) {
            // Nothing of the link throws for a register's answer; this is running out of
            // memory or the like. The command still has its result.
            std::cerr << e.what() << "\n";
            reply = link.CmdResult;
        }
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (g_signal) {
        link.CloseCom();
        return 128 + g_signal;
    }
    return 0;
}
