// What a user sees and does in the instance list, checked by effect: cards that arrive and leave
// on the panel's own timer, the counts as they read, each track's colour on its label and cards,
// the "THIS" badge, and every quick control moving its own parameter on its own instance.
#include "PanelTestSupport.h"
#include "editor/EditorFixture.h"
#include "instances/InstancePanelPalette.h"

namespace
{
using namespace panel_test;

constexpr int refreshIntervalMs = 100;
// What the message loop may add to the interval on a busy machine.
constexpr int schedulingSlackMs = 80;

// Runs the message loop, timers included, until `done` holds or `limitMs` passed; returns the
// milliseconds it took, or -1.
double waitFor (const std::function<bool()>& done, double limitMs = 1000.0)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (;;)
    {
        editortest::pumpMessages();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        if (done())
            return elapsed;
        if (elapsed > limitMs)
            return -1.0;
        juce::Thread::sleep (1);
    }
}

const InstanceListPanel::TrackGroupComponent* groupNamed (const InstanceListPanel& panel, const juce::String& prefix)
{
    for (auto& group : panel.getGroups())
        if (group->getName().startsWith (prefix))
            return group.get();
    return nullptr;
}

bool groupHolds (const InstanceListPanel& panel, const juce::String& groupName, const juce::String& instanceId)
{
    if (const auto* group = groupNamed (panel, groupName))
        for (auto& card : group->getCards())
            if (card->getInfo().instanceId == instanceId)
                return true;
    return false;
}

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// Draws `text` as the panel draws it into a flat area and compares the two pixel by pixel over
// `rows` of the area.
::testing::AssertionResult showsText (const juce::Image& shown, juce::Rectangle<int> area, juce::Range<int> rows,
                                      juce::Colour background, juce::Colour colour, const juce::Font& font,
                                      const juce::String& text)
{
    juce::Image expected (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.fillAll (background);
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, 0, 0, area.getWidth(), area.getHeight(), juce::Justification::centredLeft, true);
    }
    int differing = 0;
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            differing += distance (expected.getPixelAt (x, y), shown.getPixelAt (area.getX() + x, area.getY() + y)) > 6 ? 1 : 0;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ from \"" << text << "\"";
}

juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// Three instances on two coloured host tracks, and one whose host tells nothing about its track.
// The panel belongs to the first one's editor and stands on the desktop, so that clicks and drags
// take the framework's route.
class InstancePanelUser : public testing::Test
{
protected:
    const juce::Colour vocalColour { 0x80336699 };  // hosts may send an alpha; the panel draws it opaque
    const juce::Colour drumsColour { 0xffe0c040 };

    VantrelReverbProcessor own, vocalDouble, drums, loose;
    std::unique_ptr<InstanceListPanel> panel;
    std::unique_ptr<editortest::DesktopPointer> pointer;
    std::vector<int> counts;

    void SetUp() override
    {
        placeOnTrack (own, "Lead Vocal", vocalColour);
        placeOnTrack (vocalDouble, "Lead Vocal", vocalColour);
        placeOnTrack (drums, "Drums", drumsColour);
        panel = std::make_unique<InstanceListPanel> (LocalInstanceRegistry::getInstance(), own.getInstanceId());
        panel->onInstanceCountChanged = [this] (int n) { counts.push_back (n); };
        panel->setSize (1400, 1000);  // every group in view, four controls to a card row
        pointer = std::make_unique<editortest::DesktopPointer> (*panel);
        panel->show();
    }

    void TearDown() override
    {
        pointer.reset();
        panel.reset();
    }

    InstanceListPanel::InstanceCard& cardOf (VantrelReverbProcessor& processor)
    {
        auto* card = findCard (*panel, processor.getInstanceId());
        if (card == nullptr)
            throw std::runtime_error ("no card");
        return *card;
    }
};

