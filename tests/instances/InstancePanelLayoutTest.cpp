// Where the instance panel puts its groups, cards and quick controls, and the colours it picks
// for text on a track's colour.
#include "PanelTestSupport.h"
#include "PeerEndpoint.h"
#include "instances/InstancePanelPalette.h"

namespace
{
using namespace panel_test;

InstanceListEntry entryFor (std::shared_ptr<InstanceEndpoint> endpoint, std::uint64_t number)
{
    auto info = endpoint->getInfo();
    return { std::move (endpoint), number, std::move (info), 1, "Vantrel Reverb" };
}

// A peer that publishes a record and nothing to operate; protocol 2.0 makes it inoperable.
std::shared_ptr<InstanceEndpoint> peerWithoutControls (int protocolMajor, const juce::String& id = "peer")
{
    InstanceInfo info;
    info.instanceId = id;
    info.descriptor.protocolMajor = protocolMajor;
    info.descriptor.productName = "Other Product";
    return std::make_shared<PeerEndpoint> (info);
}

// Real processors give cards with their seven controls.
class LayoutTest : public testing::Test
{
protected:
    std::array<VantrelReverbProcessor, 3> processors;

    std::shared_ptr<InstanceEndpoint> reverbEndpoint (size_t i)
    {
        return listedEndpoint (processors[i].getInstanceId());
    }

