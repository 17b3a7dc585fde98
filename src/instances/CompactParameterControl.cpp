/*
 * Shows one quick control of an instance, reached through an endpoint, as a rotary slider, a
 * choice box or an on/off button, picked by the descriptor's kind. A slider drag holds one gesture
 * from drag start to drag end. A choice, a click, or a slider change made without a held gesture
 * writes through a one-shot begin, set, end. updateFromEndpoint pulls the instance's value back
 * into the widget, guarded so that its own changes are not written back, and disables the control
 * when the instance is gone or reports no value.
 */
#include "CompactParameterControl.h"

#include "InstancePanelPalette.h"

#include <cmath>

namespace vantrel::instances
{
namespace
{
// A peer's unknown kinds are shown and written like an on/off switch.
QuickControlKind shownKind (const QuickControlDescriptor& descriptor)
{
    if (descriptor.kind == QuickControlKind::Continuous || descriptor.kind == QuickControlKind::Choice)
        return descriptor.kind;
    return QuickControlKind::Toggle;
}

// Item i of n stands for i / (n - 1); a single item for 0.
int choiceIndexFor (float value, int numChoices)
{
    if (numChoices < 2)
        return 0;
    // With 3 choices, 0.5 gives 0.5 × 2 = 1, so item 1, and 0.8 gives 1.6, which rounds to item 2.
    return static_cast<int> (std::nearbyint (value * static_cast<float> (numChoices - 1)));
}
} // namespace

CompactParameterControl::CompactParameterControl (std::shared_ptr<InstanceEndpoint> endpointToOperate,
                                                  QuickControlDescriptor descriptorToShow)
    : endpoint (std::move (endpointToOperate)), descriptor (std::move (descriptorToShow))
{
    setTooltip (descriptor.label);

    switch (shownKind (descriptor))
    {
        case QuickControlKind::Continuous:
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            // Slider values are normalised 0..1 with no step, the same range the endpoint takes.
            slider.setRange (0.0, 1.0, 0.0);
            slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 72, 18);
            slider.setScrollWheelEnabled (true);
            // The text box asks the instance for its own text for each value and falls back to two
            // decimals.
            slider.textFromValueFunction = [this] (double value) { return textFromValue (value); };
            slider.onDragStart = [this] { sliderDragStarted(); };
            slider.onValueChange = [this] { sliderValueChanged(); };
            slider.onDragEnd = [this] { sliderDragEnded(); };
            addAndMakeVisible (slider);
            break;

        case QuickControlKind::Choice:
            // Item ids are the choice positions plus one, so a choice text the box refuses to
            // list cannot shift the others.
            for (int i = 0; i < descriptor.choices.size(); ++i)
                comboBox.addItem (descriptor.choices[i], i + 1);
            comboBox.onChange = [this] { comboBoxChanged(); };
            addAndMakeVisible (comboBox);
            break;

        case QuickControlKind::Toggle:
            toggleButton.setClickingTogglesState (true);
            toggleButton.onClick = [this] { buttonClicked(); };
            addAndMakeVisible (toggleButton);
            break;
    }

    // Colours and the first shown value are set here, before the first paint.
    lookAndFeelChanged();
    updateFromEndpoint();
}

CompactParameterControl::~CompactParameterControl()
{
    releaseGesture();
    // The callbacks capture this, and clearing them keeps a late slider callback from reaching a
    // control that is being destroyed.
    slider.onDragStart = nullptr;
    slider.onValueChange = nullptr;
    slider.onDragEnd = nullptr;
}

void CompactParameterControl::updateFromEndpoint()
{
    if (endpoint == nullptr)
        return;

    auto value = endpoint->getValue (descriptor.parameterId);
    const bool connected = endpoint->isConnected();

    // A peer may report anything; a value that is not a number shows as no value.
    if (value.has_value() && std::isnan (*value))
        value.reset();

    if (! connected || ! value.has_value())
    {
        setEnabled (false);
        return;
    }

    setEnabled (true);

    // Never move the widget under the user's drag.
    if (activeGesture.has_value())
        return;

    // The handlers check this flag, so changes made while showing the instance's value are never
    // written back to it.
    const juce::ScopedValueSetter<bool> updating (updatingFromEndpoint, true);
    const float v = juce::jlimit (0.0f, 1.0f, *value);

    switch (shownKind (descriptor))
    {
        case QuickControlKind::Continuous:
            slider.setValue (v, juce::dontSendNotification);
            // The peer's text may change while its value does not (a synced time, a new unit).
            slider.updateText();
            break;

        case QuickControlKind::Choice:
            // An empty choice list leaves the box as it is.
            if (! descriptor.choices.isEmpty())
                comboBox.setSelectedId (choiceIndexFor (v, descriptor.choices.size()) + 1, juce::dontSendNotification);
            break;

        case QuickControlKind::Toggle:
        {
            // Anything at or above 0.5 shows as on.
            const bool on = v >= 0.5f;
            toggleButton.setToggleState (on, juce::dontSendNotification);
            toggleButton.setButtonText (on ? "ON" : "OFF");
            break;
        }
    }
}

void CompactParameterControl::releaseGesture()
{
    if (! activeGesture.has_value())
        return;

    // The gesture is cleared before endGesture so it ends only once. dragReleased makes the rest
    // of this drag's value changes write nothing until the next drag starts.
    const auto token = *std::exchange (activeGesture, std::nullopt);
    dragReleased = true;
    if (endpoint != nullptr)
        endpoint->endGesture (descriptor.parameterId, token);
}

