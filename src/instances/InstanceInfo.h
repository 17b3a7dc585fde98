#pragma once

#include "InstanceDescriptor.h"
#include "TrackInfo.h"

namespace vantrel::instances
{

// The snapshot an endpoint hands out, always as a copy.
struct InstanceInfo
{
    juce::String instanceId;  // empty: the instance cannot be registered
    InstanceDescriptor descriptor;
    TrackInfo track;
};

} // namespace vantrel::instances
