// The per-user settings file, which other programs and older versions may have written.
#include "FuzzSupport.h"
#include "theme/SettingsFile.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    SettingsFile settings (fuzz::writeInput ("Input.settings", data, size));
    const auto before = settings.read().getAllProperties();

    // One writer's change keeps every key the file held.
    fuzz::require (settings.update ([] (juce::PropertySet& properties) { properties.setValue ("theme", 2); }));
    const auto after = settings.read().getAllProperties();
    fuzz::require (after["theme"] == "2");
    for (int i = 0; i < before.size(); ++i)
        if (const auto& key = before.getAllKeys()[i]; key != "theme")
            fuzz::require (after.getValue (key, "\x01missing") == before.getAllValues()[i]);
    return 0;
}
