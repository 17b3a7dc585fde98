#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vantrel
{

// The seven colour roles of a theme.
struct ThemePalette
{
    juce::Colour background; // window background
    juce::Colour panel;      // panel and popup background
    juce::Colour outline;    // outlines, button and combo-box fill, knob track
    juce::Colour accent;     // value arc, focus border, glow
    juce::Colour accent2;    // knob pointer in the glow themes, FREEZE "on"
    juce::Colour text;
    juce::Colour textDim;    // secondary text, arrows, idle borders
};

extern const std::array<ThemePalette, 4> themePalettes;
extern const std::array<const char*, 4> themeNames;

// Process-wide: every instance and open editor in the host shares the palette in use. Message
// thread only.
extern ThemePalette currentTheme;
// The index last selected, unclamped: only exactly 0 or 3 draws the glow effects.
extern int currentThemeIndex;

// Stores index as given and copies the palette of the nearest valid theme; repaints nothing.
void selectTheme (int index);

// True for the two themes that draw glow effects.
bool isGlowTheme();

// The per-user settings file's options; every writer of the file uses these.
juce::PropertiesFile::Options makeSettingsFileOptions();

} // namespace vantrel