//==============================================================================
// The panel's own timer finds every change within its interval, shown or hidden; nobody calls
// it by hand here.
TEST_F (InstancePanelUser, cardsArriveAndLeaveWithinTheRefreshIntervalShownOrHidden)
{
    std::unique_ptr<VantrelReverbProcessor> extra;
    juce::String extraId;
    const auto create = [&] (bool onDrums) {
        extra = std::make_unique<VantrelReverbProcessor>();
        extraId = extra->getInstanceId();
        if (onDrums)
            placeOnTrack (*extra, "Drums", drumsColour);
    };
    struct Case
    {
        const char* what;
        bool shown;
        std::function<void()> act;
        std::function<bool()> seen;
        std::vector<int> countsAfter;
    };
    const Case cases[] = {
        { "an instance is created on the drum track", true, [&] { create (true); },
          [&] { return groupHolds (*panel, "Drums", extraId); }, { 5 } },
        { "it is destroyed", true, [&] { extra.reset(); }, [&] { return findCard (*panel, extraId) == nullptr; }, { 5, 4 } },
        { "a track is renamed", true, [&] { placeOnTrack (vocalDouble, "Backing Vocal", vocalColour); },
          [&] { return groupHolds (*panel, "Backing Vocal", vocalDouble.getInstanceId()); }, { 5, 4 } },
        { "hidden, an instance is created", false, [&] { create (false); },
          [&] { return findCard (*panel, extraId) != nullptr; }, { 5, 4, 5 } },
        { "hidden, it is destroyed", false, [&] { extra.reset(); }, [&] { return findCard (*panel, extraId) == nullptr; },
          { 5, 4, 5, 4 } },
    };

    ASSERT_EQ (panel->getGroups().size(), 3u);
    double slowest = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (! c.shown)
            panel->hide();
        waitFor ([] { return false; }, 20.0);  // whatever was pending has run
        c.act();
        const auto took = waitFor (c.seen);
        ASSERT_GE (took, 0.0) << "not seen within a second";
        EXPECT_LE (took, refreshIntervalMs + schedulingSlackMs);
        EXPECT_EQ (counts, c.countsAfter);
        EXPECT_EQ (panel->isVisible(), c.shown);
        slowest = std::max (slowest, took);
    }
    std::cout << "slowest change seen after " << slowest << " ms\n";
}

// A shown panel's controls follow values the other instance's host writes, on the same timer.
TEST_F (InstancePanelUser, shownControlsFollowTheOtherInstanceWithinTheRefreshInterval)
{
    auto& card = cardOf (drums);
    auto* wet = drums.apvts.getParameter ("wetLevel");
    auto& slider = findControl (card, "wetLevel")->getSlider();
    auto& freeze = findControl (card, "freeze")->getToggleButton();
    waitFor ([] { return false; }, 20.0);

    wet->setValueNotifyingHost (0.8f);
    drums.apvts.getParameter ("freeze")->setValueNotifyingHost (1.0f);
    const auto took = waitFor ([&] { return std::abs (slider.getValue() - 0.8) < 1e-6 && freeze.getButtonText() == "ON"; });
    ASSERT_GE (took, 0.0);
    EXPECT_LE (took, refreshIntervalMs + schedulingSlackMs);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), wet->getCurrentValueAsText());
}

