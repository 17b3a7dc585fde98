/*
 * Draws and drives the editor's rotary control. KnobLookAndFeel paints, in theme colours, a body,
 * a track arc, a value arc (with extra translucent strokes in glow themes) and a pointer.
 * RotarySlider sits between the mouse and juce::Slider: right-button presses go to the owning
 * Knob's onRightClick and never reach the slider, and heldByMouse and followingMouseDrag track a
 * left-button drag. When the Knob is hidden or disabled mid-drag, endMouseDrag sends the slider a
 * made-up release. Knob stacks its name label over the slider and recolours both on each
 * look-and-feel change.
 */
#include "Knob.h"

#include "theme/Theme.h"

#include <cmath>

namespace vantrel
{

void KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto& t = currentTheme;
    // The dial fills the box inset by 7 px on every side, and jmax stops a box under 14 px from
    // going negative. Example: 80 x 100 gives w 66, h 86, radius 33 and a centre at (x + 40, y +
    // 50).
    const float w = static_cast<float> (juce::jmax (width - 14, 0));
    const float h = static_cast<float> (juce::jmax (height - 14, 0));
    const float radius = juce::jmin (w, h) * 0.5f;
    const juce::Point<float> centre (static_cast<float> (x) + 7.0f + w * 0.5f, static_cast<float> (y) + 7.0f + h * 0.5f);
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // For radius 33 the line is 3.135 px, so bodyRadius = 33 - 5.016 = 27.98; below a radius of
    // about 23.7 the 2.25 px floor applies.
    const float lineWidth = juce::jmax (radius * 0.095f, 2.25f);
    const float bodyRadius = radius - lineWidth * 1.6f;
    const bool hover = slider.isMouseOverOrDragging();
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Too small a knob has no body to draw.
    if (bodyRadius > 0.0f)
    {
        const auto body = juce::Rectangle<float> (2.0f * bodyRadius, 2.0f * bodyRadius).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (t.panel.interpolatedWith (t.text, 0.055f), centre.x, centre.y - bodyRadius,
                                                 t.background.interpolatedWith (t.outline, 0.45f), centre.x,
                                                 centre.y + bodyRadius, false));
        g.fillEllipse (body);
        g.setColour (t.textDim.withAlpha (0.22f));
        g.drawEllipse (body, 1.0f);
    }

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (t.outline);
    g.strokePath (track, stroke);

    juce::Path value;
    value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, angle, true);
    // Glow themes lay two wider, translucent strokes of the same arc under the solid one; hover or
    // drag raises both alphas.
    if (isGlowTheme())
    {
        g.setColour (t.accent.withAlpha (hover ? 0.2f : 0.09f));
        g.strokePath (value, juce::PathStrokeType (lineWidth * 3.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (t.accent.withAlpha (hover ? 0.34f : 0.16f));
        g.strokePath (value, juce::PathStrokeType (lineWidth * 2.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour (hover ? t.accent.interpolatedWith (t.text, 0.25f) : t.accent);
    g.strokePath (value, stroke);

    if (bodyRadius > 0.0f)
    {
        juce::Path pointer;
        // Built pointing straight up from the origin, lineWidth inside the body's edge and 0.38 of
        // its radius long; rotating by angle and moving to the centre lines it up with the value
        // arc's end.
        pointer.addRoundedRectangle (-lineWidth * 0.42f, lineWidth - bodyRadius, lineWidth * 0.84f, bodyRadius * 0.38f,
                                     lineWidth * 0.42f);
        pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        g.setColour (isGlowTheme() ? t.accent2 : t.text);
        g.fillPath (pointer);
    }
}

Knob::RotarySlider::RotarySlider (Knob& ownerToUse) : owner (ownerToUse) {}

void Knob::RotarySlider::endMouseDrag()
{
    // Returns at once unless a non-right press is open. The flag is cleared first, so later calls
    // from hiding, disabling and the owner's destructor do nothing.
    if (! heldByMouse)
        return;
    heldByMouse = false;
    // The slider closes its drag on any release; the event's details are not read.
    const auto now = juce::Time::getCurrentTime();
    // Zero positions, with this slider as both component and originator; it goes straight to
    // Slider::mouseUp.
    const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                    juce::MouseInputSource::defaultTiltY, this, this, now, {}, now, 1, false);
    juce::Slider::mouseUp (release);
}

void Knob::RotarySlider::mouseEnter (const juce::MouseEvent& e)
{
    repaint();
    juce::Slider::mouseEnter (e);
}

void Knob::RotarySlider::mouseExit (const juce::MouseEvent& e)
{
    repaint();
    juce::Slider::mouseExit (e);
}

void Knob::RotarySlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // Swallowed whole: the slider would otherwise drag or reset on the right button.
        rightButtonPress = true;
        if (owner.onRightClick != nullptr)
            owner.onRightClick (e.getScreenPosition());
        return;
    }
    rightButtonPress = false;
    heldByMouse = true;
    juce::Slider::mouseDown (e);
}

void Knob::RotarySlider::mouseDrag (const juce::MouseEvent& e)
{
    // After endMouseDrag, heldByMouse is false, so the rest of that press no longer moves the
    // value, even with the button still down.
    if (rightButtonPress || e.mods.isRightButtonDown() || ! heldByMouse)
        return;
    // Set only for the length of the base call, so anything Slider::mouseDrag sets off
    // synchronously sees it.
    followingMouseDrag = true;
    juce::Slider::mouseDrag (e);
    followingMouseDrag = false;
}

void Knob::RotarySlider::mouseUp (const juce::MouseEvent& e)
{
    if (rightButtonPress)
    {
        rightButtonPress = false;
        return;
    }
    heldByMouse = false;
    juce::Slider::mouseUp (e);
}

void Knob::RotarySlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (rightButtonPress || e.mods.isRightButtonDown())
        return;
    juce::Slider::mouseDoubleClick (e);
}

double Knob::RotarySlider::getValueFromText (const juce::String& text)
{
    const double value = juce::Slider::getValueFromText (text);
    // std::isfinite rejects NaN and both infinities; returning getValue() leaves the value as it
    // was.
    return std::isfinite (value) ? value : getValue();
}

Knob::Knob (const juce::String& name) : slider (*this), knobLookAndFeel (std::make_unique<KnobLookAndFeel>())
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 18);
    slider.setLookAndFeel (knobLookAndFeel.get());
    addAndMakeVisible (slider);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (juce::Font (juce::FontOptions (12.5f)));
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    lookAndFeelChanged();
}

Knob::~Knob()
{
    // knobLookAndFeel is declared after slider and is destroyed first, so the slider's pointer to
    // it is cleared here.
    slider.setLookAndFeel (nullptr);
}

void Knob::lookAndFeelChanged()
{
    const auto& t = currentTheme;
    slider.setColour (juce::Slider::textBoxTextColourId, t.textDim);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, t.panel.withAlpha (0.72f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    nameLabel.setColour (juce::Label::textColourId, t.text);
}

void Knob::resized()
{
    // Height 100 gives a 16 px name strip and an 84 px slider; height 10 gives the label all 10 px
    // and the slider none.
    const int labelHeight = juce::jmin (16, getHeight());
    nameLabel.setBounds (0, 0, getWidth(), labelHeight);
    slider.setBounds (0, labelHeight, getWidth(), getHeight() - labelHeight);
}

void Knob::visibilityChanged()
{
    // A hidden slider may never get the release of a press it holds, so its drag is closed now.
    if (! isVisible())
        slider.endMouseDrag();
}

void Knob::enablementChanged()
{
    if (! isEnabled())
        slider.endMouseDrag();
}

} // namespace vantrel
