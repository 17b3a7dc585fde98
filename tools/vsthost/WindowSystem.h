#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vantrel::host
{

// The few window-system calls a test host needs that JUCE does not offer: reading back what a
// native window shows (the plug-in draws into a window of its own inside ours) and sending input
// to it as a user's device would. Both return null/false where there is no display.

// Neither JUCE copy in a host process (ours, the plug-in's) installs an X error handler outside
// a JUCE application, and Xlib's default one ends the process on the first harmless error (an
// atom a window manager would have defined, say). Installs one that reports nothing, as JUCE's
// own does; idempotent.
void tolerateWindowSystemErrors();

// Asks the window system to keep the window's contents, children included, off screen, so that
// reading them back works wherever other windows are. Call before the window is first shown.
void keepNativeWindowContents (void* nativeWindow);

// The window's contents with everything drawn inside it, at its size in pixels, or only the part
// inside `area` when one is given.
juce::Image grabNativeWindow (void* nativeWindow, juce::Rectangle<int> area = {});

// Moves the pointer to a point of the window and clicks the left button there.
bool clickNativeWindow (void* nativeWindow, juce::Point<int> position);

// Moves the pointer to a point of the window, then presses or releases the left button there, or
// leaves it as it is.
enum class LeftButton { keep, press, release };
bool pointNativeWindow (void* nativeWindow, juce::Point<int> position, LeftButton button);

// Modifier keys held down around a key press, a click or a wheel turn, as a user's hand holds them.
struct Modifiers
{
    bool ctrl = false, alt = false, shift = false;
};

// Moves the pointer to a point of the window and clicks the given button there (1 left, 2 middle,
// 3 right) with the modifiers held.
bool clickNativeWindowWith (void* nativeWindow, juce::Point<int> position, int button, Modifiers modifiers);

// Moves the pointer to a point of the window and turns the wheel there by whole notches (positive:
// away from the user, as scrolling up) with the modifiers held.
bool turnWheelOverNativeWindow (void* nativeWindow, juce::Point<int> position, int notches, Modifiers modifiers);

// Presses and releases one key, named as the window system names it ("f", "Left", "Escape",
// "Return", "Delete"), with the modifiers held. It goes wherever the keyboard focus is, as a real
// key does; the pointer stays where it is.
bool typeKey (const juce::String& keyName, Modifiers modifiers);

// Moves the pointer to a point of the screen and clicks the left button there (for windows such as
// pop-up menus that are no child of ours).
bool clickScreen (juce::Point<int> position);

// Maps or unmaps a top-level window as a window manager does when it hides or minimises it.
bool setNativeWindowMapped (void* nativeWindow, bool mapped);
bool isNativeWindowMapped (void* nativeWindow);

// Keeps every top-level window's contents off screen from now on, so that windows that appear
// later (pop-up menus) can be read back wherever other windows are.
void keepAllWindowContents();

// The mapped top-level windows this process made other than `except` (pop-up menus, call-outs),
// with their bounds on the screen, newest last.
struct ScreenWindow
{
    void* nativeWindow = nullptr;
    juce::Rectangle<int> screenBounds;
};
std::vector<ScreenWindow> otherWindowsOfThisProcess (void* except);

} // namespace vantrel::host
