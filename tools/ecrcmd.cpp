// Runs text command lines from standard input on one device and prints each result line.
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "cp1251.h"
#include "ecr_link.h"

namespace {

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

    std::string line;
    std::string reply;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        link.CmdLine = line;
        try {
            link.ExecCmd(reply);
        } catch (const std::exception& e) {
            // A reply file that could not be written: the command still has its result.
            std::cerr << e.what() << "\n";
            reply = link.CmdResult;
        }
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
