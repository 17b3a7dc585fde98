#pragma once

#include "instances/InstanceEndpoint.h"

// The endpoint of a peer that publishes a record and offers nothing to operate: what another
// product, or an older build, may register in the same process. Tests use it for records that
// this product never publishes itself (host track ids, other products, empty ids).
class PeerEndpoint final : public vantrel::instances::InstanceEndpoint
{
public:
    explicit PeerEndpoint (vantrel::instances::InstanceInfo infoToPublish) : info (std::move (infoToPublish)) {}

    vantrel::instances::InstanceInfo getInfo() const override
    {
        ++infoReads;
        return info;
    }
    bool isConnected() const override { return true; }
    std::optional<float> getValue (const juce::String&) const override { return std::nullopt; }
    juce::String getValueText (const juce::String&, float) const override { return {}; }
    std::optional<std::uint64_t> beginGesture (const juce::String&) override { return std::nullopt; }
    bool setValue (const juce::String&, std::uint64_t, float) override { return false; }
    bool endGesture (const juce::String&, std::uint64_t) override { return false; }

    mutable int infoReads = 0;

private:
    vantrel::instances::InstanceInfo info;
};
