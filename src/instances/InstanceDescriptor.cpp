/*
 * Creates the descriptor this product publishes to peers, and decides which peers' descriptors a
 * reader may operate. The protocol version and vendor id keep their struct defaults (1.0 and the
 * vendor identifier), so only the product fields, revision and controls are set here.
 */
#include "InstanceDescriptor.h"

#include "InstanceEndpoint.h"
#include "plugin/ParamIDs.h"

namespace vantrel::instances
{

InstanceDescriptor createInstanceDescriptor()
{
    InstanceDescriptor descriptor;
    descriptor.productId = productIdentifier;
    descriptor.productName = "Vantrel Reverb";
    descriptor.descriptorRevision = 1;

    using Kind = QuickControlKind;
    // Each control publishes the parameter's plain string id. Choice texts travel in the order
    // given, and only choice controls receive any.
    const auto control = [] (const juce::ParameterID& id, const char* label, Kind kind, juce::StringArray choices = {}) {
        return QuickControlDescriptor { id.getParamID(), label, kind, std::move (choices) };
    };
    descriptor.quickControls = {
        control (ParamIDs::algorithm, "Style", Kind::Choice, { "Modern", "Vintage", "Plate" }),
        control (ParamIDs::space, "Space", Kind::Continuous),
        control (ParamIDs::decayRate, "Decay Rate", Kind::Continuous),
        control (ParamIDs::wetLevel, "Wet", Kind::Continuous),
        control (ParamIDs::outputGain, "Output", Kind::Continuous),
        control (ParamIDs::freeze, "Freeze", Kind::Toggle),
        control (ParamIDs::bypass, "Bypass", Kind::Toggle),
    };
    return descriptor;
}

bool isOperablePeer (const std::shared_ptr<InstanceEndpoint>& endpoint, const InstanceDescriptor& descriptor)
{
    // A negative minor version reads as a huge unsigned one: a peer from the far future.
    return endpoint != nullptr && descriptor.protocolMajor == 1
        && static_cast<std::uint32_t> (descriptor.protocolMinor) <= 1u;
}

} // namespace vantrel::instances
