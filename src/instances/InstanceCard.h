#pragma once

#include "InstanceListPanel.h"
#include "TrackGroup.h"

namespace vantrel::instances
{

class CompactParameterControl;

// One listed instance: its name, a "THIS" badge on the own instance, and a quick control per
// control it publishes, or a message when it cannot be operated or has gone.
class InstanceListPanel::InstanceCard final : public juce::Component
{
public:
    InstanceCard (InstanceListEntry entry, const juce::String& ownInstanceId, std::optional<juce::Colour> groupColour);
    ~InstanceCard() override;

    // Lets every control follow its instance's current values, then repaints.
    void updateFromEndpoint();

    // Ends the gestures the controls hold on the instance, leaving the controls in place.
    void releaseGestures();

    const std::vector<std::unique_ptr<CompactParameterControl>>& getControls() const noexcept { return controls; }
    const juce::String& getDisplayName() const noexcept { return displayName; }
    const InstanceInfo& getInfo() const noexcept { return info; }
    bool isOwn() const noexcept { return isOwnInstance; }
    bool isCompatible() const noexcept { return compatible; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::shared_ptr<InstanceEndpoint> endpoint;
    InstanceInfo info;
    juce::String displayName;
    std::optional<juce::Colour> groupColour;
    std::vector<std::unique_ptr<CompactParameterControl>> controls;
    bool isOwnInstance = false;
    bool compatible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceCard)
};

} // namespace vantrel::instances