juce::String CompactParameterControl::textFromValue (double value) const
{
    if (endpoint != nullptr)
    {
        auto text = endpoint->getValueText (descriptor.parameterId, static_cast<float> (value));
        if (text.isNotEmpty())
            return text;
    }
    // This is used when there is no endpoint or it returns empty text, so 0.5 shows as "0.50".
    return juce::String (value, 2);
}

void CompactParameterControl::writeValue (float value)
{
    // If the gesture is refused, because another gesture on this id is open or the instance is
    // disconnected, nothing is written.
    if (const auto token = endpoint->beginGesture (descriptor.parameterId))
    {
        endpoint->setValue (descriptor.parameterId, *token, value);
        endpoint->endGesture (descriptor.parameterId, *token);
    }
}

void CompactParameterControl::sliderDragStarted()
{
    // This clears a release left by an earlier drag, so the changes of this drag are written
    // again.
    dragReleased = false;
    // A drag already holding its gesture keeps it rather than asking for one it cannot get.
    if (endpoint != nullptr && ! activeGesture.has_value())
        activeGesture = endpoint->beginGesture (descriptor.parameterId);
}

void CompactParameterControl::sliderValueChanged()
{
    if (updatingFromEndpoint || endpoint == nullptr || dragReleased)
        return;

    const auto value = static_cast<float> (slider.getValue());
    // Inside the held gesture the value goes straight through. If beginGesture was refused at drag
    // start, each change instead tries its own one-shot gesture.
    if (activeGesture.has_value())
        endpoint->setValue (descriptor.parameterId, *activeGesture, value);
    else
        writeValue (value);
}

void CompactParameterControl::sliderDragEnded()
{
    dragReleased = false;
    if (activeGesture.has_value() && endpoint != nullptr)
        endpoint->endGesture (descriptor.parameterId, *activeGesture);
    // The gesture is dropped whether or not endGesture succeeded, so the next drag asks for a
    // fresh one.
    activeGesture.reset();
}

void CompactParameterControl::comboBoxChanged()
{
    const int numChoices = descriptor.choices.size();
    // Ids are positions plus one, and nothing selected gives id 0, so an index of -1 is ignored.
    const int index = comboBox.getSelectedId() - 1;
    if (updatingFromEndpoint || endpoint == nullptr || numChoices == 0 || index < 0)
        return;

    // Index 2 of 3 choices writes 2 / 2 = 1.0, and a single choice writes 0.
    writeValue (numChoices >= 2 ? static_cast<float> (index) / static_cast<float> (numChoices - 1) : 0.0f);
}

void CompactParameterControl::buttonClicked()
{
    if (updatingFromEndpoint || endpoint == nullptr)
        return;

    // The text follows the instance at the next update, which also undoes a refused write.
    writeValue (toggleButton.getToggleState() ? 1.0f : 0.0f);
}

void CompactParameterControl::paint (juce::Graphics& g)
{
    // The label dims while the control is disabled, that is, when the instance is disconnected or
    // has no value.
    g.setColour (isEnabled() ? panelPalette::textDim : panelPalette::textDim.withAlpha (0.45f));
    g.setFont (juce::FontOptions (10.0f, juce::Font::bold));
    g.drawText (descriptor.label, 0, 0, getWidth(), juce::jmin (getHeight(), 16), juce::Justification::centred, true);
}

void CompactParameterControl::resized()
{
    // The widgets sit below the 16-pixel label row inside a 3-pixel margin, and jmax keeps sizes
    // from going negative on a tiny component.
    const auto area = juce::Rectangle<int> (3, 18, juce::jmax (getWidth() - 6, 0), juce::jmax (getHeight() - 19, 0));
    const int aw = area.getWidth(), ah = area.getHeight();

    slider.setBounds (area);

    const int cw = juce::jmax (aw, 74);
    // The box is at least 74 wide, so on a narrow area it overhangs both sides equally. With an
    // area of 74×51 it sits at x 3, y 18 + 12 = 30.
    comboBox.setBounds (3 + (aw - cw) / 2, 18 + (ah - 26) / 2, cw, 26);

    const int bw = juce::jmin (aw, 72);
    // The button is at most 72 wide and centred, so in a 74-wide area it sits at x 4.
    toggleButton.setBounds (3 + (aw - bw) / 2, 18 + (ah - 26) / 2, bw, 26);
}

void CompactParameterControl::lookAndFeelChanged()
{
    using namespace panelPalette;
    slider.setColour (juce::Slider::rotarySliderFillColourId, accent);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    slider.setColour (juce::Slider::thumbColourId, text);
    slider.setColour (juce::Slider::textBoxTextColourId, text);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, surface);
    slider.setColour (juce::Slider::textBoxOutlineColourId, transparent);
    comboBox.setColour (juce::ComboBox::backgroundColourId, outline);
    comboBox.setColour (juce::ComboBox::textColourId, text);
    comboBox.setColour (juce::ComboBox::arrowColourId, textDim);
    toggleButton.setColour (juce::TextButton::buttonColourId, outline);
    toggleButton.setColour (juce::TextButton::buttonOnColourId, accent);
    toggleButton.setColour (juce::TextButton::textColourOffId, textDim);
    // Text on a lit button uses the background colour over the accent fill.
    toggleButton.setColour (juce::TextButton::textColourOnId, background);
    repaint();
}

} // namespace vantrel::instances
