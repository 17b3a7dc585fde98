#pragma once

#include "theme/Theme.h"
#include "theme/ThemeLookAndFeel.h"
#include "plugin/VantrelReverbProcessor.h"
#include "support/GestureRecorder.h"
#include "support/SparseProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace juce::detail
{
// The framework's own step of its message loop (the plug-in library is built without modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace editortest
{

// Runs every message already posted (async callbacks, menu actions).
inline void pumpMessages()
{
    for (int i = 0; i < 1000 && juce::detail::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// A real processor, its parameter tree and a recorder of what its host would see.
struct ProcessorFixture
{
    vantrel::VantrelReverbProcessor processor;
    juce::AudioProcessorValueTreeState& apvts = processor.apvts;
    GestureRecorder recorder { processor };

    juce::RangedAudioParameter& parameter (const juce::String& id) const
    {
        auto* p = apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
    int index (const juce::String& id) const { return parameter (id).getParameterIndex(); }
    float value (const juce::String& id) const { return apvts.getRawParameterValue (id)->load(); }

    // Sets a parameter as the host would: normalised, notifying, outside any gesture of ours.
    void hostSets (const juce::String& id, float realValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (realValue));
    }

    // The events the host saw for one parameter.
    std::vector<GestureEvent> eventsFor (const juce::String& id) const
    {
        std::vector<GestureEvent> found;
        for (const auto& e : recorder.events)
            if (e.parameterIndex == index (id))
                found.push_back (e);
        return found;
    }

    // Exactly one begin first, one end last, changes in between: one complete gesture.
    ::testing::AssertionResult isOneGesture (const juce::String& id) const
    {
        const auto events = eventsFor (id);
        if (events.size() < 2 || events.front().kind != GestureEvent::begin || events.back().kind != GestureEvent::end)
            return ::testing::AssertionFailure() << id << ": " << ::testing::PrintToString (events);
        for (size_t i = 1; i + 1 < events.size(); ++i)
            if (events[i].kind != GestureEvent::change)
                return ::testing::AssertionFailure() << id << ": " << ::testing::PrintToString (events);
        return ::testing::AssertionSuccess();
    }
};

using ::SparseProcessor;

// Puts a component on the desktop (the test runs under a virtual display) and drives the main
// mouse through the window's peer, so events take the framework's real route: hit testing,
// click counting, double-clicks, modal blocking.
class DesktopPointer
{
public:
    explicit DesktopPointer (juce::Component& windowToUse) : window (windowToUse)
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~DesktopPointer()
    {
        if (held != juce::ModifierKeys())
            send (last, {});
        window.removeFromDesktop();
    }

    void press (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons = leftButton())
    {
        last = toWindow (target, local);
        send (last, {});
        send (last, buttons);
    }
    void dragTo (juce::Component& target, juce::Point<int> local) { send (last = toWindow (target, local), held); }
    void release() { send (last, {}); }
    void wheel (juce::Component& target, juce::Point<int> local, float deltaY)
    {
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        last = toWindow (target, local);
        send (last, {});
        timeMs += 40;
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, last, timeMs, details);
    }
    // A second finger, beside the mouse: its own press and release.
    void touch (juce::Component& target, juce::Point<int> local, bool down)
    {
        timeMs += 40;
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::touch, toWindow (target, local),
                                            down ? leftButton() : juce::ModifierKeys(),
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, timeMs, {}, 1);
    }
    void click (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons = leftButton())
    {
        press (target, local, buttons);
        release();
    }
    void doubleClick (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons = leftButton())
    {
        click (target, local, buttons);
        click (target, local, buttons);
    }

    static juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

private:
    juce::Component& window;
    juce::Point<float> last;
    juce::ModifierKeys held;
    // Far from any earlier run's clicks, and 40 ms apart: close enough for double-clicks.
    juce::int64 timeMs = juce::Time::currentTimeMillis();

    juce::Point<float> toWindow (juce::Component& target, juce::Point<int> local) const
    {
        return window.getLocalPoint (&target, local).toFloat();
    }

    void send (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        held = buttons;
        timeMs += 40;
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, timeMs);
    }
};

// Types into a slider's value box and presses Return, as a user would.
inline void typeIntoValueBox (juce::Slider& slider, const juce::String& text)
{
    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, true);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The editor reports Return through a posted message.
    pumpMessages();
}

// Paints a component and its children as they would appear on screen.
inline juce::Image paintToImage (juce::Component& component, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (component.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (component.getHeight()) * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

// Pictures go under the build folder only.
inline juce::File pictureFolder()
{
    const juce::File folder (VANTREL_TEST_IMAGES);
    folder.createDirectory();
    return folder;
}

inline void savePicture (const juce::Image& image, const juce::String& name)
{
    const auto file = pictureFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// A host window's content: the editor's background and look-and-feel around the component under
// test, in the current theme.
class ThemedHost : public juce::Component
{
public:
    explicit ThemedHost (juce::Component& content, int margin = 10)
    {
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (content);
        setSize (content.getWidth() + 2 * margin, content.getHeight() + 2 * margin);
        content.setTopLeftPosition (margin, margin);
    }
    ~ThemedHost() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (vantrel::currentTheme.background); }

    // What the editor does after a theme pick.
    void switchTheme (int index)
    {
        vantrel::selectTheme (index);
        lookAndFeel.applyPalette();
        sendLookAndFeelChange();
    }

    vantrel::ThemeLookAndFeel lookAndFeel;
};

// Every test starts and ends in the first theme: the palette is process-wide.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { vantrel::selectTheme (0); }
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        vantrel::selectTheme (0);
    }
};

} // namespace editortest
