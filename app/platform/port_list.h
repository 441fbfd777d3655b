// The machine's serial devices, and whether one of them can be opened now.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct PortScanRoots {
    std::string dev = "/dev";
    std::string sys = "/sys/class/tty";
};

// Serial devices found: /dev/serial/by-id links (in place of the ttyUSB/ttyACM they name),
// other ttyUSB and ttyACM devices, and ttyS devices with a real UART behind them. Kernel
// consoles are never offered. Sorted, so numbers are handed out in a stable order.
std::vector<std::string> FindSerialDevices(const PortScanRoots& roots = {});

// The device exists and can be opened for reading and writing and locked exclusively right now
// (the lock is released at once). A port this or another program holds is not free.
bool IsComPortFree(const std::string& path);

}  // namespace platform