//==============================================================================
// The counts read "1 active instance" and "1 Vantrel plug-in" for one, the plural otherwise.
TEST_F (InstancePanelUser, countsReadSingularForOneAndPluralOtherwise)
{
    struct HeaderCase
    {
        std::vector<VantrelReverbProcessor*> listed;
        const char* text;
        const char* wrong;
    };
    const HeaderCase headerCases[] = {
        { {}, "0 active instances", "0 active instance" },
        { { &own }, "1 active instance", "1 active instances" },
        { { &own, &drums }, "2 active instances", "2 active instance" },
    };
    const juce::Rectangle<int> header (172, 0, 700 - 344, 42);
    for (const auto& c : headerCases)
    {
        SCOPED_TRACE (c.text);
        LocalInstanceRegistry directory;
        for (auto* p : c.listed)
            directory.registerEndpoint (listedEndpoint (p->getInstanceId()));
        InstanceListPanel counted (directory, own.getInstanceId());
        counted.setSize (700, 400);
        const auto image = snapshotOf (counted);
        const juce::Font font (juce::FontOptions (11.0f));
        EXPECT_TRUE (showsText (image, header, { 1, 41 }, panelPalette::surface, panelPalette::textDim, font, c.text));
        EXPECT_FALSE (showsText (image, header, { 1, 41 }, panelPalette::surface, panelPalette::textDim, font, c.wrong));
    }

    // Each group's count line, on its track's colour or on the plain label.
    const auto image = snapshotOf (*panel);
    struct GroupCase
    {
        const char* group;
        std::optional<juce::Colour> colour;
        const char* text;
        const char* wrong;
    };
    const GroupCase groupCases[] = {
        { "Lead Vocal", vocalColour, "2 Vantrel plug-ins", "2 Vantrel plug-in" },
        { "Drums", drumsColour, "1 Vantrel plug-in", "1 Vantrel plug-ins" },
        { "Unknown track (instance ", std::nullopt, "1 Vantrel plug-in", "1 Vantrel plug-ins" },
    };
    for (const auto& c : groupCases)
    {
        SCOPED_TRACE (c.group);
        const auto* group = groupNamed (*panel, c.group);
        ASSERT_NE (group, nullptr);
        const int w = group->getWidth(), h = group->getHeight();
        const int stripe = c.colour.has_value() ? 0 : 5;
        const int lw = juce::jmin (w, group->computeLayout (w).labelWidth) - stripe;
        const auto area = panel->getLocalArea (group, juce::Rectangle<int> (stripe + 10, h - 10 - 24, lw - 20, 24));
        const auto background = c.colour.has_value() ? c.colour->withAlpha (1.0f) : panelPalette::surface;
        const auto ink = c.colour.has_value() ? contrastingTextColour (background) : panelPalette::textDim;
        const juce::Font font (juce::FontOptions (10.0f));
        EXPECT_TRUE (showsText (image, area, { 0, 24 }, background, ink, font, c.text));
        EXPECT_FALSE (showsText (image, area, { 0, 24 }, background, ink, font, c.wrong));
    }
    writePng (image, "instance-panel-user-counts.png");
}

//==============================================================================
// Each track's colour, drawn opaque, fills its group's label and frames and stripes its own
// cards, and no other; the own instance alone wears the badge, in its track's colour; a track
// without a colour gets the plain label with the accent stripe.
TEST_F (InstancePanelUser, eachCardWearsItsOwnTracksColourAndOnlyTheOwnCardTheBadge)
{
    struct Case
    {
        VantrelReverbProcessor* instance;
        std::optional<juce::Colour> track;
        bool own;
    };
    const Case cases[] = {
        { &own, vocalColour, true },
        { &vocalDouble, vocalColour, false },
        { &drums, drumsColour, false },
        { &loose, std::nullopt, false },
    };

    const auto image = snapshotOf (*panel);
    writePng (image, "instance-panel-user-colours.png");
    const auto pixel = [&image, this] (juce::Component& c, int x, int y) {
        const auto at = panel->getLocalPoint (&c, juce::Point<int> (x, y));
        return image.getPixelAt (at.x, at.y);
    };

    for (const auto& c : cases)
    {
        auto& card = cardOf (*c.instance);
        SCOPED_TRACE (card.getDisplayName() + " on " + card.getInfo().track.trackName);
        auto& group = dynamic_cast<InstanceListPanel::TrackGroupComponent&> (*card.getParentComponent());
        const int w = card.getWidth();
        const auto colour = c.track.has_value() ? std::optional (c.track->withAlpha (1.0f)) : std::nullopt;
        const auto fill = c.own ? panelPalette::ownCardFill : panelPalette::cardFill;

        // The group's label column, right of its text; the accent stripe at its left edge.
        const auto labelWidth = group.computeLayout (group.getWidth()).labelWidth;
        EXPECT_EQ (pixel (group, labelWidth - 5, group.getHeight() / 2), colour.value_or (panelPalette::surface));
        EXPECT_EQ (pixel (group, 2, group.getHeight() / 2), colour.value_or (panelPalette::accent));

        // The card's top edge and its stripe just below.
        EXPECT_EQ (pixel (card, w / 2, 0), colour.value_or (c.own ? panelPalette::accent : panelPalette::outline));
        EXPECT_EQ (pixel (card, w / 2, 6), colour.value_or (fill));

        // The badge's left part, clear of its text.
        EXPECT_EQ (pixel (card, w - 24 - 42 + 12 + 3, 24), c.own ? colour.value_or (panelPalette::accent) : fill);
    }
}

