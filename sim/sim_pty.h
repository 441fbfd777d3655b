// A pseudo-terminal pair whose slave end the register's peer opens as its serial port.
#pragma once

#include <string>

namespace sim {

class Pty {
  public:
    // Throws std::system_error when no pty can be made.
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    // Held open for the pty's whole life: without a slave open the master reads EIO, and a new
    // slave in cooked mode would echo and mangle what is sent before the client sets it raw.
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace sim
