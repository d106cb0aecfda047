// Console binding for the self-test: the process's terminal stands in for an allocated
// console.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Platform.h"

namespace rovodivur {
namespace platform {

namespace {
const char kTerminal[] = "/dev/tty";

bool HaveTerminal() {
    int fd = ::open(kTerminal, O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}
}  // namespace

bool BindStandardStreamsToConsole() {
    if (!HaveTerminal()) return false;
    // Same order as the original console binding: error, output, then input.
    if (!std::freopen(kTerminal, "w", stderr)) return false;
    if (!std::freopen(kTerminal, "w", stdout)) return false;
    if (!std::freopen(kTerminal, "r", stdin)) return false;
    return true;
}

void WaitForKeyPress() {
    int fd = ::open(kTerminal, O_RDONLY | O_NOCTTY);
    if (fd < 0) return;
    termios saved;
    bool raw = ::tcgetattr(fd, &saved) == 0;
    if (raw) {
        termios t = saved;
        t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        raw = ::tcsetattr(fd, TCSANOW, &t) == 0;
    }
    char c;
    ssize_t got = ::read(fd, &c, 1);
    (void)got;
    if (raw) ::tcsetattr(fd, TCSANOW, &saved);
    ::close(fd);
}

}  // namespace platform
}  // namespace rovodivur
