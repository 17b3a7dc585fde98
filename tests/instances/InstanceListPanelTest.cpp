// The instance list follows the process-wide directory: real instances on host tracks appear,
// group and vanish as a host creates, moves and destroys them.
#include "PanelTestSupport.h"
#include "PeerEndpoint.h"

namespace
{
using namespace panel_test;

// Three instances on two host tracks; the panel belongs to the first one's editor.
class InstancePanel : public testing::Test
{
protected:
    // The panel is declared after the processors, so it is destroyed first and never outlives the
    // instances it lists.
    VantrelReverbProcessor own, vocalDouble, drums;
    std::unique_ptr<InstanceListPanel> panel;
    std::vector<int> reportedCounts;
    int closes = 0;

    // The first two processors share a track name and colour, so they must land in one group. The
    // panel is built after all three are placed, with the own processor's identifier.
    void SetUp() override
    {
        placeOnTrack (own, "Lead Vocal", juce::Colour (0xff336699));
        placeOnTrack (vocalDouble, "Lead Vocal", juce::Colour (0xff336699));
        placeOnTrack (drums, "Drums", juce::Colour (0xffe0c040));
        panel = std::make_unique<InstanceListPanel> (LocalInstanceRegistry::getInstance(), own.getInstanceId());
        // The callbacks only record what the panel reports, for the tests to compare.
        panel->onInstanceCountChanged = [this] (int n) { reportedCounts.push_back (n); };
        panel->onClose = [this] { ++closes; };
        panel->setSize (1400, 700);
    }

    // A SafePointer goes null when its component is deleted, so a test can tell a rebuilt group
    // from a kept one.
    juce::Component::SafePointer<juce::Component> firstGroup() const
    {
        return panel->getGroups().empty() ? nullptr : panel->getGroups().front().get();
    }

    // The card display names of one group, in the order the panel shows them.
    std::vector<juce::String> cardNames (size_t group) const
    {
        std::vector<juce::String> names;
        for (auto& card : panel->getGroups()[group]->getCards())
            names.push_back (card->getDisplayName());
        return names;
    }
};

// The two tracks give two groups in the order they were placed. The second card on the shared
// track is told apart as "(2)", only the lead vocal group holds the own instance, and every card
// offers seven enabled controls.
TEST_F (InstancePanel, showsEachTrackAsAGroupOfOperableCardsWithTheOwnInstanceMarked)
{
    panel->show();
    const auto& groups = panel->getGroups();
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (groups[0]->getName(), "Lead Vocal");
    EXPECT_EQ (groups[1]->getName(), "Drums");
    EXPECT_EQ (cardNames (0), (std::vector<juce::String> { "Vantrel Reverb", "Vantrel Reverb (2)" }));
    EXPECT_EQ (cardNames (1), (std::vector<juce::String> { "Vantrel Reverb" }));
    EXPECT_TRUE (groups[0]->holdsOwnInstance());
    EXPECT_FALSE (groups[1]->holdsOwnInstance());

    const auto* ownCard = findCard (*panel, own.getInstanceId());
    ASSERT_NE (ownCard, nullptr);
    EXPECT_TRUE (ownCard->isOwn());
    EXPECT_FALSE (findCard (*panel, drums.getInstanceId())->isOwn());
    for (auto& group : groups)
        for (auto& card : group->getCards())
        {
            EXPECT_TRUE (card->isCompatible());
            EXPECT_EQ (card->getControls().size(), 7u);
            for (auto& control : card->getControls())
                EXPECT_TRUE (control->isEnabled());
        }

    // Pictures are taken at a wide and a narrow size, so both layouts can be inspected.
    writePng (panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f), "instance-panel-1400.png");
    panel->setSize (700, 900);
    writePng (panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f), "instance-panel-700.png");
}

