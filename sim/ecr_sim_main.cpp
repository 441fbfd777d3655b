// ecr-sim: the simulated register served on a pseudo-terminal until SIGINT or SIGTERM.
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "reg_identity.h"
#include "simulator.h"

namespace {

// The ranges and defaults quoted here are set separately in parseFault and main or in the
// simulator's own defaults, so a change there has to be repeated in this text.
const char* kUsage =
    "usage: ecr-sim [options]\n"
    "Serves a simulated register on a pseudo-terminal and prints the slave path first.\n"
    "\n"
    "  --link PATH        make a symlink PATH to the slave\n"
    "  --baud N           pace both directions at N baud (10 bits a byte); default: no pacing\n"
    "  --model N          identification text of model row N (1..4); 0: a text no row matches\n"
    "  --state FILE       load the register state from FILE\n"
    "  --packet N         data bytes per reply packet (1..253, default 253)\n"
    "  --work MS          SYN packets for MS milliseconds before every answer\n"
    "  --syn MS           SYN cadence while working (default 200)\n"
    "  --ack-timeout MS   wait this long for the acknowledge of a partial packet (default 3000)\n"
    "  --fault NAME[:ARG] misbehave on every command:\n"
    "      silence             no answer\n"
    "      leading-zero        one 0x00 byte in front of every packet\n"
    "      unknown-type[:T]    final packet of type T (default 0x55)\n"
    "      truncated[:N]       final packet stops N body bytes after its header (default 1)\n"
    "      short-header[:N]    only the first N (1..3) bytes of the final packet (default 2)\n"
    "      syn-only            SYN packets without end\n"
    "      zero-length         final packet with length 0 (4 bytes)\n"
    "      data-nak[:CODE]     the data in partial packets, then NAK CODE (default 36)\n"
    "      data-eot[:CODE]     the data in partial packets, then EOT CODE (default 36)\n"
    "      nak:CODE            NAK CODE instead of the answer\n"
    "      eot:CODE            EOT CODE instead of the answer\n"
    "      nak-zero, eot-zero  NAK or EOT with code 0 instead of the answer\n"
    "      nak-no-code, eot-no-code\n"
    "                          NAK or EOT without a code byte instead of the answer\n"
    "      garbage[:HEX]       these bytes before the answer (default 55AA133700FF)\n"
    "      one-short           the answer's data one byte short\n"
    "      one-long            the answer's data one byte long\n"
    "  --help             this text\n";

// Reads a whole text as a decimal number, or as hexadecimal after 0x, and accepts it only from lo
// to hi inclusive: "0x55" gives 85. A bad text gives nullopt rather than a default.
std::optional<long> number(std::string_view s, long lo, long hi) {
    long v = 0;
    int base = 10;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // from_chars stops quietly at the first foreign character, so the end pointer is compared too:
    // "12a" is refused, and so is a bare "0x", which is empty once its prefix is gone.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
        return std::nullopt;
    return v;
}

// Two digits make one byte, so "55AA" gives 0x55 and 0xAA; an empty text or an odd number of
// digits is refused.
std::optional<sim::Bytes> hexBytes(std::string_view s) {
    if (s.empty() || s.size() % 2 != 0) return std::nullopt;
    sim::Bytes out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        // The added prefix makes number read the pair in base 16, and the lower bound of 0 turns
        // down a pair such as "-1".
        const auto b = number(std::string("0x").append(s.substr(i, 2)), 0, 255);
        if (!b) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(*b));
    }
    return out;
}

