#pragma once

#include "InstanceDirectory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::instances
{

// The editor's overlay listing every instance in the host process, grouped by host track, with
// quick controls that operate them. It follows the directory every 100 ms, visible or not, and
// rebuilds its whole content whenever the directory's generation moved.
class InstanceListPanel final : public juce::Component, public juce::Timer
{
public:
    class TrackGroupComponent;
    class InstanceCard;

    InstanceListPanel (InstanceDirectory& directory, juce::String ownInstanceId);
    ~InstanceListPanel() override;

    std::function<void()> onClose;
    std::function<void (int)> onInstanceCountChanged;

    // Lists and rebuilds when the generation moved, or always when `force` is set.
    void refresh (bool force);
    // Rebuilds, shows the panel in front and gives it the keyboard focus.
    void show();
    // Hides a visible panel and reports it through onClose.
    void hide();

    const std::vector<std::unique_ptr<TrackGroupComponent>>& getGroups() const noexcept { return groups; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;
    void timerCallback() override;

private:
    void rebuildGroups (std::vector<InstanceHandle> handles);
    void layoutContent();

    // The framework's look in the panel's palette, with a box font small enough that the item
    // texts fit the narrow control cells.
    struct PanelLookAndFeel final : juce::LookAndFeel_V4
    {
        juce::Font getComboBoxFont (juce::ComboBox& box) override;
    };

    InstanceDirectory& directory;
    juce::String ownInstanceId;
    PanelLookAndFeel lookAndFeel;
    juce::Component content;
    juce::Viewport viewport;
    juce::TextButton closeButton { "X" };
    std::vector<std::unique_ptr<TrackGroupComponent>> groups;
    std::uint64_t lastGeneration = 0;
    int lastCount = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceListPanel)
};

} // namespace vantrel::instances
