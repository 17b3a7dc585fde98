/*
 * Drives the freeze parameter from a button that toggles it on each click or, in momentary mode,
 * holds freeze on only while pressed; beside it sit the freeze mode box and a "..." button that
 * opens the fade times in a call-out. The button's lit state follows the parameter through a
 * ParameterAttachment, not its own clicks. A momentary press opens a host gesture, which
 * releaseHold ends on release, when the button is hidden, or when the panel is destroyed.
 */
#include "FreezePanel.h"

#include "KnobBinding.h"
#include "theme/Theme.h"

#include <cmath>

namespace vantrel
{
namespace
{
// The freezeMode choice index that means momentary.
constexpr int momentaryMode = 1;

// The fade in and fade out times; lives only while its call-out box is open. The knobs'
// right-click menus belong to the panel, which sits inside the editor; the box does not.
class FadeContent : public juce::Component
{
public:
    FadeContent (juce::AudioProcessorValueTreeState& apvts, juce::Component& menuOwnerToUse) : menuOwner (menuOwnerToUse)
    {
        attachKnob (fadeInKnob, apvts, "freezeFadeIn");
        attachKnob (fadeOutKnob, apvts, "freezeFadeOut");
        setSize (230, 120);
    }

    ~FadeContent() override
    {
        fadeInKnob.slider.endMouseDrag();
        fadeOutKnob.slider.endMouseDrag();
    }

    void resized() override
    {
        // At 230 x 120 each knob is 109 wide; for an odd width the fade out knob takes the extra
        // pixel.
        const int w = juce::jmax (getWidth() - 12, 0);
        const int h = juce::jmax (getHeight() - 12, 0);
        const int half = w / 2;
        fadeInKnob.setBounds (6, 6, half, h);
        fadeOutKnob.setBounds (6 + half, 6, w - half, h);
    }

private:
    juce::Component& menuOwner;
    Knob fadeInKnob { "Fade In" };
    Knob fadeOutKnob { "Fade Out" };
    std::vector<std::unique_ptr<SliderAttachment>> attachments;

