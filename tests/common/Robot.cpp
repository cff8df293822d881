/*
 * Plays a user by sending mouse and keyboard events through the private X server and waiting until
 * the framework has handled them. Input and pixel reads travel on VirtualDisplay's connection,
 * drawing and event handling on the framework's own, so the code has to keep the two in step.
 * Gestures are built from moveTo(), press() and release(), which end in settle(). The pointer
 * position and the held modifiers are remembered between calls, because glideTo() starts from the
 * one and setModifiers() sends differences from the other.
 */
#include "tests/common/Robot.h"

#include "support/JuceCompat.h"
#include "tests/common/VirtualDisplay.h"

#include <X11/keysym.h>

namespace test
{
namespace
{
class DisplayEnvironment : public testing::Environment
{
    // Runs before the first test, so that DISPLAY names the private server by the time a test
    // opens a window.
    void SetUp() override { VirtualDisplay::get(); }

    // A drag that was refused leaves its image gliding back, in a window of the framework's own that outlives the
    // test; deleted at shutdown, after the display has closed, it would crash the program.
    void TearDown() override { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false); }
};

// Registration happens during static initialisation, so linking this code is enough to get the
// server. Google Test owns the object.
[[maybe_unused]] const auto* const displayEnvironment = testing::AddGlobalTestEnvironment (new DisplayEnvironment);

// The last pixel of the 2560 x 1440 screen; it has to change with the size the server is started
// with.
constexpr juce::Point<int> farCorner { 2559, 1439 };
// X reports a wheel notch as a press and release of button 4 for up or 5 for down.
constexpr int wheelUpButton = 4;
constexpr int wheelDownButton = 5;

VirtualDisplay::KeySymbol keySymbolFor (int keyCode)
{
    using Key = juce::KeyPress;

    const std::map<int, VirtualDisplay::KeySymbol> named { { Key::returnKey, XK_Return },
                                                           { Key::escapeKey, XK_Escape },
                                                           { Key::tabKey, XK_Tab },
                                                           { Key::deleteKey, XK_Delete },
                                                           { Key::backspaceKey, XK_BackSpace },
                                                           { Key::upKey, XK_Up },
                                                           { Key::downKey, XK_Down },
                                                           { Key::leftKey, XK_Left },
                                                           { Key::rightKey, XK_Right },
                                                           { Key::homeKey, XK_Home },
                                                           { Key::endKey, XK_End },
                                                           { Key::pageUpKey, XK_Page_Up },
                                                           { Key::pageDownKey, XK_Page_Down } };

    const auto found = named.find (keyCode);
    // X gives Latin-1 characters their own codes as key symbols, so 'a' (0x61) needs no entry in
    // the table.
    return found != named.end() ? found->second : (VirtualDisplay::KeySymbol) keyCode;
}

void tap (int button)
{
    VirtualDisplay::get().setButton (button, true);
    VirtualDisplay::get().setButton (button, false);
}
} // namespace

Robot::Robot()
{
    // This setting is global to the framework. doubleClick() raises it for a moment and puts it
    // back to 0.
    juce::MouseEvent::setDoubleClickTimeout (0);
    moveAway();
}

Robot::~Robot()
{
    setModifiers (0);
    release (Button::left);
    release (Button::right);
}

void Robot::show (juce::Component& window, juce::Point<int> topLeft)
{
    window.setTopLeftPosition (topLeft);
    window.addToDesktop (0);
    window.setVisible (true);
    settle();
}

void Robot::moveTo (Spot spot)
{
    pointer = spot.onScreen;
    VirtualDisplay::get().movePointer (pointer.x, pointer.y);
    settle();
}

void Robot::moveAway()
{
    pointer = farCorner;
    VirtualDisplay::get().movePointer (pointer.x, pointer.y);
    settle();
}

void Robot::press (Spot spot, Button button)
{
    moveTo (spot);
    VirtualDisplay::get().setButton ((int) button, true);
    settle();
}

void Robot::release (Button button)
{
    VirtualDisplay::get().setButton ((int) button, false);
    settle();
}

void Robot::click (Spot spot, Button button)
{
    // Press and release leave together: on a busy machine the time between them would make a long press.
    moveTo (spot);
    tap ((int) button);
    settle();
}

