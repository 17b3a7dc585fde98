#pragma once

#include "InstanceDirectory.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace vantrel::instances
{

// The process-wide directory. It keeps weak references only: an instance that vanished without
// unregistering is dropped the next time anyone registers, unregisters or lists.
class LocalInstanceRegistry final : public InstanceDirectory
{
public:
    LocalInstanceRegistry() = default;

    // Shared by every instance created from this library.
    static LocalInstanceRegistry& getInstance();

    // Records the endpoint under its instance id, replacing an entry with the same id.
    void registerEndpoint (const std::shared_ptr<InstanceEndpoint>& endpoint);
    void unregisterInstance (const juce::String& instanceId);

    std::vector<InstanceHandle> getInstances() override;
    std::uint64_t getGeneration() const override;
    void bumpGeneration();

private:
    struct RegistryEntry
    {
        juce::String instanceId;
        std::weak_ptr<InstanceEndpoint> endpoint;
        std::uint64_t instanceNumber = 0;
    };

    // Removes expired entries and those registered under `instanceId`; the survivors keep their order.
    void removeExpiredAndMatching (const juce::String& instanceId);

    juce::CriticalSection lock;
    std::vector<RegistryEntry> entries;
    std::uint64_t nextInstanceNumber = 1;
    std::atomic<std::uint64_t> generation { 1 };

    JUCE_DECLARE_NON_COPYABLE (LocalInstanceRegistry)
};

} // namespace vantrel::instances
