#pragma once

#include "InstanceListPanel.h"
#include "TrackGroup.h"

namespace vantrel::instances
{

// One host track in the instance panel: a label column with the track's name, colour and
// instance count, and a grid of instance cards.
class InstanceListPanel::TrackGroupComponent final : public juce::Component
{
public:
    TrackGroupComponent (TrackGroup group, const juce::String& ownInstanceId);
    ~TrackGroupComponent() override;

    struct Layout
    {
        int labelWidth = 0;
        int cardsX = 0;
        int cardWidth = 0;
        int columns = 1;
        int height = 0;
        std::vector<int> rowHeights;
    };

    // Where the cards go for a component `width` wide, and how tall the group then is.
    Layout computeLayout (int width) const;

    const std::vector<std::unique_ptr<InstanceCard>>& getCards() const noexcept { return cards; }
    const juce::String& getName() const noexcept { return name; }
    bool holdsOwnInstance() const noexcept { return containsOwnInstance; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String name;
    std::optional<juce::Colour> colour;
    std::vector<std::unique_ptr<InstanceCard>> cards;
    int entryCount = 0;
    bool containsOwnInstance = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackGroupComponent)
};

} // namespace vantrel::instances
