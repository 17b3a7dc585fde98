#pragma once

#include "InstanceInfo.h"

#include <cstdint>
#include <optional>

namespace vantrel::instances
{

// The only door through which anything outside an instance reads or changes it. Writes are
// gestures: begin one for a parameter and get a token, set normalised values with that token,
// end it with the same token.
class InstanceEndpoint
{
public:
    virtual ~InstanceEndpoint() = default;

    virtual InstanceInfo getInfo() const = 0;
    virtual bool isConnected() const = 0;
    virtual std::optional<float> getValue (const juce::String& parameterId) const = 0;
    virtual juce::String getValueText (const juce::String& parameterId, float normalisedValue) const = 0;
    virtual std::optional<std::uint64_t> beginGesture (const juce::String& parameterId) = 0;
    virtual bool setValue (const juce::String& parameterId, std::uint64_t token, float normalisedValue) = 0;
    virtual bool endGesture (const juce::String& parameterId, std::uint64_t token) = 0;
};

} // namespace vantrel::instances
