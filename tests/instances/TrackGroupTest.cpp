// Grouping one listing of the directory by host track.
#include "PeerEndpoint.h"
#include "instances/TrackGroup.h"

#include <gtest/gtest.h>

namespace
{
using namespace vantrel::instances;

// One listed instance: what its endpoint publishes and the number the directory gave it.
struct Listed
{
    // The number the directory gave this instance; entries within a group are ordered by it, and
    // when two listings share an identifier only the one with the lower number is kept.
    std::uint64_t number;
    juce::String id;
    juce::String trackName;
    // Left unset when absent, so handlesFor publishes no colour at all; zero is a real colour
    // (transparent black), not a missing one, as its case shows.
    std::optional<juce::uint32> colour = std::nullopt;
    // A host id of only spaces counts as absent, but any other host id keeps its own spaces in the
    // group key.
    juce::String hostTrackId = {};
    juce::String productName = "Vantrel Reverb";
    juce::String productId = vantrel::instances::productIdentifier;
    // When set, handlesFor lists a handle with a null endpoint and only this number, and the
    // grouping must skip it without shifting the positions of later entries.
    bool emptyHandle = false;
};

struct ExpectedGroup
{
    // In these cases the count after the prefix equals the length of the text after it: 3 in
    // "metadata:3:Vox:ff336699" for Vox, and 2 in "host:2: A" because the leading space counts.
    juce::String key;
    juce::String name;
    std::optional<juce::uint32> colour;
    std::vector<juce::String> displayNames;  // "id: name" per entry, in order
};

struct GroupingCase
{
    const char* name;
    std::vector<Listed> listing;
    std::vector<ExpectedGroup> groups;
    // gtest prints a failing case through this, so the failure shows the case's name rather than
    // its raw bytes.
    friend void PrintTo (const GroupingCase& c, std::ostream* os) { *os << c.name; }
};

// Makes one handle per listed instance, in listing order, so positions include empty handles; the
// entry keys are built from these positions.
std::vector<InstanceHandle> handlesFor (const std::vector<Listed>& listing)
{
    std::vector<InstanceHandle> handles;
    for (const auto& l : listing)
    {
        if (l.emptyHandle)
        {
            handles.push_back ({ nullptr, l.number });
            continue;
        }
        InstanceInfo info;
        info.instanceId = l.id;
        info.descriptor = createInstanceDescriptor();
        info.descriptor.productName = l.productName;
        info.descriptor.productId = l.productId;
        info.track.trackName = l.trackName;
        if (l.colour.has_value())
            info.track.trackColour = juce::Colour (*l.colour);
        info.track.hostTrackId = l.hostTrackId;
        handles.push_back ({ std::make_shared<PeerEndpoint> (std::move (info)), l.number });
    }
    return handles;
}

class Grouping : public testing::TestWithParam<GroupingCase> {};

TEST_P (Grouping, formsTheExpectedTrackGroups)
{
    // Each case builds fresh handles and groups them once; groups and their entries are compared
    // by index, so their order is part of what is checked.
    const auto groups = groupInstancesByTrack (handlesFor (GetParam().listing));
    const auto& expected = GetParam().groups;

    ASSERT_EQ (groups.size(), expected.size());
    for (size_t g = 0; g < groups.size(); ++g)
    {
        EXPECT_EQ (groups[g].key, expected[g].key) << "group " << g;
        EXPECT_EQ (groups[g].name, expected[g].name) << "group " << g;
        // Presence is compared first, so an unexpected or missing colour fails without
        // dereferencing an empty optional.
        EXPECT_EQ (groups[g].colour.has_value(), expected[g].colour.has_value()) << "group " << g;
        if (groups[g].colour.has_value() && expected[g].colour.has_value())
        {
            EXPECT_EQ (groups[g].colour->getARGB(), *expected[g].colour) << "group " << g;
        }

        std::vector<juce::String> names;
        for (const auto& entry : groups[g].entries)
        {
            // A null endpoint here would mean an empty handle ended up in a group.
            EXPECT_NE (entry.endpoint, nullptr);
            // Joining identifier and display name lets one vector comparison check membership,
            // order and the numbered suffixes together, e.g. "b: Vantrel Reverb (2)" for the
            // second entry of the same product in a group.
            names.push_back (entry.info.instanceId + ": " + entry.displayName);
        }
        EXPECT_EQ (names, expected[g].displayNames) << "group " << g;
    }
}


// Worked example: in the empty-identifier case the listing positions are 0 to 3 with the empty
// handle at 2, giving entry:7:0, entry:8:1 and entry:7:3, and the expected groups run by number,
// then by position. The case names contain spaces, which gtest does not accept in parameter names,
// so the generator below names each case by its index.
INSTANTIATE_TEST_SUITE_P (
    EdgeCases,
    Grouping,
    testing::Values (
        GroupingCase { "two on one named and coloured track, in number order",
                       { { 2, "b", "Vox", 0xff336699 }, { 1, "a", "Vox", 0xff336699 } },
                       { { "metadata:3:Vox:ff336699", "Vox", 0xff336699, { "a: Vantrel Reverb", "b: Vantrel Reverb (2)" } } } },
        GroupingCase { "one name, two colours",
                       { { 1, "a", "Vox", 0xff336699 }, { 2, "b", "Vox", 0xffff0000 } },
                       { { "metadata:3:Vox:ff336699", "Vox", 0xff336699, { "a: Vantrel Reverb" } },
                         { "metadata:3:Vox:ffff0000", "Vox", 0xffff0000, { "b: Vantrel Reverb" } } } },
        GroupingCase { "names trimmed",
                       { { 1, "a", "  Vox ", 0xff336699 }, { 2, "b", "Vox", 0xff336699 } },
                       { { "metadata:3:Vox:ff336699", "Vox", 0xff336699, { "a: Vantrel Reverb", "b: Vantrel Reverb (2)" } } } },
        GroupingCase { "transparent black is a colour",
                       { { 1, "a", "Vox", 0x00000000 } },
                       { { "metadata:3:Vox:0", "Vox", 0x00000000, { "a: Vantrel Reverb" } } } },
        GroupingCase { "no track name",
                       { { 4, "abc", "" } },
                       { { "instance:abc", "Unknown track (instance 4)", std::nullopt, { "abc: Vantrel Reverb" } } } },
        GroupingCase { "a host key is promoted to the name-only instance on its track",
                       { { 1, "a", "Vox", std::nullopt, "A" }, { 2, "b", "Vox" } },
                       { { "host:1:A", "Vox", std::nullopt, { "a: Vantrel Reverb", "b: Vantrel Reverb (2)" } } } },
        GroupingCase { "two host keys on one name: no promotion",
                       { { 1, "a", "Vox", std::nullopt, "A" }, { 2, "b", "Vox" }, { 3, "c", "Vox", std::nullopt, "B" } },
                       { { "host:1:A", "Vox", std::nullopt, { "a: Vantrel Reverb" } },
                         { "metadata:3:Vox:no-colour", "Vox", std::nullopt, { "b: Vantrel Reverb" } },
                         { "host:1:B", "Vox", std::nullopt, { "c: Vantrel Reverb" } } } },
        GroupingCase { "a host id of spaces counts as absent",
                       { { 1, "a", "Vox", std::nullopt, "   " } },
                       { { "metadata:3:Vox:no-colour", "Vox", std::nullopt, { "a: Vantrel Reverb" } } } },
        GroupingCase { "a host id keeps its own spaces in the key",
                       { { 1, "a", "", std::nullopt, " A" } },
                       { { "host:2: A", "Unknown track (instance 1)", std::nullopt, { "a: Vantrel Reverb" } } } },
        GroupingCase { "first name and first colour in number order win within a host group",
                       { { 3, "c", "Late", 0xff00ff00, "T" }, { 1, "a", "", std::nullopt, "T" }, { 2, "b", "Drums", 0xff0000ff, "T" } },
                       { { "host:1:T", "Drums", 0xff0000ff,
                           { "a: Vantrel Reverb", "b: Vantrel Reverb (2)", "c: Vantrel Reverb (3)" } } } },
        GroupingCase { "a repeated identifier keeps the lower number",
                       { { 5, "dup", "Vox" }, { 2, "dup", "Bass" } },
                       { { "metadata:4:Bass:no-colour", "Bass", std::nullopt, { "dup: Vantrel Reverb" } } } },
        GroupingCase { "an empty handle is skipped and the next keeps its position",
                       { { 9, "x", "", std::nullopt, {}, {}, {}, true }, { 7, "", "" } },
                       { { "entry:7:1", "Unknown track (instance 7)", std::nullopt, { ": Vantrel Reverb" } } } },
        GroupingCase { "empty identifiers are all kept, each its own entry group",
                       { { 7, "", "" }, { 8, "", "" }, { 7, "", "", std::nullopt, {}, {}, {}, true }, { 7, "", "" } },
                       { { "entry:7:0", "Unknown track (instance 7)", std::nullopt, { ": Vantrel Reverb" } },
                         { "entry:7:3", "Unknown track (instance 7)", std::nullopt, { ": Vantrel Reverb" } },
                         { "entry:8:1", "Unknown track (instance 8)", std::nullopt, { ": Vantrel Reverb" } } } },
        GroupingCase { "a peer without a name shows its product id",
                       { { 1, "p1", "Keys", std::nullopt, {}, "", "P" }, { 2, "p2", "Keys", std::nullopt, {}, "", "P" },
                         { 3, "v", "Keys" } },
                       { { "metadata:4:Keys:no-colour", "Keys", std::nullopt, { "p1: P", "p2: P (2)", "v: Vantrel Reverb" } } } },
        GroupingCase { "a peer without name or product id",
                       { { 1, "q1", "Keys", std::nullopt, {}, "", "" }, { 2, "q2", "Keys", std::nullopt, {}, "", "" } },
                       { { "metadata:4:Keys:no-colour", "Keys", std::nullopt, { "q1: Vantrel Plug-in", "q2: Vantrel Plug-in" } } } }),
    [] (const auto& info) { return std::to_string (info.index); });

// Each of the four endpoints must have its record read exactly once during a single grouping call,
// however the grouping compares or revisits entries.
TEST (GroupingReads, eachEndpointsRecordExactlyOnce)
{
    // The peers are kept here because the handles are moved into the call; these shared pointers
    // keep the endpoints alive so their read counters can be checked afterwards.
    std::vector<std::shared_ptr<PeerEndpoint>> peers;
    std::vector<InstanceHandle> handles;
    for (std::uint64_t n = 1; n <= 4; ++n)
    {
        // All four share the track name Track, with no colour and no host id, so they land in one
        // group.
        InstanceInfo info { "id" + juce::String (n), createInstanceDescriptor(), { "Track", std::nullopt, {} } };
        peers.push_back (std::make_shared<PeerEndpoint> (std::move (info)));
        handles.push_back ({ peers.back(), n });
    }

    groupInstancesByTrack (std::move (handles));

    for (const auto& peer : peers)
        EXPECT_EQ (peer->infoReads, 1);
}
} // namespace
