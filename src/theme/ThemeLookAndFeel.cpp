/*
 * Implements the editor's look-and-feel on top of the framework's fourth look. applyPalette copies
 * the current theme into the colour ids that framework widgets read. The drawing overrides read
 * currentTheme directly at paint time, so buttons and combo boxes follow a theme change on their
 * next repaint, while anything drawn from colour ids needs applyPalette again first. Button and
 * combo fonts are plain and scale with the widget height, limited to 11 to 13. Popup menus use a
 * fixed 13.
 */
#include "ThemeLookAndFeel.h"

#include "Theme.h"

namespace vantrel
{
namespace
{
juce::Font plainFont (float height)
{
    return juce::Font (juce::FontOptions (height));
}
} // namespace

ThemeLookAndFeel::ThemeLookAndFeel()
{
    applyPalette();
}

void ThemeLookAndFeel::applyPalette()
{
    const auto& t = currentTheme;
    setColour (juce::PopupMenu::backgroundColourId, t.panel);
    setColour (juce::PopupMenu::textColourId, t.text);
    setColour (juce::PopupMenu::headerTextColourId, t.textDim);
    // The highlight is the accent at a quarter of its opacity, and the highlighted text keeps the
    // normal text colour.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, t.accent.withAlpha (0.25f));
    setColour (juce::PopupMenu::highlightedTextColourId, t.text);
    setColour (juce::ScrollBar::thumbColourId, t.outline);
    setColour (juce::TooltipWindow::backgroundColourId, t.panel);
    setColour (juce::TooltipWindow::textColourId, t.text);
    setColour (juce::TooltipWindow::outlineColourId, t.outline);
    setColour (juce::CaretComponent::caretColourId, t.accent);
    setColour (juce::TextEditor::highlightColourId, t.accent.withAlpha (0.3f));
    setColour (juce::TextButton::textColourOffId, t.textDim);
    setColour (juce::TextButton::buttonColourId, t.outline);
    setColour (juce::ComboBox::backgroundColourId, t.outline);
    setColour (juce::ComboBox::textColourId, t.text);
    setColour (juce::ComboBox::arrowColourId, t.textDim);
    // drawComboBox draws its own border from the theme and never reads this id.
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::focusedOutlineColourId, t.accent);
}

void ThemeLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& t = currentTheme;
    auto base = backgroundColour;
    // Pressing mixes 14% of the text colour into the fill and hovering mixes 7%. When both hold,
    // pressed wins.
    if (shouldDrawButtonAsDown)
        base = base.interpolatedWith (t.text, 0.14f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.interpolatedWith (t.text, 0.07f);

    // Inset by half a pixel so that the 1-pixel border lands centred on whole pixels.
    const auto r = button.getLocalBounds().toFloat().reduced (0.5f);
    const bool focused = button.hasKeyboardFocus (true);

    // Only the glow themes draw the halo, and only on an active button: hovered, pressed, toggled
    // on or holding focus.
    if (isGlowTheme() && (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown || button.getToggleState() || focused))
    {
        // Two rings: a wide faint one 2 pixels out, stronger while pressed, then a thinner one
        // just outside the edge.
        g.setColour (t.accent.withAlpha (shouldDrawButtonAsDown ? 0.24f : 0.13f));
        g.drawRoundedRectangle (r.expanded (2.0f), 7.0f, 4.0f);
        g.setColour (t.accent.withAlpha (0.24f));
        g.drawRoundedRectangle (r.expanded (0.8f), 6.0f, 2.0f);
    }

    g.setColour (base);
    g.fillRoundedRectangle (r, 5.0f);

    // With focus, the border is a strong accent; otherwise it is a faint dim line.
    g.setColour (focused ? t.accent.withAlpha (0.75f) : t.textDim.withAlpha (0.16f));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
}

juce::Font ThemeLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Example: a 24-pixel button gives 11.04. A 20-pixel button gives 9.2, raised to 11. A
    // 40-pixel button gives 18.4, capped at 13.
    return plainFont (juce::jlimit (11.0f, 13.0f, static_cast<float> (buttonHeight) * 0.46f));
}

juce::Font ThemeLookAndFeel::getPopupMenuFont()
{
    return plainFont (13.0f);
}

void ThemeLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                     juce::ComboBox& box)
{
    const auto& t = currentTheme;
    // The fill starts from the colour id, so a box given its own colour keeps it, while hover and
    // press still lighten it toward the theme's text colour.
    auto fill = box.findColour (juce::ComboBox::backgroundColourId);
    if (box.isMouseOverOrDragging())
        fill = fill.interpolatedWith (t.text, 0.06f);
    // Pressing adds its mix on top of the hover mix rather than replacing it.
    if (isButtonDown)
        fill = fill.interpolatedWith (t.text, 0.11f);

    const juce::Rectangle<float> r (0.5f, 0.5f, static_cast<float> (width) - 1.0f, static_cast<float> (height) - 1.0f);
    g.setColour (fill);
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (box.hasKeyboardFocus (true) ? t.accent.withAlpha (0.8f) : t.textDim.withAlpha (0.18f));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);

    // A chevron centred 12 pixels from the right edge, 7 pixels wide and 3.5 pixels tall.
    const auto cx = static_cast<float> (width) - 12.0f;
    const auto cy = static_cast<float> (height) * 0.5f;
    juce::Path arrow;
    arrow.startNewSubPath (cx - 3.5f, cy - 1.5f);
    arrow.lineTo (cx, cy + 2.0f);
    arrow.lineTo (cx + 3.5f, cy - 1.5f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.strokePath (arrow, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font ThemeLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Example: height 20 gives 11, and height 24 gives 13.2, capped at 13.
    return plainFont (juce::jlimit (11.0f, 13.0f, static_cast<float> (box.getHeight()) * 0.55f));
}

void ThemeLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves 7 pixels on the left and 18 on the right, so the text stops short of the arrow, which
    // spans 15.5 to 8.5 pixels from the right edge.
    label.setBounds (7, 1, box.getWidth() - 25, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

} // namespace vantrel
