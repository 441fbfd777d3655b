// Kept apart: <asm/termbits.h> clashes with <termios.h>.
#include "custom_baud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace ecr {

int setCustomBaud(int fd, int rate) {
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0) return -1;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    // The same field shifted by IBSHIFT holds the input speed; BOTHER in both places makes the
    // kernel take the plain numbers in c_ispeed and c_ospeed.
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = static_cast<speed_t>(rate);
    tio.c_ospeed = static_cast<speed_t>(rate);
    return ioctl(fd, TCSETS2, &tio) != 0 ? -1 : 0;
}

}  // namespace ecr
