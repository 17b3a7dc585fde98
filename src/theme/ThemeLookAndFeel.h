#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

// The editor's look-and-feel: the current theme's palette on the framework's colour ids, plus
// its own text buttons and combo boxes. Set on the editor and on each pop-up menu (see
// showThemedMenu), never as the global default: several instances share the process.
class ThemeLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ThemeLookAndFeel();

    // Copies currentTheme into the colour ids; call again after every theme change.
    void applyPalette();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
};

} // namespace vantrel
