// How a processor publishes itself in the process-wide directory and passes on its track.
#include "instances/LocalInstanceRegistry.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace vantrel::instances;
using vantrel::VantrelReverbProcessor;

// Every test here shares the process-wide singleton, so the tests look up their own processors by
// id rather than comparing whole listings.
LocalInstanceRegistry& registry()
{
    return LocalInstanceRegistry::getInstance();
}

// Does a linear search of the current listing by instance id. It returns null when the id is
// absent, which also covers an entry that was pruned or removed.
std::shared_ptr<InstanceEndpoint> listedEndpoint (const juce::String& instanceId)
{
    for (const auto& handle : registry().getInstances())
        if (handle.endpoint->getInfo().instanceId == instanceId)
            return handle.endpoint;
    return nullptr;
}

TEST (ProcessorPublication, twoProcessorsAppearUnderTheirOwnIdentifiers)
{
    VantrelReverbProcessor first, second;

    // Each processor gets a 32-character id, and two processors never share one.
    EXPECT_EQ (first.getInstanceId().length(), 32);
    EXPECT_NE (first.getInstanceId(), second.getInstanceId());
    const auto a = listedEndpoint (first.getInstanceId());
    const auto b = listedEndpoint (second.getInstanceId());
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a, b);
    EXPECT_EQ (a->getInfo().descriptor.productName, "Vantrel Reverb");
    // The published descriptor carries the product name and seven quick controls.
    EXPECT_EQ (a->getInfo().descriptor.quickControls.size(), 7u);
}

TEST (ProcessorPublication, destroyingOneRemovesOnlyItAndMovesTheGeneration)
{
    VantrelReverbProcessor staying;
    auto leaving = std::make_unique<VantrelReverbProcessor>();
    const auto leavingId = leaving->getInstanceId();
    const auto generation = registry().getGeneration();

    leaving.reset();

    // The check is at least one step (EXPECT_GT), since pruning during the destruction may also
    // move the shared generation.
    EXPECT_GT (registry().getGeneration(), generation);
    EXPECT_EQ (listedEndpoint (leavingId), nullptr);
    EXPECT_NE (listedEndpoint (staying.getInstanceId()), nullptr);
}

TEST (ProcessorPublication, anEndpointKeptBeyondItsProcessorIsDisconnectedAndWritesNothing)
{
    auto processor = std::make_unique<VantrelReverbProcessor>();
    const auto id = processor->getInstanceId();
    const auto kept = listedEndpoint (id);
    ASSERT_NE (kept, nullptr);
    // A gesture is opened while the processor lives, so the test can check afterwards that even
    // this already-granted token is refused.
    const auto openToken = kept->beginGesture ("space");
    ASSERT_TRUE (openToken.has_value());

    processor.reset();

    // Once its processor is gone, the kept endpoint reports itself disconnected and refuses every
    // read, write and gesture.
    EXPECT_FALSE (kept->isConnected());
    EXPECT_FALSE (kept->getValue ("space").has_value());
    EXPECT_FALSE (kept->setValue ("space", *openToken, 0.5f));
    EXPECT_FALSE (kept->endGesture ("space", *openToken));
    EXPECT_FALSE (kept->beginGesture ("space").has_value());
    // Its published record stays readable, with the same id.
    EXPECT_EQ (kept->getInfo().instanceId, id);
}

TEST (ProcessorPublication, passesTheHostsTrackNameAndColourAndClearsWhatALaterReportLeavesOut)
{
    VantrelReverbProcessor processor;
    const auto endpoint = listedEndpoint (processor.getInstanceId());
    ASSERT_NE (endpoint, nullptr);
    // Before any host report, the track info equals a default TrackInfo.
    EXPECT_EQ (endpoint->getInfo().track, TrackInfo {});

    juce::AudioProcessor::TrackProperties full;
    full.name = "Vox";
    full.colour = juce::Colour (0xff102030);
    processor.updateTrackProperties (full);

    auto track = endpoint->getInfo().track;
    EXPECT_EQ (track.trackName, "Vox");
    ASSERT_TRUE (track.trackColour.has_value());
    EXPECT_EQ (track.trackColour->getARGB(), 0xff102030u);  // not a VST3 build in a swapping host
    EXPECT_TRUE (track.hostTrackId.isEmpty());

    juce::AudioProcessor::TrackProperties nameOnly;
    nameOnly.name = "Vox";
    // This report names a track but sets no colour. The earlier colour must be cleared, not
    // carried over.
    processor.updateTrackProperties (nameOnly);

    track = endpoint->getInfo().track;
    EXPECT_EQ (track.trackName, "Vox");
    EXPECT_FALSE (track.trackColour.has_value());
}

TEST (ProcessorPublication, movesTheGenerationOnlyWhenTheTrackDataChanged)
{
    VantrelReverbProcessor processor;
    juce::AudioProcessor::TrackProperties vox;
    vox.name = "Vox";
    vox.colour = juce::Colour (0xff336699);

    auto generation = registry().getGeneration();
    processor.updateTrackProperties (vox);
    // The first report changes the track data, so the generation moves by one.
    EXPECT_EQ (registry().getGeneration(), generation + 1);

    // A host re-sending the same data must not rebuild every instance list (and cut their drags).
    generation = registry().getGeneration();
    processor.updateTrackProperties (vox);
    processor.updateTrackProperties (vox);
    EXPECT_EQ (registry().getGeneration(), generation);

    // A colour differing in its last channel by one counts as changed data and moves the
    // generation once more.
    vox.colour = juce::Colour (0xff336698);
    processor.updateTrackProperties (vox);
    EXPECT_EQ (registry().getGeneration(), generation + 1);
}
} // namespace