// Splits NAME[:ARG] at the first colon and builds the matching fault. An unknown name, an argument
// out of range and an argument given to a fault that takes none all return nullopt, which main
// reports as an unknown fault.
std::optional<sim::Fault> parseFault(std::string_view text) {
    const auto colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    // A missing argument and an empty one differ: "truncated" takes its default, while
    // "truncated:" has an empty argument that number refuses.
    const std::optional<std::string_view> arg =
        colon == std::string_view::npos ? std::nullopt
                                        : std::optional<std::string_view>(text.substr(colon + 1));
    // The fallback is used only when no argument was given; a bad argument is not replaced by it.
    const auto num = [&](long fallback, long lo, long hi) -> std::optional<long> {
        return arg ? number(*arg, lo, hi) : std::optional<long>(fallback);
    };
    // Starts at 1 because code 0 has its own names, nak-zero and eot-zero.
    const auto code = [&](long fallback) { return num(fallback, 1, 255); };
    using F = sim::Fault;
    // For faults without an argument: "silence:1" is refused instead of having its tail ignored.
    const auto plain = [&](F f) { return arg ? std::nullopt : std::optional<F>(f); };
    if (name == "silence") return plain(F::silence());
    if (name == "leading-zero") return plain(F::leadingZero());
    if (name == "syn-only") return plain(F::synOnly());
    if (name == "zero-length") return plain(F::zeroLength());
    if (name == "one-short") return plain(F::oneShort());
    if (name == "one-long") return plain(F::oneLong());
    if (name == "nak-zero") return plain(F::zeroCode(sim::packet::kNak));
    if (name == "eot-zero") return plain(F::zeroCode(sim::packet::kEot));
    if (name == "nak-no-code") return plain(F::noCode(sim::packet::kNak));
    if (name == "eot-no-code") return plain(F::noCode(sim::packet::kEot));
    if (name == "unknown-type") {
        const auto t = num(0x55, 0, 255);
        // A type the PC knows would not be unknown.
        if (!t || *t == 0x06 || *t == 0x1D || *t == 0x16 || *t == 0x15 || *t == 0x04 || *t == 0)
            return std::nullopt;
        return F::unknownType(static_cast<std::uint8_t>(*t));
    }
    if (name == "truncated") {
        const auto n = num(1, 0, 252);
        return n ? std::optional<F>(F::truncated(static_cast<int>(*n))) : std::nullopt;
    }
    if (name == "short-header") {
        const auto n = num(2, 1, 3);
        return n ? std::optional<F>(F::shortHeader(static_cast<int>(*n))) : std::nullopt;
    }
    if (name == "data-nak" || name == "data-eot" || name == "nak" || name == "eot") {
        const bool withData = name.starts_with("data-");
        // The data- forms may leave out the code and get 36, while plain nak and eot must name
        // one.
        if (!withData && !arg) return std::nullopt;
        const auto c = code(36);
        if (!c) return std::nullopt;
        const auto u = static_cast<std::uint8_t>(*c);
        if (name == "data-nak") return F::dataThenNak(u);
        if (name == "data-eot") return F::dataThenEot(u);
        return name == "nak" ? F::nak(u) : F::eot(u);
    }
    if (name == "garbage") {
        if (!arg) return F::garbage();
        const auto b = hexBytes(*arg);
        return b ? std::optional<F>(F::garbage(*b)) : std::nullopt;
    }
    return std::nullopt;
}

// Exit code 2 marks a bad command line, apart from the 1 that main returns when the simulator
// fails.
int usageError(const std::string& what) {
    std::cerr << "ecr-sim: " << what << "\n"
              << "Try 'ecr-sim --help'.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options opt;
    // Optional because 0 is a valid choice, so a switch that was not given needs a state of its
    // own. State file and fault are likewise held until the simulator exists.
    std::optional<int> model;
    std::string stateFile;
    std::optional<sim::Fault> fault;

    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Tested first because help is the one option without a value; the check below would
        // otherwise refuse it as the last argument.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Each option from here on takes a value, so a lone last argument is an error whether or
        // not its name is known.
        if (i + 1 >= argc) return usageError("unknown option or missing value: " + std::string(a));
        const std::string_view v = argv[++i];
        // Throws instead of returning an error so that it can stand inside the assignments below;
        // the catch at the end of the loop body turns it into a usage error.
        const auto need = [&](long lo, long hi) {
            const auto n = number(v, lo, hi);
            if (!n) throw std::invalid_argument(std::string(a) + ": bad value " + std::string(v));
            return *n;
        };
        try {
            if (a == "--link") {
                opt.linkPath = v;
            } else if (a == "--baud") {
                opt.baud = static_cast<int>(need(1, 4'000'000));
            } else if (a == "--model") {
                model = static_cast<int>(need(0, 4));
            } else if (a == "--state") {
                stateFile = v;
            } else if (a == "--packet") {
                opt.packetData = static_cast<std::size_t>(need(1, 253));
            } else if (a == "--work") {
                opt.work = std::chrono::milliseconds(need(0, 3'600'000));
            } else if (a == "--syn") {
                opt.synInterval = std::chrono::milliseconds(need(1, 3'600'000));
            } else if (a == "--ack-timeout") {
                opt.ackTimeout = std::chrono::milliseconds(need(1, 3'600'000));
            } else if (a == "--fault") {
                // Given more than once, the last --fault replaces the earlier ones.
                fault = parseFault(v);
                if (!fault) return usageError("unknown fault: " + std::string(v));
            } else {
                return usageError("unknown option: " + std::string(a));
            }
        } catch (const std::invalid_argument& e) {
            return usageError(e.what());
        }
    }

    // Block the stop signals before the serving thread exists, so only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the signal mask of its creator, so this one call also covers threads
    // started later by this thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Failures from building the simulator up to stopping it, an exception from loading the state
    // file included, end with a message and exit code 1.
    try {
        sim::Simulator simulator(opt);
        // State, model and fault are all applied before start, so the first command served already
        // meets them.
        if (!stateFile.empty()) simulator.reg().loadFile(stateFile);
        // The model switch wins over the state file.
        if (model) sim::setModel(simulator.reg(), *model);
        if (fault) simulator.setFault(*fault, sim::FaultMode::Always);
        simulator.start();
        // The flush by endl matters: main blocks right after this, and a program reading the path
        // through a pipe would otherwise wait for a line still in the buffer.
        std::cout << simulator.slavePath() << std::endl;
        int sig = 0;
        // Holds the main thread until SIGINT or SIGTERM arrives; both then lead to the orderly
        // stop below and exit code 0.
        sigwait(&stopSignals, &sig);
        simulator.stop();
    } catch (const std::exception& e) {
        std::cerr << "ecr-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