// The groups exist before show is called. Ticks with an unchanged generation keep the same group
// object, while show replaces it. Neither reports a count, since the count never changed from what
// the owner first reads.
TEST_F (InstancePanel, aTickWithAnUnchangedGenerationRebuildsNothingButShowAlwaysRebuilds)
{
    const auto built = firstGroup();
    ASSERT_NE (built, nullptr);

    panel->timerCallback();
    panel->timerCallback();
    EXPECT_EQ (firstGroup(), built);
    EXPECT_NE (built, nullptr);
    EXPECT_TRUE (reportedCounts.empty()) << "the first count is the owner's to read, not reported";

    panel->show();
    EXPECT_EQ (built, nullptr);
    EXPECT_NE (firstGroup(), nullptr);
    EXPECT_TRUE (reportedCounts.empty()) << "the count did not change";
}

// A newcomer on "Drums" is absent until the next tick, then joins that group as "(2)" and the
// count 4 is reported. Destroying it brings the count back to 3 and leaves the drums card with its
// plain name.
TEST_F (InstancePanel, instancesCreatedOrDestroyedElsewhereAppearOrVanishWithinATick)
{
    panel->show();
    auto newcomer = std::make_unique<VantrelReverbProcessor>();
    placeOnTrack (*newcomer, "Drums", juce::Colour (0xffe0c040));
    EXPECT_EQ (findCard (*panel, newcomer->getInstanceId()), nullptr);

    panel->timerCallback();
    ASSERT_NE (findCard (*panel, newcomer->getInstanceId()), nullptr);
    EXPECT_EQ (cardNames (1), (std::vector<juce::String> { "Vantrel Reverb", "Vantrel Reverb (2)" }));
    EXPECT_EQ (reportedCounts, std::vector<int> { 4 });

    const auto goneId = drums.getInstanceId();
    newcomer.reset();
    panel->timerCallback();
    EXPECT_EQ (findCard (*panel, goneId)->getDisplayName(), "Vantrel Reverb");
    EXPECT_EQ (panel->getGroups()[1]->getCards().size(), 1u);
    EXPECT_EQ (reportedCounts, (std::vector<int> { 4, 3 }));

    // A hidden panel keeps following, so that the editor's button can show the count.
    panel->hide();
    // This processor is placed on no track, yet the hidden panel still counts it on the next tick.
    auto another = std::make_unique<VantrelReverbProcessor>();
    panel->timerCallback();
    EXPECT_EQ (reportedCounts, (std::vector<int> { 4, 3, 4 }));
}

// An unmodified escape is always consumed but reports a close only when the panel was visible.
// Shift, ctrl, alt or another key are not consumed and leave a visible panel visible.
TEST_F (InstancePanel, escapeWithoutModifiersHidesThePanelAndReportsItClosed)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    struct Case
    {
        KeyPress key;
        bool startVisible, consumed, endVisible;
        int closes;
    };
    const Case cases[] = {
        { KeyPress (KeyPress::escapeKey), true, true, false, 1 },
        { KeyPress (KeyPress::escapeKey), false, true, false, 0 },
        { KeyPress (KeyPress::escapeKey, ModifierKeys::shiftModifier, 0), true, false, true, 0 },
        { KeyPress (KeyPress::escapeKey, ModifierKeys::ctrlModifier, 0), true, false, true, 0 },
        { KeyPress (KeyPress::escapeKey, ModifierKeys::altModifier, 0), true, false, true, 0 },
        { KeyPress ('x'), true, false, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription() + (c.startVisible ? " on a visible panel" : " on a hidden panel"));
        if (c.startVisible)
            panel->show();
        else
            panel->hide();
        // The counter is reset per row so each row checks only its own key.
        closes = 0;
        EXPECT_EQ (panel->keyPressed (c.key), c.consumed);
        EXPECT_EQ (panel->isVisible(), c.endVisible);
        EXPECT_EQ (closes, c.closes);
    }
}

TEST_F (InstancePanel, theCloseButtonHidesThePanelAndReportsItClosed)
{
    panel->show();
    // The close button is child 1, and its tooltip confirms the cast found that button.
    auto* close = dynamic_cast<juce::TextButton*> (panel->getChildComponent (1));
    ASSERT_NE (close, nullptr);
    ASSERT_EQ (close->getTooltip(), "Close the instance list");

    close->onClick();  // a click's action; the button is not on screen to take a mouse click
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (closes, 1);
}

