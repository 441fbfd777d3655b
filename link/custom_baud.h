// A line speed that has no B constant (7200 baud) is set through termios2.
#pragma once

namespace ecr {
// 0 on success, -1 with errno set.
int setCustomBaud(int fd, int rate);
}  // namespace ecr
