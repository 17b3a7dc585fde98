#pragma once

#include "PresetInfo.h"
#include "PresetStore.h"
#include "theme/SettingsFile.h"

#include <functional>
#include <vector>

namespace vantrel
{

// The catalogue the editor offers (the factory presets, then the user's files), the user's
// favourites and recently loaded presets, and the last author typed in the save form. The lists
// live in the per-user settings file, which other libraries and the theme menu also write; every
// change re-reads the file and applies only itself, so no writer drops another's change.
// Message thread only.
class PresetLibrary
{
public:
    static constexpr int maxRecents = 10;

    explicit PresetLibrary (PresetStore& store, SettingsFile settings = SettingsFile());

    // Rebuilds the catalogue from the factory table and the preset folder.
    void rescan();

    // Loads an entry into the parameters; only a successful load joins the recents.
    bool loadPreset (const PresetInfo& info);

    // Factory categories in table order, then the user files' categories in file order.
    juce::StringArray getCategories() const;

    // Marks or unmarks the id, as the user saw it, and stores the lists at once.
    void toggleFavorite (const juce::String& id);
    bool isFavorite (const juce::String& id) const;

    // Replaces the lists in memory with those the settings file holds now.
    void loadSettings();

    // The "author" the save form starts with; remembering an empty author does nothing.
    juce::String getLastAuthor() const;
    bool rememberAuthor (const juce::String& author);

    const std::vector<PresetInfo>& getPresets() const noexcept { return presets; }
    const juce::StringArray& getFavorites() const noexcept { return favorites; }
    const juce::StringArray& getRecents() const noexcept { return recents; }
    PresetStore& getStore() const noexcept { return store; }

    // Category, author and description of a user file from its root's attributes; the entry
    // keeps what it had when the file is unreadable or of another kind.
    static void readPresetHeader (const juce::File& file, PresetInfo& info);

    // A stored id list: one id per line; blank lines are dropped and so are repeats.
    static juce::StringArray readIdList (const juce::String& storedValue);

    // Ids are stored one per line, so an id with a line break (or none at all) cannot be stored.
    static bool isStorableId (const juce::String& id);

private:
    using ListChange = std::function<void (juce::StringArray& favorites, juce::StringArray& recents)>;

    // Applies the change to the lists in the file as they are now, writes them, and takes them
    // over; when the file cannot be written, the lists in memory still follow the user.
    void storeChange (const ListChange& change);

    PresetStore& store;
    std::vector<PresetInfo> presets;
    juce::StringArray favorites;
    juce::StringArray recents;
    SettingsFile settings;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};

} // namespace vantrel
