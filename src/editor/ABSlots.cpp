#include "ABSlots.h"

namespace vantrel
{

void ABSlots::select (int slot)
{
    if (slot == active || slot < 0 || slot >= static_cast<int> (slots.size()) || apvts == nullptr)
        return;
    // copyState writes the parameter values into the tree under the tree's own lock.
    slots[static_cast<size_t> (active)] = apvts->copyState();
    if (const auto& target = slots[static_cast<size_t> (slot)]; target.isValid())
        apvts->replaceState (target.createCopy());
    active = slot;
}

void ABSlots::copyToOther()
{
    if (apvts != nullptr)
        slots[static_cast<size_t> (1 - active)] = apvts->copyState();
}

} // namespace vantrel
