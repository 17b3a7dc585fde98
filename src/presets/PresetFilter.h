#pragma once

#include "PresetInfo.h"

#include <vector>

namespace vantrel
{

// What the preset browser's list shows. A search that is not blank looks through every category
// and keeps catalogue order; otherwise the chosen category, or the recents newest first.
// Favourites-only applies either way.
struct PresetFilter
{
    juce::String searchText;   // trimmed, any letter case; matches name, category or author
    juce::String category;     // the chosen category, compared case-sensitively
    bool recent = false;       // "Recent" is chosen instead of a category
    bool favoritesOnly = false;
};

std::vector<PresetInfo> filterPresets (const std::vector<PresetInfo>& catalogue,
                                       const PresetFilter& filter,
                                       const juce::StringArray& favorites,
                                       const juce::StringArray& recents);

} // namespace vantrel
