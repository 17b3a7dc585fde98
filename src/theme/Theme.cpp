/*
 * Holds the four built-in palettes with their display names and the process-wide palette in use,
 * plus the settings-file options that every writer shares. selectTheme keeps the raw index for
 * isGlowTheme and copies a clamped palette into currentTheme.
 */
#include "Theme.h"

namespace vantrel
{
namespace
{
ThemePalette palette (juce::uint32 background, juce::uint32 panel, juce::uint32 outline, juce::uint32 accent,
                                juce::uint32 accent2, juce::uint32 text, juce::uint32 textDim)
{
    // Each colour is given as an ARGB word.
    return { juce::Colour (background), juce::Colour (panel), juce::Colour (outline), juce::Colour (accent),
             juce::Colour (accent2), juce::Colour (text), juce::Colour (textDim) };
}
} // namespace

const std::array<ThemePalette, 4> themePalettes {
    palette (0xFF070C16, 0xFF0B1422, 0xFF17314A, 0xFF22B8FF, 0xFF63D9FF, 0xFFE7F5FF, 0xFF7898B5), // Cool Blue
    palette (0xFFF3F4F6, 0xFFE7E9EE, 0xFFCDD1D9, 0xFF0F7FB0, 0xFFB85F1A, 0xFF181A1F, 0xFF585F6D), // Light
    palette (0xFF000000, 0xFF0C0C0C, 0xFF474747, 0xFF00D5FF, 0xFFFFB300, 0xFFFFFFFF, 0xFFD0D0D0), // High Contrast
    palette (0xFF071008, 0xFF0B170D, 0xFF18331D, 0xFF76FF3B, 0xFFD4FF32, 0xFFEAFFDF, 0xFF79A879), // Toxic Glow
};

const std::array<const char*, 4> themeNames { "Cool Blue", "Light", "High Contrast", "Toxic Glow" };

ThemePalette currentTheme = themePalettes[0];
int currentThemeIndex = 0;

void selectTheme (int index)
{
    currentThemeIndex = index;
    // Example: index 7 clamps to 3 and index -1 clamps to 0 for the palette, while
    // currentThemeIndex keeps 7 or -1.
    currentTheme = themePalettes[static_cast<size_t> (juce::jlimit (0, static_cast<int> (themePalettes.size()) - 1, index))];
}

bool isGlowTheme()
{
    // Compares the raw index, so an out-of-range index draws without glow even though its palette
    // was clamped to a valid theme.
    return currentThemeIndex == 0 || currentThemeIndex == 3;
}

juce::PropertiesFile::Options makeSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    // The name, suffix and folders decide where getDefaultFile puts the file. Changing any of them
    // moves the settings to a different file.
    options.applicationName = "Vantrel Reverb";
    options.filenameSuffix = ".settings";
    options.folderName = "Vantrel Reverb";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

} // namespace vantrel