    void attachKnob (Knob& knob, juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
    {
        addAndMakeVisible (knob);
        attachments.push_back (vantrel::attachKnob (knob, apvts, id, " s", menuOwner));
    }
};
} // namespace

FreezePanel::FreezeButton::FreezeButton (FreezePanel& ownerToUse) : juce::TextButton ("FREEZE"), owner (ownerToUse) {}

void FreezePanel::FreezeButton::mouseDown (const juce::MouseEvent& e)
{
    // A second press while held (another button, a lost release) opens nothing more.
    if (! momentaryHeld && owner.isMomentary() && owner.freezeAttachment != nullptr)
    {
        owner.freezeAttachment->beginGesture();
        owner.freezeAttachment->setValueAsPartOfGesture (1.0f);
        momentaryHeld = true;
    }
    // The base handling still runs, so the button draws as pressed.
    juce::TextButton::mouseDown (e);
}

void FreezePanel::FreezeButton::mouseUp (const juce::MouseEvent& e)
{
    releaseHold();
    juce::TextButton::mouseUp (e);
}

void FreezePanel::FreezeButton::visibilityChanged()
{
    // Otherwise a button hidden mid-press would leave freeze held, with no release to come.
    if (! isVisible())
        releaseHold();
    juce::TextButton::visibilityChanged();
}

void FreezePanel::FreezeButton::releaseHold()
{
    // Does nothing unless a hold is open, so repeated calls end the gesture only once.
    if (! momentaryHeld)
        return;
    momentaryHeld = false;
    if (owner.freezeAttachment != nullptr)
    {
        owner.freezeAttachment->setValueAsPartOfGesture (0.0f);
        owner.freezeAttachment->endGesture();
    }
}

FreezePanel::FreezePanel (juce::AudioProcessorValueTreeState& state)
    : apvts (&state), freezeModeValue (state.getRawParameterValue ("freezeMode"))
{
    // Only the attachment callback below sets the toggle state, so it mirrors the parameter rather
    // than the clicks.
    freezeButton.setClickingTogglesState (false);
    freezeButton.onClick = [this] { toggleFreeze(); };
    addAndMakeVisible (freezeButton);

    if (auto* freeze = state.getParameter ("freeze"))
    {
        // Without a "freeze" parameter the attachment stays null, and the press, release and click
        // handlers then do nothing.
        freezeAttachment = std::make_unique<juce::ParameterAttachment> (
            *freeze, [this] (float value) { freezeButton.setToggleState (value > 0.5f, juce::dontSendNotification); });
        // Lights the button for the parameter's current value at once.
        freezeAttachment->sendInitialUpdate();
    }

    addChoices (modeBox, state, "freezeMode");
    addAndMakeVisible (modeBox);
    modeAttachment = attachChoices (modeBox, state, "freezeMode");

    moreButton.onClick = [this] { showFadeContent(); };
    addAndMakeVisible (moreButton);
    lookAndFeelChanged();
}

FreezePanel::~FreezePanel()
{
    // The call-out content names this panel as its menu owner, so it closes first.
    fades.close();
    // Before the attachment goes: a hold still open ends here.
    freezeButton.releaseHold();
}

bool FreezePanel::isMomentary() const
{
    if (freezeModeValue == nullptr)
        return false;
    const float mode = freezeModeValue->load();
    // Rounds the raw choice index: 0.6 and 1.4 both count as momentary, and NaN never does.
    return std::isfinite (mode) && static_cast<int> (mode + 0.5f) == momentaryMode;
}

void FreezePanel::toggleFreeze()
{
    // In momentary mode, press and release already set the value, so a click adds nothing.
    if (isMomentary() || freezeAttachment == nullptr)
        return;
    // Writes the opposite of what the button shows, as one complete gesture.
    freezeAttachment->setValueAsCompleteGesture (freezeButton.getToggleState() ? 0.0f : 1.0f);
}

void FreezePanel::showFadeContent()
{
    auto* top = getTopLevelComponent();
    // The content is built anew on each open, anchored at the button's area in top-level
    // coordinates.
    fades.launch (std::make_unique<FadeContent> (*apvts, *this), top->getLocalArea (this, moreButton.getBounds()), *top);
}

void FreezePanel::lookAndFeelChanged()
{
    const auto& t = currentTheme;
    freezeButton.setColour (juce::TextButton::buttonColourId, t.outline);
    freezeButton.setColour (juce::TextButton::buttonOnColourId, t.accent2);
    freezeButton.setColour (juce::TextButton::textColourOffId, t.textDim);
    freezeButton.setColour (juce::TextButton::textColourOnId, t.background);
    colourChoiceBox (modeBox, t.textDim);
    moreButton.setColour (juce::TextButton::buttonColourId, t.outline);
    moreButton.setColour (juce::TextButton::textColourOffId, t.textDim);
}

void FreezePanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // Under 54 high everything sits in one row: at 240 x 30 the freeze button is 80 wide, the mode
    // box 132 wide from x 80, and the "..." button 24 wide at x 216.
    if (height < 54)
    {
        const int freezeWidth = juce::jmin (width, juce::jmax (60, width / 3));
        freezeButton.setBounds (0, 0, freezeWidth, height);
        const int rest = width - freezeWidth;
        const int buttonWidth = juce::jmin (24, rest);
        moreButton.setBounds (width - buttonWidth, 0, buttonWidth, height);
        const int gap = juce::jmin (4, rest - buttonWidth);
        modeBox.setBounds (freezeWidth, 0, rest - buttonWidth - gap, height);
        return;
    }
    const int buttonWidth = juce::jmin (24, width);
    moreButton.setBounds (width - buttonWidth, height - 20, buttonWidth, 20);
    const int gap = juce::jmin (4, width - buttonWidth);
    modeBox.setBounds (0, height - 20, width - buttonWidth - gap, 20);
    // Taller panels put the mode box and the button in a 20-high bottom row, and freeze spans from
    // y 14 to 34 above the bottom, for example 52 high at height 100.
    freezeButton.setBounds (0, 14, width, juce::jmax (0, height - 48));
}

} // namespace vantrel
