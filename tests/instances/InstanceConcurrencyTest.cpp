// Instances come and go on several threads while other threads list and operate them.
// Meant to run under ThreadSanitizer too.
#include "instances/LocalInstanceRegistry.h"
#include "instances/TrackGroup.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace vantrel::instances;

// Four creator threads each build and destroy 40 processors while one thread operates whatever is
// listed and another lists and groups. At the end the generation must have risen by more than 4 ×
// 40 = 160, the registry must be empty, and every endpoint kept must be disconnected.
TEST (InstanceDirectoryUnderLoad, survivesInstancesComingAndGoingWhileOthersListAndOperateThem)
{
    constexpr int creatorThreads = 4;
    constexpr int instancesPerThread = 40;
    auto& registry = LocalInstanceRegistry::getInstance();
    const auto startGeneration = registry.getGeneration();

    std::atomic<bool> creatorsDone { false };
    std::atomic<int> acceptedWrites { 0 };
    // Only the operator thread touches this vector until it is joined. The join orders those
    // writes before the checks at the end, so no lock is taken.
    std::vector<std::shared_ptr<InstanceEndpoint>> kept;  // held beyond their processors

    std::vector<std::thread> creators;
    for (int t = 0; t < creatorThreads; ++t)
        creators.emplace_back ([t] {
            for (int i = 0; i < instancesPerThread; ++i)
            {
                // Each processor lives only through two track updates and a yield. That keeps
                // instances appearing and vanishing while the other threads list them.
                auto processor = std::make_unique<vantrel::VantrelReverbProcessor>();
                juce::AudioProcessor::TrackProperties track;
                track.name = "Track " + juce::String (t);
                track.colour = juce::Colour (static_cast<juce::uint32> (0xff000000 + i));
                processor->updateTrackProperties (track);
                std::this_thread::yield();
                // Empty track properties clear the name and colour again before the processor is
                // destroyed.
                processor->updateTrackProperties ({});
                processor.reset();
            }
        });

    std::thread operatorThread ([&] {
        while (! creatorsDone.load())
        {
            // A listed instance may be destroyed at any moment. beginGesture can then give no
            // token, which is why the write sits inside the if.
            for (const auto& handle : registry.getInstances())
            {
                auto& endpoint = *handle.endpoint;
                if (const auto token = endpoint.beginGesture ("space"))
                {
                    acceptedWrites += endpoint.setValue ("space", *token, 0.3f) ? 1 : 0;
                    endpoint.getValueText ("space", 0.3f);
                    endpoint.endGesture ("space", *token);
                }
                // The cap of 64 bounds how many endpoints outlive their processors.
                if (kept.size() < 64)
                    kept.push_back (handle.endpoint);
            }
        }
    });

    std::thread listerThread ([&] {
        std::uint64_t lastGeneration = 0;
        while (! creatorsDone.load())
        {
            const auto generation = registry.getGeneration();
            // The generation must never go down between two reads by this thread.
            EXPECT_GE (generation, lastGeneration);  // only ever grows
            lastGeneration = generation;
            for (const auto& group : groupInstancesByTrack (registry.getInstances()))
                for (const auto& entry : group.entries)
                    EXPECT_FALSE (entry.info.instanceId.isEmpty());
        }
    });

    for (auto& creator : creators)
        creator.join();
    // The flag is set only after every creator has joined, so the operator and lister run for the
    // whole churn.
    creatorsDone = true;
    operatorThread.join();
    listerThread.join();

    // Strictly greater than the start plus 160.
    EXPECT_GT (registry.getGeneration(), startGeneration + creatorThreads * instancesPerThread);
    EXPECT_TRUE (registry.getInstances().empty());
    for (const auto& endpoint : kept)
    {
        EXPECT_FALSE (endpoint->isConnected());
        EXPECT_FALSE (endpoint->beginGesture ("space").has_value());
    }
    // The operator thread did reach live instances, not only dead ones.
    EXPECT_GT (acceptedWrites.load(), 0);
}
} // namespace
