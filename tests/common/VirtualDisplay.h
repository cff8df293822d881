#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace test
{
/** A private X server, with the mouse and keyboard of its one user. It becomes this process's DISPLAY and ends with
    the process. Kept apart from the framework, whose names Xlib's macros would overwrite. */
class VirtualDisplay
{
public:
    using WindowId = unsigned long;
    using KeySymbol = unsigned long;

    /** Starts the server on first use, which must come before the framework looks for a display. */
    static VirtualDisplay& get();

    void movePointer (int x, int y);
    void setButton (int number, bool down);
    void setKey (KeySymbol, bool down);
    bool needsShift (KeySymbol) const;

    /** Returns when all that was done so far, and a message that means nothing, wait in the socket of the window's
        owner. That message wakes an owner whose Xlib has already read the rest into its queue. */
    void flushTo (WindowId);

    /** A plain window of another program's, such as a host's own, shown at the far corner of the screen. */
    WindowId makeWindow();

    /** Gives the keyboard to a window, as a window manager or a host does, and returns when it has it. */
    void giveKeyboardTo (WindowId);
    WindowId keyboardOwner();

    /** 0x00RRGGBB, row by row. */
    std::vector<std::uint32_t> readPixels (int x, int y, int width, int height);

private:
    VirtualDisplay();

    _XDisplay* connection = nullptr;
};
} // namespace test
