/*
 * Filters the catalogue in one pass with a predicate that checks favourites first. Then it tests
 * the search text against name, category and author, or checks the recent list, or requires an
 * exact category match. For recents without a search, the survivors are reordered by their
 * position in the recent list.
 */
#include "PresetFilter.h"

#include <algorithm>

namespace vantrel
{

std::vector<PresetInfo> filterPresets (const std::vector<PresetInfo>& catalogue,
                                       const PresetFilter& filter,
                                       const juce::StringArray& favorites,
                                       const juce::StringArray& recents)
{
    const auto query = filter.searchText.trim().toLowerCase();

    const auto taken = [&] (const PresetInfo& info) {
        if (filter.favoritesOnly && ! favorites.contains (info.id))
            return false;
        if (query.isNotEmpty())
            return info.name.toLowerCase().contains (query) || info.category.toLowerCase().contains (query)
                   || info.author.toLowerCase().contains (query);
        if (filter.recent)
            return recents.contains (info.id);
        return info.category == filter.category;
    };

    std::vector<PresetInfo> list;
    std::copy_if (catalogue.begin(), catalogue.end(), std::back_inserter (list), taken);

    if (query.isEmpty() && filter.recent)
        std::stable_sort (list.begin(), list.end(), [&recents] (const PresetInfo& a, const PresetInfo& b) {
            // Every entry kept on this path is in recents, so indexOf never gives -1 here.
            // stable_sort leaves equal positions in catalogue order.
            return recents.indexOf (a.id) < recents.indexOf (b.id);
        });
    return list;
}

} // namespace vantrel
