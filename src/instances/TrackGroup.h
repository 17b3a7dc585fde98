#pragma once

#include "InstanceDirectory.h"

#include <optional>
#include <vector>

namespace vantrel::instances
{

struct InstanceListEntry
{
    std::shared_ptr<InstanceEndpoint> endpoint;  // never empty
    std::uint64_t instanceNumber = 0;
    InstanceInfo info;
    int duplicateNumber = 1;  // 1 for the first of its product in its group, 2 for the next...
    juce::String displayName;
};

// Instances on one host track.
struct TrackGroup
{
    juce::String key;
    juce::String name;
    std::optional<juce::Colour> colour;
    std::vector<InstanceListEntry> entries;
};

// Turns one listing of the directory into track groups, in the order their keys first occur.
// Calls getInfo once per listed endpoint; everything else works on the copies.
std::vector<TrackGroup> groupInstancesByTrack (std::vector<InstanceHandle> handles);

} // namespace vantrel::instances