void Robot::doubleClick (Spot spot)
{
    click (spot);
    // The timeout is raised for the second click alone, which then joins the first even if a slow
    // machine takes up to a minute between them. Back at 0, it keeps the next click from joining
    // this pair.
    juce::MouseEvent::setDoubleClickTimeout (60'000);
    click (spot);
    juce::MouseEvent::setDoubleClickTimeout (0);
}

void Robot::glideTo (Spot spot)
{
    constexpr int steps = 4;
    // Taken once, before moveTo() changes the pointer. For a target 35 pixels up, the stops are
    // 26, 17, 8 and 0 pixels short of it: integer division rounds the stops on the way, but the
    // last one is exact.
    const auto back = pointer - spot.onScreen;

    for (int left = steps - 1; left >= 0; --left)
        moveTo (spot.movedBy (back.x * left / steps, back.y * left / steps));
}

void Robot::drag (Spot from, Spot to)
{
    press (from);
    glideTo (to);
    release();
}

void Robot::wheel (Spot spot, int notches)
{
    moveTo (spot);

    for (int i = 0; i < std::abs (notches); ++i)
    {
        // A slider ignores a notch that arrives in the same millisecond as the last.
        juce::Thread::sleep (2);
        tap (notches > 0 ? wheelUpButton : wheelDownButton);
        settle();
    }
}

void Robot::hold (int modifierFlags)
{
    setModifiers (modifierFlags);
    settle();
}

void Robot::key (int keyCode, int modifierFlags)
{
    auto& display = VirtualDisplay::get();
    const auto symbol = keySymbolFor (keyCode);
    const auto before = heldModifiers;

    // Shift is added where the character needs it: 'A' sits on the key whose plain symbol is 'a',
    // so it is sent as Shift and that key. What hold() had set stays down throughout.
    setModifiers (before | modifierFlags | (display.needsShift (symbol) ? juce::ModifierKeys::shiftModifier : 0));
    display.setKey (symbol, true);
    display.setKey (symbol, false);
    // Puts back the modifiers from before this key, and settles, so the key has been handled on
    // return.
    hold (before);
}

void Robot::type (const juce::String& text)
{
    for (const auto character : text)
    {
        // The keyboard is an American one; other characters arrive as an input method would hand them over.
        if (character < 128)
            key ((int) character);
        else if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->getPeer()->handleKeyPress (juce::KeyPress ((int) character, {}, character));
    }

    // key() settles for itself; this is for the characters handed straight to the window.
    settle();
}

void Robot::settle()
{
    // The second round brings the server's answers to what the windows did in the first.
    deliver();
    deliver();
}

juce::Image Robot::look (juce::Component& component)
{
    settle();
    component.getPeer()->performAnyPendingRepaintsNow();
    // The window's drawing went out on the framework's connection, but the pixels are read on
    // another. This round trip makes the server finish the drawing before it is asked for the
    // pixels.
    juce::Desktop::getMousePosition();

    // The component has to lie wholly on the screen, since XGetImage refuses an area that reaches
    // beyond it.
    const auto area = component.getScreenBounds();
    const auto pixels = VirtualDisplay::get().readPixels (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    auto image = compat::softwareImage (juce::Image::RGB, area.getWidth(), area.getHeight());
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.setPixelColour (x, y, juce::Colour (0xff000000 | pixels[(size_t) (y * bitmap.width + x)]));

    return image;
}

void Robot::keepScreenshot (juce::Component& component, const juce::String& name)
{
    const auto file = juce::File (HALVERN_SCREENSHOT_FOLDER).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to a file that exists, so an earlier screenshot has to go first.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (look (component), stream)) << name;
}

void Robot::deliver()
{
    // Asking for the pointer is a round trip, after which the server has done all that the framework sent it.
    juce::Desktop::getMousePosition();

    // Without a window the id is 0, and flushTo() then sends no wake-up message but still waits
    // for the server.
    auto* peer = juce::ComponentPeer::getNumPeers() > 0 ? juce::ComponentPeer::getPeer (0) : nullptr;
    VirtualDisplay::get().flushTo (peer != nullptr ? (VirtualDisplay::WindowId) peer->getNativeHandle() : 0);
    pumpMessages();
}

void Robot::setModifiers (int modifierFlags)
{
    using Modifier = juce::ModifierKeys;

    // The exclusive or leaves the flags that differ. With Shift held and Shift and Ctrl wanted,
    // only Control goes down; with 0 wanted, whatever is held comes up.
    for (const auto& [flag, symbol] :
         { std::pair { Modifier::shiftModifier, XK_Shift_L }, std::pair { Modifier::ctrlModifier, XK_Control_L },
           std::pair { Modifier::altModifier, XK_Alt_L } })
        if (((heldModifiers ^ modifierFlags) & flag) != 0)
            VirtualDisplay::get().setKey ((VirtualDisplay::KeySymbol) symbol, (modifierFlags & flag) != 0);

    heldModifiers = modifierFlags;
}
} // namespace test
