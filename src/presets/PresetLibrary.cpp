/*
 * Keeps the preset catalogue and the user's favourites, recents and last author, which are shared
 * through a settings file. rescan() rebuilds the catalogue from the store's factory presets and
 * then from user files whose headers are read as XML. loadSettings() refreshes the lists held in
 * memory. Each change to favourites or recents is applied in memory, then replayed on freshly read
 * stored lists inside one settings update, so edits made elsewhere meanwhile are kept.
 */
#include "PresetLibrary.h"

#include "plugin/UntrustedXml.h"

namespace vantrel
{
namespace
{
constexpr auto favoritesKey = "favorites";
constexpr auto recentsKey = "recents";
constexpr auto authorKey = "author";

juce::StringArray recentsFrom (const juce::PropertySet& values)
{
    auto list = PresetLibrary::readIdList (values.getValue (recentsKey));
    // Trims to maxRecents; a start past the end removes nothing.
    list.removeRange (PresetLibrary::maxRecents, list.size());
    return list;
}

void addToFront (juce::StringArray& recents, const juce::String& id)
{
    // An existing copy is removed first so each id appears once, then the oldest fall off past
    // maxRecents.
    recents.removeString (id);
    recents.insert (0, id);
    recents.removeRange (PresetLibrary::maxRecents, recents.size());
}
} // namespace

PresetLibrary::PresetLibrary (PresetStore& presetStore, SettingsFile settingsFile)
    : store (presetStore), settings (std::move (settingsFile))
{
    loadSettings();
    rescan();
}

void PresetLibrary::rescan()
{
    presets.clear();

    // Factory entries come first, so the catalogue and its categories list factory before user
    // presets.
    const auto& factory = store.getFactoryPresets();
    for (size_t i = 0; i < factory.size(); ++i)
    {
        PresetInfo entry;
        entry.name = factory[i].name;
        entry.category = factory[i].category;
        entry.id = "factory:" + factory[i].name;
        entry.author = "Vantrel";
        entry.description = factory[i].description;
        entry.isFactory = true;
        entry.factoryIndex = static_cast<int> (i);
        presets.push_back (entry);
    }

    for (const auto& file : store.getUserPresetFiles())
    {
        PresetInfo entry;
        entry.id = file.getFullPathName();
        // Its id could not be kept in the favourites or the recents.
        if (! isStorableId (entry.id))
            continue;
        // These defaults stand unless the header supplies category, author or description.
        entry.name = file.getFileNameWithoutExtension();
        entry.category = "User";
        entry.file = file;
        readPresetHeader (file, entry);
        presets.push_back (entry);
    }
}

bool PresetLibrary::loadPreset (const PresetInfo& info)
{
    if (info.isFactory)
    {
        // An out-of-range index fails without touching the store.
        if (info.factoryIndex < 0 || info.factoryIndex >= static_cast<int> (store.getFactoryPresets().size()))
            return false;
        store.applyFactoryPreset (info.factoryIndex);
    }
    else if (! store.loadPresetFile (info.file))
    {
        return false;
    }

    // Only successful loads with a storable id are recorded in recents.
    if (isStorableId (info.id))
        storeChange ([&id = info.id] (juce::StringArray&, juce::StringArray& recentIds) { addToFront (recentIds, id); });
    return true;
}

juce::StringArray PresetLibrary::getCategories() const
{
    juce::StringArray categories;
    // Factory categories come first, then categories found only in user presets, each once in
    // first-seen order.
    for (const bool factory : { true, false })
        for (const auto& entry : presets)
            if (entry.isFactory == factory)
                categories.addIfNotAlreadyThere (entry.category);
    return categories;
}

void PresetLibrary::toggleFavorite (const juce::String& id)
{
    if (! isStorableId (id))
        return;

    // What the user saw decides: a star another editor set meanwhile is not taken away by a click
    // that meant to set it here.
    const bool mark = ! isFavorite (id);
    storeChange ([&id, mark] (juce::StringArray& favoriteIds, juce::StringArray&) {
        if (mark)
            favoriteIds.addIfNotAlreadyThere (id);
        else
            favoriteIds.removeString (id);
    });
}

bool PresetLibrary::isFavorite (const juce::String& id) const
{
    return favorites.contains (id);
}

void PresetLibrary::loadSettings()
{
    const auto values = settings.read();
    favorites = readIdList (values.getValue (favoritesKey));
    recents = recentsFrom (values);
}

juce::String PresetLibrary::getLastAuthor() const
{
    return settings.read().getValue (authorKey);
}

bool PresetLibrary::rememberAuthor (const juce::String& author)
{
    if (author.isEmpty())
        return true;
    return settings.update ([&author] (juce::PropertySet& values) { values.setValue (authorKey, author); });
}

void PresetLibrary::storeChange (const ListChange& change)
{
    // The change runs in memory first, so the display reflects it even if writing fails. On
    // success both lists are replaced by the merged stored result.
    change (favorites, recents);

    juce::StringArray storedFavorites, storedRecents;
    const bool written = settings.update ([&] (juce::PropertySet& values) {
        storedFavorites = readIdList (values.getValue (favoritesKey));
        storedRecents = recentsFrom (values);
        change (storedFavorites, storedRecents);
        values.setValue (favoritesKey, storedFavorites.joinIntoString ("\n"));
        values.setValue (recentsKey, storedRecents.joinIntoString ("\n"));
    });

    if (written)
    {
        favorites = storedFavorites;
        recents = storedRecents;
    }
}

void PresetLibrary::readPresetHeader (const juce::File& file, PresetInfo& info)
{
    const auto root = parseUntrustedXmlFile (file);
    // Files that do not parse, or have another root tag, keep the defaults set by rescan.
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("VantrelPreset"))
        return;

    // A missing attribute gives "User", but one present and empty gives an empty category.
    info.category = root->hasAttribute ("category") ? root->getStringAttribute ("category") : juce::String ("User");
    info.author = root->getStringAttribute ("author");
    info.description = root->getStringAttribute ("description");
}

juce::StringArray PresetLibrary::readIdList (const juce::String& storedValue)
{
    juce::StringArray lines;
    // The stored value is split on CR and LF. Blank lines are dropped and duplicates kept once,
    // but lines are not trimmed, so " x" and "x" are different ids.
    lines.addTokens (storedValue, "\r\n", {});

    juce::StringArray ids;
    for (const auto& line : lines)
        if (line.trim().isNotEmpty() && ! ids.contains (line))
            ids.add (line);
    return ids;
}

bool PresetLibrary::isStorableId (const juce::String& id)
{
    // Ids are joined with newlines when stored, so one containing CR or LF would come back as
    // several.
    return id.trim().isNotEmpty() && ! id.containsAnyOf ("\r\n");
}

} // namespace vantrel