    // 'R' is a card of one of the processors (seven controls), 'x' one of an inoperable peer.
    std::unique_ptr<InstanceListPanel::TrackGroupComponent> groupOf (const std::string& cards)
    {
        TrackGroup group { "key", "Vox", juce::Colour (0xff336699), {} };
        size_t nextProcessor = 0;
        for (const char kind : cards)
        {
            auto endpoint = kind == 'R' ? reverbEndpoint (nextProcessor++)
                                        : peerWithoutControls (2, "peer" + juce::String (group.entries.size()));
            group.entries.push_back (entryFor (std::move (endpoint), group.entries.size() + 1));
        }
        return std::make_unique<InstanceListPanel::TrackGroupComponent> (std::move (group), "none");
    }
};

TEST_F (LayoutTest, groupLayoutFollowsTheWidthAndTheCardsControls)
{
    struct Case
    {
        int width;
        std::string cards;
        int labelWidth, cardsX, columns, cardWidth;
        std::vector<int> rowHeights;
        int height;
    };
    const Case cases[] = {
        // 700 / 7 = 100 is raised to 112; six controls to a row, two rows of 108 plus 48.
        { 700, "R", 112, 120, 1, 572, { 264 }, 280 },
        // 1400 / 7 = 200 is limited to 132; three columns fill the width exactly.
        { 1400, "RRR", 132, 140, 3, 412, { 264 }, 280 },
        // An inoperable card is 78 high; a row is as high as its tallest card.
        { 1400, "RxRx", 132, 140, 3, 412, { 264, 78 }, 264 + 8 + 78 + 16 },
        { 700, "x", 112, 120, 1, 572, { 78 }, 96 },
        { 700, "", 112, 120, 1, 572, {}, 96 },
        // avail 976: exactly three 320 px cards with their two 8 px gaps; three controls to a row.
        { 1124, "RRR", 132, 140, 3, 320, { 3 * 108 + 48 }, 3 * 108 + 48 + 16 },
        // Two columns of 422: four controls to a row.
        { 1000, "RR", 132, 140, 2, 422, { 264 }, 280 },
        // Narrow: the card keeps 172 px, one control to a row.
        { 300, "R", 112, 120, 1, 172, { 7 * 108 + 48 }, 7 * 108 + 48 + 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "width " << c.width << ", cards \"" << c.cards << "\"");
        const auto group = groupOf (c.cards);
        const auto layout = group->computeLayout (c.width);
        EXPECT_EQ (layout.labelWidth, c.labelWidth);
        EXPECT_EQ (layout.cardsX, c.cardsX);
        EXPECT_EQ (layout.columns, c.columns);
        EXPECT_EQ (layout.cardWidth, c.cardWidth);
        EXPECT_EQ (layout.rowHeights, c.rowHeights);
        EXPECT_EQ (layout.height, c.height);
    }
}

TEST_F (LayoutTest, cardsFillRowsOfColumnsFromTheLabelColumnOn)
{
    const auto group = groupOf ("RxRx");
    group->setSize (1400, group->computeLayout (1400).height);

    const auto& cards = group->getCards();
    ASSERT_EQ (cards.size(), 4u);
    EXPECT_EQ (cards[0]->getBounds(), juce::Rectangle<int> (140, 8, 412, 264));
    EXPECT_EQ (cards[1]->getBounds(), juce::Rectangle<int> (560, 8, 412, 264));
    EXPECT_EQ (cards[2]->getBounds(), juce::Rectangle<int> (980, 8, 412, 264));
    EXPECT_EQ (cards[3]->getBounds(), juce::Rectangle<int> (140, 280, 412, 78));
    EXPECT_TRUE (cards[3]->getControls().empty());
    EXPECT_FALSE (cards[3]->isCompatible());
}

TEST_F (LayoutTest, aCardsControlsSitInCellsOfSixAndTheirWidgetsInTheCellsLowerPart)
{
    const auto group = groupOf ("R");
    group->setSize (700, 280);
    const auto& card = *group->getCards().front();
    ASSERT_EQ (card.getBounds(), juce::Rectangle<int> (120, 8, 572, 264));

    // Control area (10, 41, 552, 218): six cells of 92 in two rows of 109, each less 3 px a side
    // and 1 px top and bottom.
    const auto& controls = card.getControls();
    ASSERT_EQ (controls.size(), 7u);
    EXPECT_EQ (controls[0]->getBounds(), juce::Rectangle<int> (13, 42, 86, 107));
    EXPECT_EQ (controls[5]->getBounds(), juce::Rectangle<int> (473, 42, 86, 107));
    EXPECT_EQ (controls[6]->getBounds(), juce::Rectangle<int> (13, 151, 86, 107));

    // In an 86 x 107 control the widget area is (3, 18, 80, 88).
    auto& style = *findControl (card, "algorithm");
    auto& space = *findControl (card, "space");
    auto& freeze = *findControl (card, "freeze");
    EXPECT_TRUE (style.getComboBox().isVisible());
    EXPECT_FALSE (style.getSlider().isVisible());
    EXPECT_EQ (style.getComboBox().getBounds(), juce::Rectangle<int> (3, 49, 80, 26));
    EXPECT_TRUE (space.getSlider().isVisible());
    EXPECT_EQ (space.getSlider().getBounds(), juce::Rectangle<int> (3, 18, 80, 88));
    EXPECT_TRUE (freeze.getToggleButton().isVisible());
    EXPECT_EQ (freeze.getToggleButton().getBounds(), juce::Rectangle<int> (7, 49, 72, 26));

    // Narrower than 74 px the combo box keeps 74 and overhangs both sides; the button shrinks.
    style.setSize (60, 107);
    freeze.setSize (60, 107);
    EXPECT_EQ (style.getComboBox().getBounds(), juce::Rectangle<int> (-7, 49, 74, 26));
    EXPECT_EQ (freeze.getToggleButton().getBounds(), juce::Rectangle<int> (3, 49, 54, 26));
}

TEST (InstancePanelGeometry, headerButtonAndViewportShrinkToNothingOnTinyPanels)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> close, viewport;
    };
    const Case cases[] = {
        { 700, 500, { 664, 7, 28, 28 }, { 8, 50, 684, 442 } },
        { 30, 500, { 8, 7, 14, 28 }, { 8, 50, 14, 442 } },
        { 10, 500, { 8, 7, 0, 28 }, { 8, 50, 0, 442 } },
        { 700, 30, { 664, 7, 28, 16 }, { 8, 38, 684, 0 } },
        { 700, 10, { 664, 7, 28, 0 }, { 8, 18, 684, 0 } },
    };

    LocalInstanceRegistry emptyDirectory;
    InstanceListPanel panel (emptyDirectory, "own");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.w << " x " << c.h);
        panel.setSize (c.w, c.h);
        const auto* close = dynamic_cast<juce::TextButton*> (panel.getChildComponent (1));
        const auto* viewport = dynamic_cast<juce::Viewport*> (panel.getChildComponent (0));
        ASSERT_NE (close, nullptr);
        ASSERT_NE (viewport, nullptr);
        EXPECT_EQ (close->getButtonText(), "X");
        EXPECT_EQ (close->getBounds(), c.close);
        EXPECT_EQ (viewport->getBounds(), c.viewport);
    }
}

