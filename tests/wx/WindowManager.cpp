#include "wx/WindowManager.h"
#include "wx/WxTestSupport.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kmtest {

namespace {

// Whether a window manager has announced itself on the root window (the
// property every EWMH window manager sets once it manages the display).
bool DisplayHasWindowManager()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return found;
}

}  // namespace

WindowManager::WindowManager()
{
    char program[] = "openbox";
    char noSession[] = "--sm-disable";
    char* argv[] = {program, noSession, nullptr};
    if (posix_spawnp(&m_pid, program, nullptr, nullptr, argv, environ) != 0) {
        m_pid = -1;
        return;
    }
    m_running = PumpUntil([] { return DisplayHasWindowManager(); });
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    // The windows it framed go back to the root window as it ends.
    PumpUntil([] { return !DisplayHasWindowManager(); });
}

}  // namespace kmtest
