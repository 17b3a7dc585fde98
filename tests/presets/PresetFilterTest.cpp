// The browser's list as a pure function of the catalogue, the search text, the chosen category,
// favourites-only and the two lists; the catalogue is the real one of a library.
#include "UserPresetFixture.h"
#include "presets/PresetFilter.h"
#include "presets/PresetLibrary.h"

namespace
{
using vantrel::PresetFilter;

// Adds two helpers to the user-preset fixture. One turns a library and a filter straight into the
// list of names the browser would show. The other builds a filter with favourites-only off.
class PresetFilterTest : public UserPresetFixture
{
protected:
    // Runs filterPresets over the library's full catalogue and keeps only the names, in the order
    // returned, so each expectation is a plain list of names. Favourites and recents default to
    // empty lists.
    juce::StringArray shown (const vantrel::PresetLibrary& library, const PresetFilter& filter,
                             const juce::StringArray& favorites = {}, const juce::StringArray& recents = {})
    {
        juce::StringArray names;
        for (const auto& info : vantrel::filterPresets (library.getPresets(), filter, favorites, recents))
            names.add (info.name);
        return names;
    }

    // The fourth value is left false; favoritesOnly is switched on separately, as the lambda in
    // the last test does.
    static PresetFilter search (const juce::String& text, const juce::String& category = "Basics", bool recent = false)
    {
        return { text, category, recent, false };
    }
};

// A non-blank search ignores letter case and surrounding spaces, and it overrides both the chosen
// category and recent mode. The result keeps catalogue order even when the recents list holds the
// same presets in another order.
TEST_F (PresetFilterTest, hallInAnyCaseListsTheThreeHallsInCatalogueOrderWhateverTheCategory)
{
    vantrel::PresetLibrary library (store);
    const juce::StringArray halls { "Vocal Hall", "Dark Hall", "Smooth Hall" };
    const juce::StringArray recents { "factory:Smooth Hall", "factory:Default", "factory:Vocal Hall" };

    struct Case { const char* text; const char* category; bool recent; };
    // Each case pairs another spelling with another category, or with recent mode. In the last
    // case the recents put Smooth Hall first, yet catalogue order still wins while text is typed.
    for (const auto& c : { Case { "HALL", "Basics", false }, Case { "hall", "FX", false }, Case { "  Hall ", "Halls", false },
                           Case { "HaLl", "", true } })
        EXPECT_EQ (shown (library, search (c.text, c.category, c.recent), {}, recents), halls)
            << "\"" << c.text << "\" in " << c.category << (c.recent ? " (Recent)" : "");
}

// Bathroom matches "hall" only through its author Hallam. Cellar's description mentions a hall,
// but descriptions are not searched, so Cellar never appears.
TEST_F (PresetFilterTest, searchesNamesCategoriesAndAuthorsButNotDescriptions)
{
    userPreset ("Bathroom", "Tiles", "Hallam");
    userPreset ("Cellar", "Rooms", "", "A small hall under the house");
    vantrel::PresetLibrary library (store);

    EXPECT_EQ (shown (library, search ("hall")), juce::StringArray ({ "Vocal Hall", "Dark Hall", "Smooth Hall", "Bathroom" }));
    // The 21 matches are the factory rows by their author Vantrel; the two user presets here have
    // other or empty authors.
    EXPECT_EQ (shown (library, search ("vantrel")).size(), 21);
    EXPECT_EQ (shown (library, search ("tiles")), juce::StringArray ({ "Bathroom" }));
    EXPECT_TRUE (shown (library, search ("under the house")).isEmpty());
}

// Text made only of spaces or tabs counts as blank, so the category decides the list. The category
// must match exactly: "Plates" finds the four factory plates, while "plates" finds only the user
// preset saved under that spelling.
TEST_F (PresetFilterTest, aBlankSearchShowsTheChosenCategoryComparedByCase)
{
    userPreset ("mine", "plates");
    vantrel::PresetLibrary library (store);
    const juce::StringArray plates { "Snare Tight Plate", "Pure Studio Plate", "Tight Plate", "Vintage Plate" };

    for (const char* blank : { "", " ", "   \t" })
        EXPECT_EQ (shown (library, search (blank, "Plates")), plates) << "\"" << blank << "\"";
    EXPECT_EQ (shown (library, search ("", "plates")), juce::StringArray ({ "mine" }));
}

// Recent mode takes its order from the recents list, newest first. An id that names no catalogue
// entry, such as the vanished file path, is dropped without leaving a gap.
TEST_F (PresetFilterTest, recentShowsTheRecentsNewestFirstAndIgnoresIdsThatMatchNothing)
{
    vantrel::PresetLibrary library (store);
    const juce::StringArray recents { "factory:Tight Plate", "/gone/away.vnt", "factory:Default", "factory:Dark Hall" };

    EXPECT_EQ (shown (library, search ("", "", true), {}, recents),
               juce::StringArray ({ "Tight Plate", "Default", "Dark Hall" }));
    // With no recents passed, recent mode shows nothing at all rather than falling back to a
    // category.
    EXPECT_TRUE (shown (library, search ("", "", true)).isEmpty());
}

// Favourites-only acts as a further filter on whatever list the other settings produce: the
// recents, the search results or the category.
TEST_F (PresetFilterTest, favouritesOnlyNarrowsEveryKindOfList)
{
    vantrel::PresetLibrary library (store);
    const juce::StringArray favorites { "factory:Dark Hall", "factory:Default", "factory:Tight Plate" };
    const juce::StringArray recents { "factory:Tight Plate", "factory:Vocal Hall", "factory:Natural Room", "factory:Default" };

    const auto favoritesOnly = [] (PresetFilter filter) {
        filter.favoritesOnly = true;
        return filter;
    };
    // Recent mode first gives Tight Plate, Vocal Hall, Natural Room, Default; favourites-only then
    // removes the two that are not starred, and the order is kept.
    EXPECT_EQ (shown (library, favoritesOnly (search ("", "", true)), favorites, recents),
               juce::StringArray ({ "Tight Plate", "Default" }));
    // Of the three halls that match the search, only Dark Hall is a favourite.
    EXPECT_EQ (shown (library, favoritesOnly (search ("hall")), favorites, recents), juce::StringArray ({ "Dark Hall" }));
    EXPECT_EQ (shown (library, favoritesOnly (search ("", "Basics")), favorites, recents), juce::StringArray ({ "Default" }));
    // Ids are compared by case.
    EXPECT_TRUE (shown (library, favoritesOnly (search ("", "Basics")), { "factory:default" }, recents).isEmpty());
}

} // namespace
