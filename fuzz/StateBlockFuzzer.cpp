// The plug-in state block a host hands back from a project file.
#include "ProcessorChecks.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    static fuzz::FreshProcessor fresh;
    auto& processor = fresh.get();
    const auto tree = processor.apvts.state;
    const auto values = fuzz::parameterValues (processor);

    processor.setStateInformation (data, static_cast<int> (size));
    if (processor.apvts.state == tree)
    {
        // Refused: nothing moved.
        fuzz::requireSameState (processor, values, tree);
        return 0;
    }

    // Taken: it saves and restores to the same state.
    const auto taken = fuzz::parameterValues (processor);
    const auto root = processor.apvts.state.createCopy();
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    fuzz::requireSameState (processor, taken, root);
    return 0;
}
