#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantrel
{

// Draws a knob's dial in the colours of the current theme; everything else is the framework's.
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};

// The editor's rotary control: a name above a dial with an editable value box. It knows nothing
// of parameters: its owner binds `slider` and sets `onRightClick`.
class Knob : public juce::Component
{
public:
    class RotarySlider : public juce::Slider
    {
    public:
        explicit RotarySlider (Knob& owner);

        // From a press of any button but the right one until its release.
        bool isHeldByMouse() const noexcept { return heldByMouse; }
        // Only while a mouse drag is moving the value (not a double-click reset, typing or wheel).
        bool isFollowingMouseDrag() const noexcept { return followingMouseDrag; }
        // Closes a mouse drag that will never see its release, so its gesture ends.
        void endMouseDrag();

        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

        // Text that parses to NaN or infinity keeps the current value.
        double getValueFromText (const juce::String& text) override;

    private:
        Knob& owner;
        bool rightButtonPress = false;
        bool heldByMouse = false;
        bool followingMouseDrag = false;
    };

    explicit Knob (const juce::String& name);
    ~Knob() override;

    // Called with the screen position of a right-button press; the press never reaches the slider.
    std::function<void (juce::Point<int>)> onRightClick;
    RotarySlider slider;
    juce::Label nameLabel;

    void lookAndFeelChanged() override;
    void resized() override;
    void visibilityChanged() override;
    void enablementChanged() override;

private:
    std::unique_ptr<KnobLookAndFeel> knobLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace vantrel
