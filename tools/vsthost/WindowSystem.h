#pragma once

#include <juce_graphics/juce_graphics.h>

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

} // namespace vantrel::host
