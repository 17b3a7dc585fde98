#pragma once

#include "InstanceEndpoint.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel::instances
{

struct InstanceHandle
{
    // Keeps the endpoint object alive, not the instance behind it.
    std::shared_ptr<InstanceEndpoint> endpoint;
    // 1 for the first registration in the process, never reused.
    std::uint64_t instanceNumber = 0;
};

// What an editor learns about the instances in its host process.
class InstanceDirectory
{
public:
    virtual ~InstanceDirectory() = default;

    virtual std::vector<InstanceHandle> getInstances() = 0;
    // Moves whenever the listing or anything shown about it may have changed.
    virtual std::uint64_t getGeneration() const = 0;
};

} // namespace vantrel::instances
