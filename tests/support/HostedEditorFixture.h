#pragma once

#include "EditorWindow.h"
#include "HostedPluginFixture.h"
#include "TempHome.h"

// The built .vst3 with its editor in a real window of our host (needs a display: xvfb-run).
class HostedEditorTest : public HostedPluginTest
{
protected:
    static std::unique_ptr<vantrel::host::EditorWindow> openEditor (juce::AudioPluginInstance& instance)
    {
        auto window = std::make_unique<vantrel::host::EditorWindow> (instance);
        return window->isOpen() ? std::move (window) : nullptr;
    }

    static void pump (int milliseconds) { vantrel::host::EditorWindow::pump (milliseconds); }

    // Pictures go under the build folder only.
    static juce::File imageFolder()
    {
        const juce::File folder (VANTREL_TEST_IMAGES);
        folder.createDirectory();
        return folder;
    }

    static bool savePng (const juce::Image& image, const juce::String& name)
    {
        const auto file = imageFolder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }

    // Where most of a small area's pixels agree: a flat fill survives text and anti-aliasing.
    static juce::Colour dominantColour (const juce::Image& image, juce::Rectangle<int> area)
    {
        std::map<juce::uint32, int> counts;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        const auto best = std::max_element (counts.begin(), counts.end(),
                                            [] (const auto& a, const auto& b) { return a.second < b.second; });
        return best == counts.end() ? juce::Colour() : juce::Colour (best->first);
    }
};

// The same with the editor open for the whole test, in a home of its own (the theme and the
// preset lists go to a settings file there).
class OpenEditorTest : public HostedEditorTest
{
protected:
    TempHome home;
    std::unique_ptr<vantrel::host::EditorWindow> window;

    void SetUp() override
    {
        HostedEditorTest::SetUp();
        window = openEditor (*plugin);
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        HostedEditorTest::TearDown();
    }
};
