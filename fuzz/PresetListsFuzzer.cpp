// The favourites and recents as the preset library reads them from the per-user settings file,
// which other programs and older versions may have written.
#include "FuzzSupport.h"
#include "theme/SettingsFile.h"
#include "plugin/VantrelReverbProcessor.h"
#include "presets/PresetLibrary.h"

using namespace vantrel;

namespace
{
// Every list the library holds has no repeats and can be written one id a line and read back the same.
void requireStorable (const juce::StringArray& ids)
{
    for (int i = 0; i < ids.size(); ++i)
        fuzz::require (PresetLibrary::isStorableId (ids[i]) && ids.indexOf (ids[i]) == i);
    fuzz::require (PresetLibrary::readIdList (ids.joinIntoString ("\n")) == ids);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    static VantrelReverbProcessor processor;
    static PresetStore store (processor.apvts);

    const auto file = fuzz::writeInput ("Lists.settings", data, size);
    PresetLibrary library (store, SettingsFile (file));
    requireStorable (library.getFavorites());
    requireStorable (library.getRecents());
    fuzz::require (library.getRecents().size() <= PresetLibrary::maxRecents);

    // One change keeps the file's other keys and lists.
    auto before = SettingsFile (file).read();
    const auto wasFavorite = library.isFavorite ("factory:Default");
    library.toggleFavorite ("factory:Default");
    fuzz::require (library.isFavorite ("factory:Default") != wasFavorite);
    fuzz::require (library.loadPreset (library.getPresets().front()));
    fuzz::require (library.getRecents()[0] == "factory:Default");

    const auto after = SettingsFile (file).read();
    for (const auto& key : before.getAllProperties().getAllKeys())
        if (key != "favorites" && key != "recents")
            fuzz::require (after.getValue (key) == before.getValue (key));
    PresetLibrary reread (store, SettingsFile (file));
    fuzz::require (reread.getFavorites() == library.getFavorites());
    fuzz::require (reread.getRecents() == library.getRecents());
    return 0;
}
