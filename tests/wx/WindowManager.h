#pragma once
// A window manager (openbox) on the tests' X server while it lives, for the
// tests of what only a window manager does: maximising, restoring, frame
// decorations. Every window of the display is managed meanwhile, so only a
// test that runs alone (a serial one) starts it.
#include <sys/types.h>

namespace kmtest {

class WindowManager {
public:
    WindowManager();   // starts it and waits until it manages the display
    ~WindowManager();  // stops it and waits until the display has none
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

}  // namespace kmtest
