// This product's descriptor and the rule by which a reader decides to operate a peer.
#include "PeerEndpoint.h"
#include "instances/InstanceDescriptor.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace vantrel::instances;

// A default-constructed descriptor carries protocol 1.0, revision 1 and a vendor. Its product
// fields and controls are empty; createInstanceDescriptor fills those in.
TEST (InstanceDescriptor, aDefaultDescriptorCarriesTheVendorAndProtocolOnePointZero)
{
    const InstanceDescriptor descriptor;
    EXPECT_EQ (descriptor.protocolMajor, 1);
    EXPECT_EQ (descriptor.protocolMinor, 0);
    EXPECT_EQ (descriptor.descriptorRevision, 1);
    EXPECT_TRUE (descriptor.vendorId.isNotEmpty());
    EXPECT_TRUE (descriptor.productId.isEmpty());
    EXPECT_TRUE (descriptor.productName.isEmpty());
    EXPECT_TRUE (descriptor.quickControls.empty());
}

// The table lists seven controls in the order the descriptor must publish them, with their labels
// and kinds.
TEST (InstanceDescriptor, publishesTheSevenQuickControlsInLayoutOrder)
{
    const auto descriptor = createInstanceDescriptor();
    EXPECT_EQ (descriptor.productName, "Vantrel Reverb");
    EXPECT_TRUE (descriptor.productId.isNotEmpty());
    // This product keeps the default vendor.
    EXPECT_EQ (descriptor.vendorId, InstanceDescriptor().vendorId);

    struct Expected { const char* id; const char* label; QuickControlKind kind; };
    const Expected expected[] = {
        { "algorithm", "Style", QuickControlKind::Choice },   { "space", "Space", QuickControlKind::Continuous },
        { "decayRate", "Decay Rate", QuickControlKind::Continuous }, { "wetLevel", "Wet", QuickControlKind::Continuous },
        { "outputGain", "Output", QuickControlKind::Continuous }, { "freeze", "Freeze", QuickControlKind::Toggle },
        { "bypass", "Bypass", QuickControlKind::Toggle },
    };
    ASSERT_EQ (descriptor.quickControls.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& control = descriptor.quickControls[i];
        EXPECT_EQ (control.parameterId, expected[i].id);
        EXPECT_EQ (control.label, expected[i].label);
        EXPECT_EQ (control.kind, expected[i].kind) << expected[i].id;
        // Choices are filled exactly for Choice controls; toggles and continuous controls carry
        // none.
        EXPECT_EQ (control.choices.isEmpty(), expected[i].kind != QuickControlKind::Choice) << expected[i].id;
    }
}

// The first quick control's choices must equal the "algorithm" parameter's choices, element for
// element.
TEST (InstanceDescriptor, styleItemsAreTheStyleParametersChoicesInOrder)
{
    // A reader turns item i into the normalised value i / 2, so the lists must agree.
    vantrel::VantrelReverbProcessor processor;
    auto* style = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("algorithm"));
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (createInstanceDescriptor().quickControls.front().choices, style->choices);
}

// Each row gives whether a peer endpoint exists, the protocol it publishes, and whether
// isOperablePeer must accept it.
struct Compatibility
{
    bool endpointExists;
    std::int32_t major, minor;
    bool operable;
    friend void PrintTo (const Compatibility& c, std::ostream* os)
    {
        *os << (c.endpointExists ? "" : "no endpoint, ") << "protocol " << c.major << "." << c.minor;
    }
};

class PeerCompatibility : public testing::TestWithParam<Compatibility> {};

TEST_P (PeerCompatibility, followsTheProtocolVersion)
{
    const auto& c = GetParam();
    InstanceDescriptor descriptor;
    descriptor.protocolMajor = c.major;
    descriptor.protocolMinor = c.minor;
    // A foreign vendor and an odd revision are set so that only the protocol numbers and the
    // endpoint's presence can decide the result.
    descriptor.descriptorRevision = 99;  // plays no part
    descriptor.vendorId = "org.elsewhere";
    std::shared_ptr<InstanceEndpoint> endpoint;
    if (c.endpointExists)
        endpoint = std::make_shared<PeerEndpoint> (InstanceInfo { "peer", descriptor, {} });

    // The same descriptor goes in twice, once inside the peer's info and once as the argument.
    EXPECT_EQ (isOperablePeer (endpoint, descriptor), c.operable);
}

// In these rows only major 1 with minor 0 or 1 is operable. Minor 2, major 2, major 0 and a
// negative minor are refused, and a missing endpoint is refused even at 1.0.
INSTANTIATE_TEST_SUITE_P (Versions,
                          PeerCompatibility,
                          testing::Values (Compatibility { true, 1, 0, true },
                                           Compatibility { true, 1, 1, true },
                                           Compatibility { true, 1, 2, false },
                                           Compatibility { true, 2, 0, false },
                                           Compatibility { true, 0, 9, false },
                                           Compatibility { true, 1, -1, false },
                                           Compatibility { false, 1, 0, false }));
} // namespace
