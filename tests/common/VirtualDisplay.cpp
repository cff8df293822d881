/*
 * Starts an Xvfb server as a child process, connects to it and injects input through the XTest
 * extension. The constructor does the set-up in a fixed order: start the server, learn its display
 * number through a pipe, connect, then publish the name in DISPLAY for the framework. Input
 * requests may stay in Xlib's output buffer until a call such as flushTo() sends them, so a caller
 * follows its input with that before it expects a window to react.
 */
#include "tests/common/VirtualDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace test
{
namespace
{
/** Returns the new server's name. The screen is large enough for the widest window. */
std::string startServer()
{
    int channel[2];

    if (pipe (channel) != 0)
        throw std::runtime_error ("no pipe for Xvfb");

    const auto writeEnd = std::to_string (channel[1]);

    if (fork() == 0)
    {
        // Linux keeps this request across exec, so the server is told to stop when the thread that
        // started it ends.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        // A test runner waits for every process that holds its output open.
        close (STDOUT_FILENO);
        close (STDERR_FILENO);
        // With -displayfd, Xvfb picks a free display number itself and writes it to the pipe, so
        // test programs can run side by side.
        execlp ("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "2560x1440x24", "-dpi", "96",
                "-nolisten", "tcp", "-noreset", "-extension", "GLX", nullptr);
        // Reached when Xvfb could not be run. _exit skips the exit handlers and buffered output
        // that the child copied from the test program.
        _exit (127);
    }

    // While the parent held a write end, the read below would never see the end of the pipe if the
    // child died. As it is, "7" and a newline give ":7", and a dead child leaves ":", on which the
    // constructor throws.
    close (channel[1]);
    std::string name = ":";

    for (char digit = 0; read (channel[0], &digit, 1) == 1 && digit != '\n';)
        name += digit;

    close (channel[0]);
    return name;
}
} // namespace

VirtualDisplay& VirtualDisplay::get()
{
    static VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay()
{
    // Has to come before any other Xlib call.
    XInitThreads();
    const auto name = startServer();
    connection = XOpenDisplay (name.c_str());

    if (connection == nullptr)
        throw std::runtime_error ("Xvfb did not start");

    setenv ("DISPLAY", name.c_str(), 1);
    // A key held down on a slow machine would otherwise repeat.
    XAutoRepeatOff (connection);

    // The framework relies on a window manager to have made these.
    for (const auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (connection, atom, False);
}

void VirtualDisplay::movePointer (int x, int y)
{
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is due at once.
    XTestFakeMotionEvent (connection, 0, x, y, CurrentTime);
}

void VirtualDisplay::setButton (int number, bool down)
{
    XTestFakeButtonEvent (connection, (unsigned) number, down, CurrentTime);
}

void VirtualDisplay::setKey (KeySymbol symbol, bool down)
{
    XTestFakeKeyEvent (connection, XKeysymToKeycode (connection, symbol), down, CurrentTime);
}

bool VirtualDisplay::needsShift (KeySymbol symbol) const
{
    // Compares with the symbol in the key's unshifted column: '!' shares a key with '1' on an
    // American keyboard, so it needs Shift.
    return XkbKeycodeToKeysym (connection, XKeysymToKeycode (connection, symbol), 0, 0) != symbol;
}

void VirtualDisplay::flushTo (WindowId window)
{
    if (window != 0)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (connection, "HALVERN_WAKE", False);
        event.xclient.format = 32;
        // With an empty event mask, X delivers the event to the client that created the window.
        XSendEvent (connection, window, False, NoEventMask, &event);
    }

    // The server may answer us before it writes to its other clients, but not twice.
    XSync (connection, False);
    XSync (connection, False);
}

VirtualDisplay::WindowId VirtualDisplay::makeWindow()
{
    const auto root = DefaultRootWindow (connection);
    // It covers 2400 to 2499 across and 1300 to 1399 down, which leaves the screen's last pixel,
    // where Robot parks the pointer, uncovered.
    const auto window = XCreateSimpleWindow (connection, root, 2400, 1300, 100, 100, 0, 0, 0);
    XMapWindow (connection, window);
    XSync (connection, False);
    return window;
}

void VirtualDisplay::giveKeyboardTo (WindowId window)
{
    // X refuses focus to a window that is not viewable, so it has to be mapped first, as
    // makeWindow() does.
    XSetInputFocus (connection, window, RevertToParent, CurrentTime);
    XSync (connection, False);
}

VirtualDisplay::WindowId VirtualDisplay::keyboardOwner()
{
    Window owner = 0;
    int revert = 0;
    XGetInputFocus (connection, &owner, &revert);
    return owner;
}

std::vector<std::uint32_t> VirtualDisplay::readPixels (int x, int y, int width, int height)
{
    auto* image = XGetImage (connection, DefaultRootWindow (connection), x, y, (unsigned) width, (unsigned) height,
                             AllPlanes, ZPixmap);
    const auto* first = reinterpret_cast<const std::uint32_t*> (image->data);
    // At depth 24 a pixel takes 32 bits, so the rows follow each other without padding. The copy
    // is made before XDestroyImage frees the data.
    std::vector<std::uint32_t> pixels (first, first + width * height);
    XDestroyImage (image);
    return pixels;
}
} // namespace test
