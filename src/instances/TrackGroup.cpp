/*
 * Groups the listed instances into track groups and names each entry. collect snapshots each
 * endpoint's info once. The records are then sorted by instance number, and repeated instance ids
 * are dropped. A map from track-name-and-colour keys to host track keys lets instances lacking a
 * host id join a host-identified group. Groups keep the order in which their first record appears.
 * Within a group, instances of the same product get numbered display names.
 */
#include "TrackGroup.h"

#include <algorithm>
#include <map>
#include <set>

namespace vantrel::instances
{
namespace
{
struct WorkingRecord
{
    std::shared_ptr<InstanceEndpoint> endpoint;
    std::uint64_t instanceNumber = 0;
    InstanceInfo info;
    std::uint64_t inputIndex = 0;
};

using HostKeysByMetadataKey = std::map<juce::String, std::set<juce::String>>;

juce::String decimal (std::uint64_t number)
{
    return juce::String (static_cast<juce::uint64> (number));
}

// Keys that embed free text carry its length, so that no two different inputs make the same key.
juce::String lengthPrefixed (const juce::String& text)
{
    // Example: "a:b" becomes "3:a:b". The length prefix keeps it distinct from "a" followed by
    // ":b".
    return juce::String (text.length()) + ":" + text;
}

std::optional<juce::String> hostKeyFor (const InstanceInfo& info)
{
    const auto& hostTrackId = info.track.hostTrackId;
    // A host id made only of spaces counts as absent, but a non-empty id is used untrimmed.
    if (hostTrackId.trim().isEmpty())
        return std::nullopt;
    return "host:" + lengthPrefixed (hostTrackId);
}

std::optional<juce::String> metadataKeyFor (const InstanceInfo& info)
{
    const auto name = info.track.trackName.trim();
    if (name.isEmpty())
        return std::nullopt;
    const auto colour = info.track.trackColour.has_value()
                            ? juce::String::toHexString (info.track.trackColour->getARGB())
                            : juce::String ("no-colour");
    return "metadata:" + lengthPrefixed (name) + ":" + colour;
}

juce::String groupKeyFor (const WorkingRecord& record, const HostKeysByMetadataKey& hostKeys)
{
    if (auto hostKey = hostKeyFor (record.info))
        return *hostKey;

    if (auto metadataKey = metadataKeyFor (record.info))
    {
        // A host that names a track and identifies it on some instances identifies it for all of them.
        const auto found = hostKeys.find (*metadataKey);
        // Example: two instances on a red track named "Vocals", one carrying host id "7". Both
        // join "host:1:7". If two different host ids share that name and colour, the match is
        // ambiguous and the metadata key is kept.
        if (found != hostKeys.end() && found->second.size() == 1)
            return *found->second.begin();
        return *metadataKey;
    }

    if (record.info.instanceId.isNotEmpty())
        return "instance:" + record.info.instanceId;

    // The last resort key is unique per record through the input position.
    return "entry:" + decimal (record.instanceNumber) + ":" + decimal (record.inputIndex);
}

juce::String productKeyFor (const WorkingRecord& record)
{
    const auto& descriptor = record.info.descriptor;
    if (descriptor.productId.isNotEmpty())
        return "product:" + lengthPrefixed (descriptor.vendorId) + ":" + lengthPrefixed (descriptor.productId);
    if (record.info.instanceId.isNotEmpty())
        return "instance:" + record.info.instanceId;
    // Unlike the group key, this fallback ignores the instance number.
    return "entry:" + decimal (record.inputIndex);
}

juce::String displayNameFor (const InstanceInfo& info)
{
    if (info.descriptor.productName.isNotEmpty())
        return info.descriptor.productName;
    if (info.descriptor.productId.isNotEmpty())
        return info.descriptor.productId;
    return "Vantrel Plug-in";
}

std::vector<WorkingRecord> collect (std::vector<InstanceHandle> handles)
{
    std::vector<WorkingRecord> records;
    for (std::size_t i = 0; i < handles.size(); ++i)
    {
        auto& handle = handles[i];
        // A skipped handle's index still advances, so inputIndex keeps the record's original
        // position.
        if (handle.endpoint == nullptr)
            continue;  // its position still counts
        auto info = handle.endpoint->getInfo();
        records.push_back ({ std::move (handle.endpoint), handle.instanceNumber, std::move (info), i });
    }
    return records;
}

void sortAndRemoveRepeatedIds (std::vector<WorkingRecord>& records)
{
    // The sort is stable, so records with equal numbers and ids keep their input order.
    std::stable_sort (records.begin(), records.end(), [] (const WorkingRecord& a, const WorkingRecord& b) {
        if (a.instanceNumber != b.instanceNumber)
            return a.instanceNumber < b.instanceNumber;
        return a.info.instanceId.compare (b.info.instanceId) < 0;
    });

    std::set<juce::String> seen;
    const auto end = std::remove_if (records.begin(), records.end(), [&] (const WorkingRecord& record) {
        const auto& id = record.info.instanceId;
        // Empty ids are never treated as repeats. For a repeated id, the earliest record after
        // sorting is kept.
        return id.isNotEmpty() && ! seen.insert (id).second;
    });
    records.erase (end, records.end());
}

HostKeysByMetadataKey hostKeysByMetadataKey (const std::vector<WorkingRecord>& records)
{
    HostKeysByMetadataKey hostKeys;
    for (const auto& record : records)
        if (auto hostKey = hostKeyFor (record.info))
            if (auto metadataKey = metadataKeyFor (record.info))
                hostKeys[*metadataKey].insert (*hostKey);
    return hostKeys;
}
} // namespace

std::vector<TrackGroup> groupInstancesByTrack (std::vector<InstanceHandle> handles)
{
    auto records = collect (std::move (handles));
    sortAndRemoveRepeatedIds (records);
    const auto hostKeys = hostKeysByMetadataKey (records);

    struct GroupState
    {
        bool named = false;
        std::map<juce::String, int> productCounts;
    };
    std::vector<TrackGroup> groups;
    std::vector<GroupState> states;
    std::map<juce::String, std::size_t> groupIndexByKey;

    for (auto& record : records)
    {
        const auto key = groupKeyFor (record, hostKeys);
        const auto trackName = record.info.track.trackName.trim();

        auto [position, isNew] = groupIndexByKey.emplace (key, groups.size());
        if (isNew)
        {
            // Example: an unnamed track whose first instance is number 5 is called "Unknown track
            // (instance 5)".
            const auto name = trackName.isNotEmpty()
                                  ? trackName
                                  : "Unknown track (instance " + decimal (record.instanceNumber) + ")";
            groups.push_back ({ key, name, record.info.track.trackColour, {} });
            states.push_back ({ trackName.isNotEmpty(), {} });
        }

        auto& group = groups[position->second];
        auto& state = states[position->second];
        // A group first created without a name takes the first track name that later arrives.
        if (! state.named && trackName.isNotEmpty())
        {
            group.name = trackName;
            state.named = true;
        }
        if (! group.colour.has_value() && record.info.track.trackColour.has_value())
            group.colour = record.info.track.trackColour;

        // The first instance of a product in a group gets 1 and keeps its plain name. The second
        // becomes, for example, "Vantrel Reverb (2)".
        const auto duplicateNumber = ++state.productCounts[productKeyFor (record)];
        auto displayName = displayNameFor (record.info);
        if (duplicateNumber > 1)
            displayName << " (" << duplicateNumber << ")";

        group.entries.push_back (
            { std::move (record.endpoint), record.instanceNumber, std::move (record.info), duplicateNumber, displayName });
    }
    return groups;
}

} // namespace vantrel::instances
