#pragma once

#include "WindowSystem.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel::host
{

// A plug-in's editor in a desktop window of its own, as a DAW shows it: the plug-in's view is
// attached to a native window of ours, and our message loop serves the plug-in's run loop (its
// timers and window events), so nothing moves in the editor unless `pump` runs.
class EditorWindow
{
public:
    // Opens the editor at the top left of the screen and lets it settle for `settleMs`; `isOpen`
    // tells whether the plug-in gave one.
    explicit EditorWindow (juce::AudioPluginInstance& plugin, int settleMs = 100);
    ~EditorWindow();

    bool isOpen() const noexcept { return editor != nullptr; }
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    // The window's size as the plug-in agreed to it.
    juce::Rectangle<int> getBounds() const;

    // Resizes the window as a user dragging its corner does: the plug-in's view checks the size
    // against its limits first. Returns the size the window then has.
    juce::Rectangle<int> resize (int width, int height);

    // What the window shows on screen, once two captures `settleMs` apart agree (or after a few
    // seconds). Null when there is no display to read from.
    juce::Image capture (int settleMs = 60);

    // One pixel as the window shows it now (black where nothing is drawn yet).
    juce::Colour pixelAt (juce::Point<int> position);

    // A left click at a point of the window, through the window system as a user's click arrives.
    bool click (juce::Point<int> position);

    // The left button pressed at a point, the pointer moved with it held, and released where the
    // pointer is: a drag as a user's hand makes it.
    bool press (juce::Point<int> position);
    bool dragTo (juce::Point<int> position);
    bool release (juce::Point<int> position);

    // A click of any button (1 left, 3 right) with modifier keys held.
    bool click (juce::Point<int> position, int button, Modifiers modifiers);

    // Wheel notches over a point of the window (positive: scrolling up), with modifier keys held.
    bool wheel (juce::Point<int> position, int notches, Modifiers modifiers = {});

    // One key press and release ("f", "Left", "Escape", "s" with ctrl...), sent wherever the
    // keyboard focus is, as a user's key goes.
    bool key (const juce::String& keyName, Modifiers modifiers = {});

    // Hides or shows the window as a window manager does when a host hides or minimises it: the
    // editor stays open and is not told.
    bool setMapped (bool mapped);
    bool isMapped() const;

    // The windows the plug-in opened on the screen outside this one (pop-up menus, call-outs),
    // topmost last, and what each shows.
    struct Popup
    {
        juce::Rectangle<int> screenBounds;
        juce::Image image;
    };
    std::vector<Popup> popups (int settleMs = 100);

    // A left click at a point of the screen, for a pop-up menu's item (a JUCE menu ignores clicks
    // in the first quarter second after it opens, so pump before choosing).
    bool clickOnScreen (juce::Point<int> position);

    // Where a point of the window lies on the screen.
    juce::Point<int> toScreen (juce::Point<int> position) const;

    // Runs our message loop, and with it the plug-in's, for a while.
    static void pump (int milliseconds);

    // Handles every event and message already waiting, then returns.
    static void dispatchPending();

private:
    bool point (juce::Point<int> position, LeftButton button);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // The desktop window that holds the editor and follows its size.
    std::unique_ptr<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};

} // namespace vantrel::host
