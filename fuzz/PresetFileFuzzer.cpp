// A preset file in the user's preset folder: the store's loader and the library's header reader.
#include "ProcessorChecks.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetStore.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    static fuzz::FreshProcessor fresh;
    auto& processor = fresh.get();
    static PresetStore store (processor.apvts);
    const auto tree = processor.apvts.state;
    const auto values = fuzz::parameterValues (processor);

    const auto file = fuzz::writeInput ("Input.vnt", data, size);
    PresetInfo info;
    PresetLibrary::readPresetHeader (file, info);

    const bool loaded = store.loadPresetFile (file);
    fuzz::require (loaded == (processor.apvts.state != tree));
    if (! loaded)
    {
        fuzz::requireSameState (processor, values, tree);
        return 0;
    }

    // A loaded preset saves and loads back to the same state.
    const auto taken = fuzz::parameterValues (processor);
    const auto root = processor.apvts.state.createCopy();
    const auto again = file.getSiblingFile ("Again.vnt");
    fuzz::require (store.savePresetFile (again, info.category, info.author, info.description));
    fuzz::require (store.loadPresetFile (again));
    fuzz::requireSameState (processor, taken, root);
    return 0;
}
