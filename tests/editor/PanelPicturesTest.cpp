/*
 * Paints every editor control of the kit under each of four themes and saves the result as
 * pictures. Two checks read pixel colours from the painted image. A Sheet puts the controls on one
 * panel inside a ThemedHost, and puts the host in an unthemed window that has room below for
 * call-out boxes. For each theme the test saves the panels, opens and saves the duck trims box,
 * closes it, then saves the freeze fade content.
 */
#include "EditorFixture.h"

#include "editor/DuckPanel.h"
#include "editor/FreezePanel.h"
#include "editor/KnobBinding.h"
#include "editor/MixControl.h"
#include "editor/SyncKnob.h"
#include "plugin/ParamIDs.h"

using namespace vantrel;
using namespace editortest;

namespace
{
// Every control of the kit on one sheet, as the editor would show them, plus the window around
// it where the call-out boxes appear.
struct Sheet
{
    // fx is set into active states and idle left mostly at its defaults, so each panel appears in
    // both.
    ProcessorFixture fx, idle;
    juce::Component panelArea;
    Knob width { "Width" };
    std::unique_ptr<SliderAttachment> widthAttachment = attachKnob (width, fx.apvts, "width", " %", panelArea);
    SyncKnob space { fx.apvts, "Space", ParamIDs::algorithm, false };
    SyncKnob preDelay { fx.apvts, "Pre-Delay", ParamIDs::preDelaySync, true };
    std::unique_ptr<SliderAttachment> spaceAttachment = attachKnob (space.knob, fx.apvts, "space", " %", panelArea);
    std::unique_ptr<SliderAttachment> preDelayAttachment = attachKnob (preDelay.knob, fx.apvts, "preDelay", " ms", panelArea);
    MixControl mix { fx.apvts };
    MixControl dryWet { idle.apvts };
    DuckPanel duck { fx.apvts };
    FreezePanel frozen { fx.apvts };
    FreezePanel idleFreeze { idle.apvts };
    ThemedHost host { panelArea, 12 };
    // The host's window around the editor: not themed, so the boxes show the framework's look.
    struct HostWindow : juce::Component
    {
        // A fixed grey, so the call-out boxes are seen against a neutral host background.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF3A3A3A)); }
    } window;

    // The host values select Plate, a 1/8 pre-delay division, and freeze on. The idle fixture gets
    // freeze mode 1, and the dryWet control shows its two knobs.
    Sheet()
    {
        fx.hostSets ("algorithm", 2.0f);
        fx.hostSets ("preDelaySync", 9.0f);
        fx.hostSets ("width", 80.0f);
        fx.hostSets ("ducking", 50.0f);
        fx.hostSets ("freeze", 1.0f);
        idle.hostSets ("freezeMode", 1.0f);
        dryWet.setView (false, false);

        panelArea.setSize (560, 300);
        for (auto* c : std::initializer_list<juce::Component*> { &width, &space, &preDelay, &mix, &dryWet, &duck, &frozen, &idleFreeze })
            panelArea.addAndMakeVisible (c);
        width.setBounds (0, 0, 90, 118);
        space.setBounds (100, 0, 90, 140);
        preDelay.setBounds (200, 0, 90, 140);
        mix.setBounds (300, 0, 110, 130);
        dryWet.setBounds (420, 0, 140, 130);
        duck.setBounds (0, 150, 100, 140);
        frozen.setBounds (120, 160, 200, 40);
        idleFreeze.setBounds (340, 150, 200, 90);
        host.setSize (panelArea.getWidth() + 24, panelArea.getHeight() + 24);

        // 200 pixels taller than the host, leaving space under it for the call-out boxes.
        window.setSize (host.getWidth(), host.getHeight() + 200);
        window.addAndMakeVisible (host);
    }
};

// Counts each ARGB value in the area and returns the most frequent one; on a tie the map's order
// makes the lowest ARGB value win.
juce::Colour dominantColour (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    return juce::Colour (std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b) { return a.second < b.second; })->first);
}
} // namespace

class PanelPictures : public EditorTest
{
};

TEST_F (PanelPictures, EveryPanelAndCallOutInEveryTheme)
{
    for (int theme = 0; theme < 4; ++theme)
    {
        Sheet sheet;
        sheet.host.switchTheme (theme);
        // Spaces are removed so the theme name can go into file names.
        const juce::String name = juce::String (themeNames[static_cast<size_t> (theme)]).removeCharacters (" ");

        // Painted at scale 2, so each logical coordinate is doubled when the image is read.
        const auto panels = paintToImage (sheet.host, 2.0f);
        savePicture (panels, "kit-panels-" + name);
        EXPECT_EQ (dominantColour (panels, { 0, 0, 1200, 20 }), currentTheme.background) << name;
        // The frozen FREEZE button, left of its label.
        EXPECT_EQ (dominantColour (panels, { 2 * 144, 2 * 186, 20, 20 }), currentTheme.accent2) << name;

        sheet.duck.showAdvanced();
        ASSERT_NE (sheet.duck.getAdvancedBox(), nullptr);
        EXPECT_EQ (sheet.duck.getAdvancedBox()->getParentComponent(), &sheet.window);
        savePicture (paintToImage (sheet.window, 2.0f), "kit-duck-trims-" + name);

        sheet.duck.getAdvancedBox()->dismiss();
        // The dismissed box is checked for null only after queued messages have run.
        pumpMessages();
        ASSERT_EQ (sheet.duck.getAdvancedBox(), nullptr);
        sheet.idleFreeze.showFadeContent();
        savePicture (paintToImage (sheet.window, 2.0f), "kit-freeze-fades-" + name);
    }
}