// A listing that drops an instance which vanished without unregistering moves the generation
// once more, after the panel noted the generation it listed at: the panel lists once more.
TEST (InstancePanelPruning, aListingThatPrunedADeadEntryIsFollowedByOneMoreRebuild)
{
    // A private directory, so only this test moves its generation.
    LocalInstanceRegistry directory;
    InstanceInfo survivorInfo;
    survivorInfo.instanceId = "survivor";
    const auto survivor = std::make_shared<PeerEndpoint> (survivorInfo);
    directory.registerEndpoint (survivor);

    InstanceListPanel panel (directory, "own");
    panel.setSize (700, 500);
    {
        InstanceInfo info;
        info.instanceId = "vanishing";
        // The temporary is the only owner this test holds, so by the first listing the entry is
        // already dead.
        directory.registerEndpoint (std::make_shared<PeerEndpoint> (info));  // gone before any listing
    }

    // Reports whether one tick replaced the first group. The survivor guarantees a group exists
    // before each tick.
    const auto rebuilt = [&panel] {
        juce::Component::SafePointer<juce::Component> before (panel.getGroups().front().get());
        panel.timerCallback();
        return before == nullptr;
    };
    EXPECT_TRUE (rebuilt()) << "the registration moved the generation";
    EXPECT_TRUE (rebuilt()) << "the listing pruned the dead entry and moved it again";
    // The third tick sees an unchanged generation and rebuilds nothing, leaving only the
    // survivor's group.
    EXPECT_FALSE (rebuilt());
    EXPECT_EQ (panel.getGroups().size(), 1u);
}

// Everything a card can show, in one picture: an inoperable peer, a track without a name or
// colour, and an instance that has just gone.
TEST (InstancePanelPicture, showsInoperablePeersUnnamedTracksAndDisconnectedInstances)
{
    // A private directory lists the two processors through listedEndpoint, plus a hand-made peer.
    LocalInstanceRegistry directory;
    VantrelReverbProcessor own;
    auto leaving = std::make_unique<VantrelReverbProcessor>();
    placeOnTrack (*leaving, "Synth Pad", juce::Colour (0xff1a237e));
    directory.registerEndpoint (listedEndpoint (own.getInstanceId()));
    directory.registerEndpoint (listedEndpoint (leaving->getInstanceId()));

    InstanceInfo futureInfo;
    futureInfo.instanceId = "future";
    // Protocol major 2 fails the operability rule, so this card shows an inoperable peer on the
    // same track as the leaving instance.
    futureInfo.descriptor.protocolMajor = 2;
    futureInfo.descriptor.productName = "Vantrel Echo";
    futureInfo.track.trackName = "Synth Pad";
    futureInfo.track.trackColour = juce::Colour (0xff1a237e);
    const auto future = std::make_shared<PeerEndpoint> (futureInfo);
    directory.registerEndpoint (future);

    InstanceListPanel panel (directory, own.getInstanceId());
    panel.setSize (1100, 760);
    panel.show();
    ASSERT_EQ (panel.getGroups().size(), 2u);
    // The own processor was placed on no track, so its group gets a fallback name that starts with
    // the instance text.
    EXPECT_TRUE (panel.getGroups()[0]->getName().startsWith ("Unknown track (instance "));

    leaving.reset();  // the panel still shows it until its next tick
    // Each card refreshes from its endpoint without a tick rebuilding the list, so the picture
    // shows the leaving instance's card after its processor is gone.
    for (auto& group : panel.getGroups())
        for (auto& card : group->getCards())
            card->updateFromEndpoint();
    writePng (panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f), "instance-panel-states.png");

    // An empty directory gives no groups, and its picture records the empty state.
    LocalInstanceRegistry emptyDirectory;
    InstanceListPanel empty (emptyDirectory, "own");
    empty.setSize (700, 300);
    EXPECT_TRUE (empty.getGroups().empty());
    writePng (empty.createComponentSnapshot (empty.getLocalBounds(), true, 1.0f), "instance-panel-empty.png");
}
} // namespace
