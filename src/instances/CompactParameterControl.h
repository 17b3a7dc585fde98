#pragma once

#include "InstanceEndpoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace vantrel::instances
{

// One quick control of an instance, shown as a rotary slider, a combo box or an ON/OFF button.
// It reads through the instance's endpoint and writes only in begin/set/end gestures: a drag is
// one long gesture, any other change a one-shot gesture.
class CompactParameterControl final : public juce::Component, public juce::SettableTooltipClient
{
public:
    CompactParameterControl (std::shared_ptr<InstanceEndpoint> endpoint, QuickControlDescriptor descriptor);
    ~CompactParameterControl() override;

    // Copies the instance's value into the widget (not during a drag) and enables the control
    // only while the instance answers.
    void updateFromEndpoint();

    // Ends an open drag gesture on the instance; the rest of that drag writes nothing.
    void releaseGesture();

    // The instance's own text for a normalised value, or the value with two decimals.
    juce::String textFromValue (double value) const;

    const QuickControlDescriptor& getDescriptor() const noexcept { return descriptor; }
    juce::Slider& getSlider() noexcept { return slider; }
    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getToggleButton() noexcept { return toggleButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void writeValue (float value);
    void sliderDragStarted();
    void sliderValueChanged();
    void sliderDragEnded();
    void comboBoxChanged();
    void buttonClicked();

    std::shared_ptr<InstanceEndpoint> endpoint;
    QuickControlDescriptor descriptor;
    juce::Slider slider;
    juce::ComboBox comboBox;
    juce::TextButton toggleButton { "OFF" };
    bool updatingFromEndpoint = false;
    std::optional<std::uint64_t> activeGesture;
    bool dragReleased = false;  // the drag's gesture was ended before the mouse let go

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactParameterControl)
};

} // namespace vantrel::instances
