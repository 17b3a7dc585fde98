/*
 * Holds the process-wide list of instance endpoints as weak references, one entry per instance id.
 * Every change that alters the list under the lock bumps an atomic generation, which readers poll
 * without locking. getInstances returns strong handles and prunes dead entries in the same pass.
 */
#include "LocalInstanceRegistry.h"

#include <algorithm>

namespace vantrel::instances
{

LocalInstanceRegistry& LocalInstanceRegistry::getInstance()
{
    // A function-local static is created on first use, and that initialisation is thread-safe.
    static LocalInstanceRegistry registry;
    return registry;
}

void LocalInstanceRegistry::registerEndpoint (const std::shared_ptr<InstanceEndpoint>& endpoint)
{
    if (endpoint == nullptr)
        return;

    // Read before taking the lock: the registry lock and an endpoint lock are never held together.
    const auto instanceId = endpoint->getInfo().instanceId;
    // Instances with an empty id are never listed.
    if (instanceId.isEmpty())
        return;

    const juce::ScopedLock scope (lock);
    // Re-registering an id drops its old entry and appends a new one with a fresh number, so the
    // instance moves to the end of the listing.
    removeExpiredAndMatching (instanceId);
    entries.push_back ({ instanceId, endpoint, nextInstanceNumber++ });
    ++generation;
}

void LocalInstanceRegistry::unregisterInstance (const juce::String& instanceId)
{
    const juce::ScopedLock scope (lock);
    const auto before = entries.size();
    removeExpiredAndMatching (instanceId);
    // The generation moves only when something was removed, including entries that had merely
    // expired.
    if (entries.size() != before)
        ++generation;
}

std::vector<InstanceHandle> LocalInstanceRegistry::getInstances()
{
    std::vector<InstanceHandle> handles;
    bool dropped = false;
    {
        const juce::ScopedLock scope (lock);
        handles.reserve (entries.size());
        const auto end = std::remove_if (entries.begin(), entries.end(), [&] (const RegistryEntry& entry) {
            // Locking the weak pointer both tests liveness and produces the strong handle that is
            // returned.
            if (auto endpoint = entry.endpoint.lock())
            {
                handles.push_back ({ std::move (endpoint), entry.instanceNumber });
                return false;
            }
            dropped = true;
            return true;
        });
        entries.erase (end, entries.end());
    }

    // The bump happens after the lock is released. The generation is atomic, so this is allowed.
    if (dropped)
        ++generation;
    return handles;
}

std::uint64_t LocalInstanceRegistry::getGeneration() const
{
    return generation.load();
}

void LocalInstanceRegistry::bumpGeneration()
{
    ++generation;
}

void LocalInstanceRegistry::removeExpiredAndMatching (const juce::String& instanceId)
{
    const auto end = std::remove_if (entries.begin(), entries.end(), [&] (const RegistryEntry& entry) {
        return entry.endpoint.expired() || entry.instanceId == instanceId;
    });
    entries.erase (end, entries.end());
}

} // namespace vantrel::instances