TEST_F (LayoutTest, theListIsStackedGroupByGroupAndNeverShorterThanTheView)
{
    for (auto& p : processors)
        placeOnTrack (p, "Vox", juce::Colour (0xff336699));
    placeOnTrack (processors[2], "Drums", juce::Colour (0xffe0c040));

    InstanceListPanel panel (LocalInstanceRegistry::getInstance(), processors[0].getInstanceId());
    panel.setSize (700, 500);
    const auto* viewport = dynamic_cast<juce::Viewport*> (panel.getChildComponent (0));
    ASSERT_NE (viewport, nullptr);
    const auto* content = viewport->getViewedComponent();

    // Viewport 684 wide: content 674, groups 670 with one 542 px card column; Vox holds two
    // cards in two rows (552), Drums one (280).
    const auto& groups = panel.getGroups();
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (groups[0]->getBounds(), juce::Rectangle<int> (2, 0, 670, 552));
    EXPECT_EQ (groups[1]->getBounds(), juce::Rectangle<int> (2, 560, 670, 280));
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 674, 840));

    // With only a short list left the content still fills the view.
    placeOnTrack (processors[1], "Drums", juce::Colour (0xffe0c040));
    placeOnTrack (processors[0], "Drums", juce::Colour (0xffe0c040));
    panel.show();
    ASSERT_EQ (panel.getGroups().size(), 1u);
    EXPECT_EQ (panel.getGroups()[0]->getHeight(), 3 * 264 + 2 * 8 + 16);
    EXPECT_EQ (content->getHeight(), 3 * 264 + 2 * 8 + 16);

    panel.setSize (700, 1200);
    EXPECT_EQ (viewport->getHeight(), 1142);
    EXPECT_EQ (content->getHeight(), 1142);
}

TEST (ContrastingTextColour, picksBlackAboveTheLuminanceThresholdAndWhiteBelow)
{
    struct Case
    {
        juce::uint32 background;
        juce::uint32 expected;
        const char* why;
    };
    const Case cases[] = {
        { 0xffffffff, 0xff000000, "white" },
        { 0xff000000, 0xffffffff, "black" },
        { 0xff808080, 0xff000000, "mid grey, L 0.216" },
        { 0xff767676, 0xff000000, "grey 118, L 0.1812, just above 0.17913" },
        { 0xff757575, 0xffffffff, "grey 117, L 0.1779, just below" },
        { 0x00ffffff, 0xff000000, "alpha is ignored" },
        { 0xffff0000, 0xff000000, "pure red, L 0.2126" },
        { 0xff0000ff, 0xffffffff, "pure blue, L 0.0722" },
        { 0xfffff59d, 0xff000000, "light yellow" },
        { 0xff1a237e, 0xffffffff, "dark blue" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (contrastingTextColour (juce::Colour (c.background)).getARGB(), c.expected) << c.why;
}

// The own instance is marked in the group's colour when there is one, in the accent otherwise;
// a track colour is always drawn opaque.
TEST (InstanceCardPainting, bordersAndBadgeTakeTheTrackColourOpaqueElseTheAccent)
{
    struct Case
    {
        bool own;
        std::optional<juce::Colour> groupColour;
        juce::Colour border;
        std::optional<juce::Colour> badge;
        juce::Colour badgeText;
        const char* why;
    };
    const auto lightYellow = juce::Colour (0xfffff59d), darkBlue = juce::Colour (0xff1a237e);
    const Case cases[] = {
        { true, std::nullopt, panelPalette::accent, panelPalette::accent, panelPalette::black, "own, no colour" },
        { true, lightYellow, lightYellow, lightYellow, panelPalette::black, "own on light yellow" },
        { true, darkBlue.withAlpha ((juce::uint8) 0x40), darkBlue, darkBlue, panelPalette::white, "own on dark blue" },
        { false, std::nullopt, panelPalette::outline, std::nullopt, {}, "peer, no colour" },
        { false, darkBlue, darkBlue, std::nullopt, {}, "peer on dark blue" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        // An operable peer without controls: the card is only its frame, name and badge.
        InstanceListPanel::InstanceCard card (entryFor (peerWithoutControls (1, "me"), 1), c.own ? "me" : "other",
                                              c.groupColour);
        card.setSize (412, 78);
        const auto image = card.createComponentSnapshot (card.getLocalBounds(), true, 1.0f);

        EXPECT_EQ (image.getPixelAt (206, 0).getARGB(), c.border.getARGB());
        EXPECT_EQ (card.isOwn(), c.own);

        // Badge (358, 8, 42, 22); a spot left of its centred text.
        const auto badgePixel = image.getPixelAt (362, 24);
        if (! c.badge.has_value())
        {
            EXPECT_EQ (badgePixel.getARGB(), panelPalette::cardFill.getARGB());
            continue;
        }
        EXPECT_EQ (badgePixel.getARGB(), c.badge->getARGB());

        // Antialiased glyphs: count the pixels nearer the text colour than the badge colour.
        const auto distance = [] (juce::Colour a, juce::Colour b) {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                 + std::abs (a.getBlue() - b.getBlue());
        };
        int textPixels = 0;
        for (int y = 8; y < 30; ++y)
            for (int x = 358; x < 400; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                textPixels += distance (pixel, c.badgeText) < distance (pixel, *c.badge) ? 1 : 0;
            }
        EXPECT_GT (textPixels, 5) << "\"THIS\" drawn in the contrasting colour";
    }
}
} // namespace