//==============================================================================
// Each quick control, found by the caption the user reads and operated with the mouse (a knob
// dragged, then turned with the wheel), moves exactly its own parameter on the instance of its
// card, and shows what that instance's host writes there afterwards.
TEST_F (InstancePanelUser, everyQuickControlMovesOnlyItsOwnParameterOnItsOwnInstance)
{
    struct Case
    {
        const char* label;
        const char* parameterId;
    };
    const Case cases[] = {
        { "Style", "algorithm" },   { "Space", "space" },   { "Decay Rate", "decayRate" }, { "Wet", "wetLevel" },
        { "Output", "outputGain" }, { "Freeze", "freeze" }, { "Bypass", "bypass" },
    };

    const auto values = [] (VantrelReverbProcessor& p) {
        std::map<juce::String, float> all;
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                all[ranged->getParameterID()] = ranged->getValue();
        return all;
    };

    auto& card = cardOf (drums);
    ASSERT_EQ (card.getControls().size(), std::size (cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CompactParameterControl* control = nullptr;
        for (auto& candidate : card.getControls())
            if (candidate->getTooltip() == c.label)
                control = candidate.get();
        ASSERT_NE (control, nullptr);

        const auto ownBefore = values (own), othersBefore = values (vocalDouble), before = values (drums);
        auto* parameter = drums.apvts.getParameter (c.parameterId);
        ASSERT_NE (parameter, nullptr);

        auto& slider = control->getSlider();
        auto& box = control->getComboBox();
        auto& button = control->getToggleButton();
        if (slider.isVisible())
        {
            const auto centre = slider.getLocalBounds().getCentre();
            const int step = slider.getValue() < 0.5 ? -40 : 40;  // upwards raises the value
            pointer->press (slider, centre);
            pointer->dragTo (slider, centre.translated (0, step / 2));
            pointer->dragTo (slider, centre.translated (0, step));
            pointer->release();
        }
        else if (box.isVisible())
        {
            box.setSelectedId (2, juce::sendNotificationSync);  // the menu's "Vintage"
        }
        else
        {
            ASSERT_TRUE (button.isVisible());
            pointer->click (button, button.getLocalBounds().getCentre());
        }
        editortest::pumpMessages();

        const auto movedSince = [&] (const std::map<juce::String, float>& earlier) {
            std::vector<juce::String> moved;
            for (const auto& [id, value] : values (drums))
                if (value != earlier.at (id))
                    moved.push_back (id);
            return moved;
        };
        EXPECT_EQ (movedSince (before), std::vector<juce::String> { c.parameterId });
        EXPECT_EQ (values (own), ownBefore);
        EXPECT_EQ (values (vocalDouble), othersBefore);

        // A knob also turns with the wheel.
        if (slider.isVisible())
        {
            const auto beforeWheel = values (drums);
            pointer->wheel (slider, slider.getLocalBounds().getCentre(), slider.getValue() < 0.5 ? 0.5f : -0.5f);
            editortest::pumpMessages();
            EXPECT_EQ (movedSince (beforeWheel), std::vector<juce::String> { c.parameterId }) << "the wheel";
        }

        // What the host writes next shows on the control after a tick.
        const float written = parameter->getValue() > 0.5f ? 0.0f : 1.0f;
        parameter->setValueNotifyingHost (written);
        panel->timerCallback();
        if (slider.isVisible())
            EXPECT_EQ (slider.getTextFromValue (slider.getValue()), parameter->getCurrentValueAsText());
        else if (box.isVisible())
            EXPECT_EQ (box.getText(), parameter->getCurrentValueAsText());
        else
            EXPECT_EQ (button.getButtonText(), written > 0.5f ? "ON" : "OFF");
    }
    writePng (snapshotOf (*panel), "instance-panel-user-controls.png");
}
} // namespace
