// The process-wide registry's bookkeeping: numbers, generations and weak references.
#include "PeerEndpoint.h"
#include "instances/LocalInstanceRegistry.h"

#include <gtest/gtest.h>

namespace
{
using namespace vantrel::instances;

// Wraps a fixed record in a peer endpoint. The caller must keep the returned pointer alive,
// because the registry holds only weak references and prunes an entry once its last owner lets go.
std::shared_ptr<PeerEndpoint> peer (const juce::String& id)
{
    return std::make_shared<PeerEndpoint> (InstanceInfo { id, createInstanceDescriptor(), {} });
}

// Flattens getInstances() into (id, number) pairs in the registry's own order, so that a test can
// compare a whole listing at once. Calling it is not neutral: a listing prunes expired entries and
// can move the generation.
std::vector<std::pair<juce::String, std::uint64_t>> listing (LocalInstanceRegistry& registry)
{
    std::vector<std::pair<juce::String, std::uint64_t>> result;
    for (const auto& handle : registry.getInstances())
        result.emplace_back (handle.endpoint->getInfo().instanceId, handle.instanceNumber);
    return result;
}

using Listing = std::vector<std::pair<juce::String, std::uint64_t>>;

TEST (InstanceRegistry, startsAtGenerationOneAndCountsARegistration)
{
    LocalInstanceRegistry registry;
    // A fresh registry starts at generation 1, and one accepted registration moves it to exactly
    // 2.
    EXPECT_EQ (registry.getGeneration(), 1u);
    const auto a = peer ("a");
    registry.registerEndpoint (a);
    EXPECT_EQ (registry.getGeneration(), 2u);
}

TEST (InstanceRegistry, numbersRegistrationsFromOneAndNeverReusesANumber)
{
    LocalInstanceRegistry registry;
    const auto a = peer ("a"), b = peer ("b"), c = peer ("c");
    registry.registerEndpoint (a);
    registry.registerEndpoint (b);
    registry.unregisterInstance ("a");
    registry.registerEndpoint (c);

    // Numbers come from a running counter, not from positions: a=1 and b=2, a leaves, and c takes
    // 3 rather than reusing 1.
    EXPECT_EQ (listing (registry), (Listing { { "b", 2 }, { "c", 3 } }));
}

TEST (InstanceRegistry, ignoresAnEmptyPointerAndAnEmptyIdentifier)
{
    LocalInstanceRegistry registry;
    const auto anonymous = peer ({});
    registry.registerEndpoint (anonymous);
    registry.registerEndpoint (nullptr);

    // Neither the empty id nor the null pointer was accepted, so the generation is still the
    // starting 1.
    EXPECT_EQ (registry.getGeneration(), 1u);
    EXPECT_TRUE (registry.getInstances().empty());
}

TEST (InstanceRegistry, unregisteringAnUnknownIdentifierChangesNothing)
{
    LocalInstanceRegistry registry;
    const auto a = peer ("a");
    registry.registerEndpoint (a);
    const auto generation = registry.getGeneration();

    // No entry has the id "zz", and none has expired, so both the generation and the listing stay
    // as they were.
    registry.unregisterInstance ("zz");

    EXPECT_EQ (registry.getGeneration(), generation);
    EXPECT_EQ (listing (registry), (Listing { { "a", 1 } }));
}

TEST (InstanceRegistry, unregisteringMovesTheGenerationOnce)
{
    LocalInstanceRegistry registry;
    const auto a = peer ("a"), b = peer ("b");
    registry.registerEndpoint (a);
    registry.registerEndpoint (b);
    const auto generation = registry.getGeneration();

    registry.unregisterInstance ("a");

    // Removing one entry moves the generation by exactly one, and the remaining entry keeps its
    // number 2.
    EXPECT_EQ (registry.getGeneration(), generation + 1);
    EXPECT_EQ (listing (registry), (Listing { { "b", 2 } }));
}

TEST (InstanceRegistry, dropsAnEndpointWhoseLastOwnerLetGoAtTheNextListing)
{
    LocalInstanceRegistry registry;
    auto a = peer ("a");
    const auto b = peer ("b");
    registry.registerEndpoint (a);
    registry.registerEndpoint (b);
    a.reset();  // the registry holds weak references only
    const auto generation = registry.getGeneration();

    // The first listing finds a's expired reference, drops it and moves the generation once; b is
    // still listed with its original number.
    EXPECT_EQ (listing (registry), (Listing { { "b", 2 } }));
    EXPECT_EQ (registry.getGeneration(), generation + 1);

    // A second listing finds nothing expired, so it must not move the generation again.
    listing (registry);
    EXPECT_EQ (registry.getGeneration(), generation + 1);  // nothing more to prune
}

TEST (InstanceRegistry, unregisteringAnUnknownIdentifierStillPrunesExpiredEntries)
{
    LocalInstanceRegistry registry;
    auto a = peer ("a");
    registry.registerEndpoint (a);
    a.reset();
    const auto generation = registry.getGeneration();

    // "zz" matches nothing, but the call still prunes a's expired entry, which moves the
    // generation once.
    registry.unregisterInstance ("zz");

    EXPECT_EQ (registry.getGeneration(), generation + 1);
    EXPECT_TRUE (registry.getInstances().empty());
    // The listing after that finds nothing left to prune, so the generation stays one above the
    // start.
    EXPECT_EQ (registry.getGeneration(), generation + 1);
}

TEST (InstanceRegistry, aSecondRegistrationUnderOneIdentifierReplacesTheFirstWithANewNumber)
{
    LocalInstanceRegistry registry;
    const auto first = peer ("same"), other = peer ("other"), second = peer ("same");
    registry.registerEndpoint (first);
    registry.registerEndpoint (other);
    // The second "same" replaces the first. It goes after "other" in the listing and takes the
    // next number, 3, so the listing is other(2) then second(3).
    registry.registerEndpoint (second);

    const auto handles = registry.getInstances();
    ASSERT_EQ (handles.size(), 2u);
    EXPECT_EQ (handles[0].endpoint, other);
    EXPECT_EQ (handles[1].endpoint, second);
    EXPECT_EQ (handles[1].instanceNumber, 3u);
}

TEST (InstanceRegistry, bumpingMovesTheGenerationWithoutTouchingTheEntries)
{
    LocalInstanceRegistry registry;
    const auto a = peer ("a");
    registry.registerEndpoint (a);
    const auto generation = registry.getGeneration();

    // bumpGeneration only moves the counter; a stays listed with its number 1.
    registry.bumpGeneration();

    EXPECT_EQ (registry.getGeneration(), generation + 1);
    EXPECT_EQ (listing (registry), (Listing { { "a", 1 } }));
}
} // namespace
