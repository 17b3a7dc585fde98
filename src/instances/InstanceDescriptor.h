#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel::instances
{

class InstanceEndpoint;

// Reverse-domain identifiers published to peers; every build publishes the same pair.
inline constexpr const char* vendorIdentifier = "com.vantrel";
inline constexpr const char* productIdentifier = "com.vantrel.reverb";

// Stored as a signed 32-bit number so that a peer's unknown kinds still travel intact.
enum class QuickControlKind : std::int32_t
{
    Continuous = 0,
    Choice = 1,
    Toggle = 2,
};

struct QuickControlDescriptor
{
    juce::String parameterId;
    juce::String label;
    QuickControlKind kind = QuickControlKind::Continuous;
    juce::StringArray choices;
};

struct InstanceDescriptor
{
    std::int32_t protocolMajor = 1;
    std::int32_t protocolMinor = 0;
    std::int32_t descriptorRevision = 1;
    juce::String vendorId { vendorIdentifier };
    juce::String productId;
    juce::String productName;
    std::vector<QuickControlDescriptor> quickControls;
};

// This product as it publishes itself, with its seven quick controls in layout order.
InstanceDescriptor createInstanceDescriptor();

// A reader offers controls for a peer only when this holds: protocol 1.x with x at most 1.
bool isOperablePeer (const std::shared_ptr<InstanceEndpoint>& endpoint, const InstanceDescriptor& descriptor);

} // namespace vantrel::instances
