/*
 * Shows the ducking depth knob, the duck mode box and a "..." button that opens the remaining
 * ducking controls in a call-out. The knob's slider reads and writes its text as dB of gain change
 * through duckingValueToText and duckingTextToValue. The call-out content is rebuilt from the tree
 * on each open and takes the panel as its menu owner, so the panel closes it before its own
 * members go.
 */
#include "DuckPanel.h"

#include "theme/Theme.h"
#include "ValueText.h"

#include <cmath>
#include <limits>

namespace vantrel
{
namespace
{
// The threshold, attack and release trims with the release's tempo sync; lives only while its
// call-out box is open and shows the values of that moment. The knobs' right-click menus belong to
// the panel: the box sits in the host's window, outside the editor the menu is asked from.
class AdvancedContent : public juce::Component
{
public:
    AdvancedContent (juce::AudioProcessorValueTreeState& apvts, juce::Component& menuOwnerToUse) : menuOwner (menuOwnerToUse)
    {
        attachKnob (thresholdKnob, apvts, "duckThreshold", " dB");
        attachKnob (attackKnob, apvts, "duckAttack", " %");
        attachKnob (releaseKnob, apvts, "duckRelease", " %");
        addChoices (syncBox, apvts, "duckSync");
        colourChoiceBox (syncBox, currentTheme.textDim);
        addAndMakeVisible (syncBox);
        syncAttachment = attachChoices (syncBox, apvts, "duckSync");
        setSize (330, 146);
    }

    ~AdvancedContent() override
    {
        // This runs before any member is destroyed; the attachments, declared after the knobs, are
        // destroyed before them.
        for (auto* knob : { &thresholdKnob, &attackKnob, &releaseKnob })
            knob->slider.endMouseDrag();
    }

    void resized() override
    {
        // At the 330 x 146 size: w 318, h 134, the sync box 110 x 20 at the bottom right, each
        // knob 114 high and 106 wide; the last knob takes whatever w / 3 leaves over.
        const int w = juce::jmax (getWidth() - 12, 0);
        const int h = juce::jmax (getHeight() - 12, 0);
        const int rowHeight = juce::jmin (20, h);
        const int boxWidth = juce::jmin (110, w);
        syncBox.setBounds (6 + w - boxWidth, 6 + h - rowHeight, boxWidth, rowHeight);
        const int knobHeight = h - rowHeight;
        const int third = w / 3;
        thresholdKnob.setBounds (6, 6, third, knobHeight);
        attackKnob.setBounds (6 + third, 6, third, knobHeight);
        releaseKnob.setBounds (6 + 2 * third, 6, w - 2 * third, knobHeight);
    }

private:
    juce::Component& menuOwner;
    Knob thresholdKnob { "Threshold" };
    Knob attackKnob { "Attack" };
    Knob releaseKnob { "Release" };
    juce::ComboBox syncBox;
    std::vector<std::unique_ptr<SliderAttachment>> attachments;
    std::unique_ptr<ComboBoxAttachment> syncAttachment;

    void attachKnob (Knob& knob, juce::AudioProcessorValueTreeState& apvts, const juce::String& id, const juce::String& suffix)
    {
        addAndMakeVisible (knob);
        // Each knob's right-click menu is owned by the panel, not by this content.
        attachments.push_back (vantrel::attachKnob (knob, apvts, id, suffix, menuOwner));
    }
};
} // namespace

juce::String duckingValueToText (double percent)
{
    // 50 % gives gain 0.5, and 20 log10 0.5 is about -6.02, shown as "-6.0 dB"; above 99.9 % the
    // gain falls under 0.001 and reads "-inf dB".
    const double gain = 1.0 - percent * 0.01;
    if (gain < 0.001)
        return "-inf dB";
    return juce::String (20.0 * std::log10 (gain), 1) + " dB";
}

std::optional<double> duckingTextToValue (const juce::String& text)
{
    const auto t = text.trim().toLowerCase();
    if (! t.contains ("db"))
    {
        const auto percent = readFiniteNumber (t);
        if (! percent.has_value())
            return std::nullopt;
        // A plain number is a percentage, so "150" clamps to 100.
        return juce::jlimit (0.0, 100.0, *percent);
    }
    // Any dB text that contains "inf", such as "-inf dB", means full ducking.
    if (t.contains ("inf"))
        return 100.0;

    // Only the text before "db" is read: "-6 dB" gives 1 - 10^(-0.3), about 49.9 %; a positive
    // gain such as "+6 dB" comes out negative and clamps to 0.
    const auto decibels = readFiniteNumber (t.upToFirstOccurrenceOf ("db", false, false).trim());
    if (! decibels.has_value())
        return std::nullopt;
    // A huge gain gives -inf here, which the clamp turns into 0.
    return juce::jlimit (0.0, 100.0, (1.0 - std::pow (10.0, *decibels / 20.0)) * 100.0);
}

DuckPanel::DuckPanel (juce::AudioProcessorValueTreeState& state) : apvts (&state)
{
    addAndMakeVisible (duckingKnob);
    duckingAttachment = attachKnob (duckingKnob, state, "ducking", {}, *this);
    auto& slider = duckingKnob.slider;
    slider.textFromValueFunction = duckingValueToText;
    // Text that reads as nothing is handed back as NaN instead of a number.
    slider.valueFromTextFunction = [] (const juce::String& text)
    { return duckingTextToValue (text).value_or (std::numeric_limits<double>::quiet_NaN()); };
    // Refreshes the shown text with the dB formatting just installed.
    slider.updateText();

    addChoices (modeBox, state, "duckMode");
    addAndMakeVisible (modeBox);
    modeAttachment = attachChoices (modeBox, state, "duckMode");

    moreButton.onClick = [this] { showAdvanced(); };
    addAndMakeVisible (moreButton);
    lookAndFeelChanged();
}

DuckPanel::~DuckPanel()
{
    advanced.close();
    duckingKnob.slider.endMouseDrag();
}

void DuckPanel::showAdvanced()
{
    auto* top = getTopLevelComponent();
    // The button's area in top-level coordinates anchors the box, and the content is built anew,
    // so it shows the values of this moment.
    advanced.launch (std::make_unique<AdvancedContent> (*apvts, *this), top->getLocalArea (this, moreButton.getBounds()), *top);
}

void DuckPanel::lookAndFeelChanged()
{
    colourChoiceBox (modeBox, currentTheme.text);
    moreButton.setColour (juce::TextButton::buttonColourId, currentTheme.outline);
    moreButton.setColour (juce::TextButton::textColourOffId, currentTheme.textDim);
}

void DuckPanel::resized()
{
    // The mode box and the button, at most 24 wide, share a bottom row at most 20 high with a gap
    // of up to 4, and the knob takes the rest. At 100 x 120: button from x 76, mode box 72 wide,
    // knob 100 high.
    const int rowHeight = juce::jmin (20, getHeight());
    const int buttonWidth = juce::jmin (24, getWidth());
    moreButton.setBounds (getWidth() - buttonWidth, getHeight() - rowHeight, buttonWidth, rowHeight);
    const int gap = juce::jmin (4, getWidth() - buttonWidth);
    modeBox.setBounds (0, getHeight() - rowHeight, getWidth() - buttonWidth - gap, rowHeight);
    duckingKnob.setBounds (0, 0, getWidth(), getHeight() - rowHeight);
}

} // namespace vantrel
