#include "MixControl.h"

#include "theme/Theme.h"

namespace vantrel
{
namespace
{
const juce::Identifier dryWetViewProperty { "dryWetView" };
}

MixControl::MixControl (juce::AudioProcessorValueTreeState& state) : apvts (&state)
{
    addAndMakeVisible (mixKnob);
    addChildComponent (dryKnob);
    addChildComponent (wetKnob);
    addAndMakeVisible (viewButton);

    dryParameter = state.getParameter ("dryLevel");
    dryAttachment = attachKnob (dryKnob, state, "dryLevel", " %", *this);
    wetAttachment = attachKnob (wetKnob, state, "wetLevel", " %", *this);
    mixAttachment = attachKnob (mixKnob, state, "wetLevel", " %", *this);

    mixKnob.slider.onDragEnd = [this] { endMixDrag(); };
    mixKnob.slider.onValueChange = [this] { followMix(); };

    viewButton.onClick = [this] { setView (! mixOnly, true); };
    lookAndFeelChanged();

    setView (! static_cast<bool> (state.state.getProperty (dryWetViewProperty, false)), false);
}

MixControl::~MixControl()
{
    // A drag cut short by closing the editor still ends both of its gestures.
    mixKnob.slider.endMouseDrag();
    dryKnob.slider.endMouseDrag();
    wetKnob.slider.endMouseDrag();
}

// The slider reports drag start and end around typing, double-clicks, Alt-clicks and wheel steps
// too, and an Alt-click reports its end before the release and none after it; so Dry's gesture
// opens with the first value a mouse drag moves, and only the release closes it.
void MixControl::followMix()
{
    if (dryParameter == nullptr || ! mixKnob.slider.isFollowingMouseDrag())
        return;
    if (! mixDragging)
    {
        mixDragging = true;
        dryParameter->beginChangeGesture();
    }
    dryParameter->setValueNotifyingHost (dryParameter->convertTo0to1 (static_cast<float> (100.0 - mixKnob.slider.getValue())));
}

void MixControl::endMixDrag()
{
    if (! mixDragging || mixKnob.slider.isHeldByMouse())
        return;
    if (dryParameter != nullptr)
        dryParameter->endChangeGesture();
    mixDragging = false;
}

void MixControl::setView (bool showMixOnly, bool store)
{
    mixOnly = showMixOnly;
    mixKnob.setVisible (mixOnly);
    dryKnob.setVisible (! mixOnly);
    wetKnob.setVisible (! mixOnly);
    viewButton.setButtonText (mixOnly ? "MIX" : "DRY/WET");
    if (store && apvts->state.isValid())
        apvts->state.setProperty (dryWetViewProperty, ! mixOnly, nullptr);
    resized();
}

void MixControl::lookAndFeelChanged()
{
    viewButton.setColour (juce::TextButton::buttonColourId, currentTheme.outline);
    viewButton.setColour (juce::TextButton::textColourOffId, currentTheme.textDim);
}

void MixControl::resized()
{
    const int buttonHeight = juce::jmin (20, getHeight());
    const int rest = getHeight() - buttonHeight;
    viewButton.setBounds (0, rest, getWidth(), buttonHeight);
    mixKnob.setBounds (0, 0, getWidth(), rest);
    const int half = getWidth() / 2;
    dryKnob.setBounds (0, 0, half, rest);
    wetKnob.setBounds (half, 0, getWidth() - half, rest);
}

} // namespace vantrel
