// Quick controls in one instance's panel operate another instance: what the other instance's
// host sees of every write, drag and interruption.
#include "PanelTestSupport.h"
#include "instances/InstancePanelPalette.h"
#include "support/GestureRecorder.h"
#include "support/SparseProcessor.h"

namespace
{
using namespace panel_test;

// Two instances on two host tracks; the panel belongs to the first one's editor.
class QuickControls : public testing::Test
{
public:
    // Each GestureRecorder records what that processor's host sees: begin, change and end events
    // with the parameter index, and for a change the value.
    VantrelReverbProcessor own, peer;
    GestureRecorder ownHost { own }, peerHost { peer };
    std::unique_ptr<InstanceListPanel> panel;

    void SetUp() override
    {
        placeOnTrack (own, "Vox", juce::Colour (0xff336699));
        placeOnTrack (peer, "Drums", juce::Colour (0xffe0c040));
        // The panel is built for own's id, so own's editor lists the other instances and the
        // peer's controls operate the peer.
        panel = std::make_unique<InstanceListPanel> (LocalInstanceRegistry::getInstance(), own.getInstanceId());
        panel->setSize (1400, 700);
        panel->show();
        // Setup writes, such as the track reports, are cleared so that each test counts only its
        // own events.
        ownHost.events.clear();
        peerHost.events.clear();
    }

    // Looks up the control on the peer's card in this panel. A missing control records a failure
    // that names the parameter id.
    CompactParameterControl& peerControl (const juce::String& parameterId)
    {
        auto* control = findControl (*panel, peer.getInstanceId(), parameterId);
        EXPECT_NE (control, nullptr) << parameterId;
        return *control;
    }

    int index (const juce::String& id) { return parameterIndex (peer, id); }

    float peerValue (const juce::String& id) { return peer.apvts.getParameter (id)->getValue(); }

    // Gives the begin, change-to-value, end triple that a single write is expected to produce.
    std::vector<GestureEvent> oneShot (const juce::String& id, float value)
    {
        return { { GestureEvent::begin, index (id) }, { GestureEvent::change, index (id), value }, { GestureEvent::end, index (id) } };
    }
};

TEST_F (QuickControls, aChoiceOrAClickIsOneCompleteGestureOnTheOtherInstanceOnly)
{
    peerControl ("algorithm").getComboBox().setSelectedId (3, juce::sendNotificationSync);  // "Plate"
    // Combo ids are one above item indices, so id 3 is item 2, which is written as 1.0.
    EXPECT_EQ (peerHost.events, oneShot ("algorithm", 1.0f));
    EXPECT_EQ (peer.apvts.getParameter ("algorithm")->getCurrentValueAsText(), "Plate");

    peerHost.events.clear();
    auto& freeze = peerControl ("freeze");
    ASSERT_EQ (freeze.getToggleButton().getButtonText(), "OFF");
    click (freeze.getToggleButton());
    EXPECT_EQ (peerHost.events, oneShot ("freeze", 1.0f));

    // The button's text follows the instance, not the click.
    EXPECT_EQ (freeze.getToggleButton().getButtonText(), "OFF");
    // Calling the panel's periodic update directly reads the instance's new state, and only then
    // does the button's text change.
    panel->timerCallback();
    EXPECT_EQ (freeze.getToggleButton().getButtonText(), "ON");

    // Nothing written through the peer's controls may reach the own instance's host.
    EXPECT_TRUE (ownHost.events.empty());
}

TEST_F (QuickControls, aDragIsOneLongGestureThatMovesTheOtherInstanceByTheDragDistance)
{
    auto& slider = peerControl ("space").getSlider();
    const float before = peerValue ("space");

    // 250 px of drag is the full range: 50 px up adds 0.2.
    const auto at = pressAndDragUp (slider, { 10.0f, 30.0f, 50.0f });

    // The 100 ms update leaves a dragged control where the mouse put it, whatever else writes.
    const auto dragged = slider.getValue();
    // This is an automation write in the middle of the drag. It also reaches the peer's host as a
    // change, which the next lines remove.
    peer.apvts.getParameter ("space")->setValueNotifyingHost (0.9f);
    panel->timerCallback();
    // The tick has read 0.9 from the instance but leaves the dragged slider where the mouse put
    // it.
    EXPECT_EQ (slider.getValue(), dragged);
    peerHost.events.erase (peerHost.events.end() - 1);  // that automation write is not the drag's

    release (slider, at);

    const int space = index ("space");
    // The gesture has at least four events: one begin, one end and two or more changes from the
    // three drag steps.
    ASSERT_GE (peerHost.events.size(), 4u);
    EXPECT_EQ (peerHost.events.front(), (GestureEvent { GestureEvent::begin, space }));
    EXPECT_EQ (peerHost.events.back(), (GestureEvent { GestureEvent::end, space }));
    EXPECT_EQ (peerHost.count (GestureEvent::begin, space), 1);
    EXPECT_EQ (peerHost.count (GestureEvent::end, space), 1);
    // Every event between the begin and the end is a change to "space".
    EXPECT_EQ (peerHost.count (GestureEvent::change, space), (int) peerHost.events.size() - 2);
    EXPECT_NEAR (peerValue ("space"), 0.9f, 0.002f) << "the automation wrote last";
    // The last step was 50 px up, and 50 / 250 = 0.2.
    EXPECT_NEAR ((float) dragged, before + 0.2f, 0.002f);
    EXPECT_TRUE (ownHost.events.empty());
}

// However a drag is cut short, the other instance's gesture ends once, and the rest of the drag
// writes nothing.
TEST_F (QuickControls, aDragCutShortEndsTheOtherInstancesGestureExactlyOnce)
{
    // Each case pairs a label for the failure trace with the action that interrupts the drag.
    struct Case
    {
        const char* how;
        std::function<void (QuickControls&)> interrupt;
    };
    const Case cases[] = {
        { "another instance appears and the panel rebuilds",
          [] (QuickControls& t) {
              // Registering the newcomer moves the generation, so the tick rebuilds the panel. The
              // newcomer is destroyed again when the lambda returns.
              VantrelReverbProcessor newcomer;
              t.panel->timerCallback();
          } },
        { "the track's name changes and the panel rebuilds",
          [] (QuickControls& t) {
              // A new track name moves the generation, so the tick rebuilds the cards while the
              // drag is still held.
              placeOnTrack (t.peer, "Drums 2", juce::Colour (0xffe0c040));
              t.panel->timerCallback();
          } },
        { "the editor closes and destroys the panel", [] (QuickControls& t) { t.panel.reset(); } },
        { "Escape hides the panel",
          [] (QuickControls& t) { t.panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
    };

    const int space = index ("space");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // Rerunning SetUp gives each case a new panel and cleared recorders, because the previous
        // case may have destroyed or hidden its panel.
        SetUp();
        auto& slider = peerControl ("space").getSlider();
        // The SafePointer turns null if a rebuild or the panel's destruction deletes the slider,
        // so the rest of the drag is sent only to a slider that still exists.
        juce::Component::SafePointer<juce::Slider> watched (&slider);
        auto at = pressAndDragUp (slider, { 10.0f, 20.0f });
        // Before the interruption, the drag has opened exactly one gesture on the peer.
        ASSERT_EQ (peerHost.count (GestureEvent::begin, space), 1);

        c.interrupt (*this);
        // Whatever the interruption was, it must send exactly one end, and that end must be the
        // last event.
        EXPECT_EQ (peerHost.count (GestureEvent::end, space), 1);
        EXPECT_EQ (peerHost.events.back(), (GestureEvent { GestureEvent::end, space }));

        if (watched != nullptr)
        {
            // Still under the mouse: the rest of the drag and the release write nothing.
            const auto eventsBefore = peerHost.events.size();
            // Continues the same press 30 px further up, measured from its starting centre.
            slider.mouseDrag (mouseEvent (slider, at.translated (0.0f, -30.0f), slider.getLocalBounds().getCentre().toFloat()));
            release (slider, at.translated (0.0f, -30.0f));
            EXPECT_EQ (peerHost.events.size(), eventsBefore);
        }

        // Nothing is left open: the instance grants the next gesture.
        const auto endpoint = listedEndpoint (peer.getInstanceId());
        // A gesture left open would make the endpoint refuse this begin. Ending the token
        // afterwards keeps the next case's start clean.
        const auto token = endpoint->beginGesture ("space");
        EXPECT_TRUE (token.has_value());
        if (token)
            endpoint->endGesture ("space", *token);
    }
}

TEST_F (QuickControls, whileAnotherPanelDragsAParameterThisPanelWritesNothingToIt)
{
    // A third instance with its own panel also lists the peer, so two panels hold controls for the
    // same peer parameter.
    VantrelReverbProcessor third;
    InstanceListPanel thirdsPanel (LocalInstanceRegistry::getInstance(), third.getInstanceId());
    panel->show();
    // The events caused by the third instance's arrival are cleared, so the counts cover only the
    // two drags.
    peerHost.events.clear();

    auto& holding = findControl (thirdsPanel, peer.getInstanceId(), "space")->getSlider();
    auto& refused = peerControl ("space").getSlider();
    // The third panel's drag opens the peer's "space" gesture first and keeps it open.
    const auto holdAt = pressAndDragUp (holding, { 10.0f });
    const auto eventsBefore = peerHost.events.size();

    const auto refusedAt = pressAndDragUp (refused, { 40.0f, 80.0f });
    release (refused, refusedAt);
    refused.setValue (0.9, juce::sendNotificationSync);  // a change outside a drag is refused too
    // While the other panel holds the gesture, this panel's drag, its release and a direct value
    // change add nothing.
    EXPECT_EQ (peerHost.events.size(), eventsBefore);

    release (holding, holdAt);
    EXPECT_EQ (peerHost.count (GestureEvent::begin, index ("space")), 1);
    // The peer's host sees only the holding panel's single begin and single end.
    EXPECT_EQ (peerHost.count (GestureEvent::end, index ("space")), 1);
}

TEST_F (QuickControls, aDisconnectedInstanceTakesNoWritesDimsItsControlsAndSaysSo)
{
    // What the processor's destructor does to its endpoint, on a live parameter tree, so that the
    // host can still be watched.
    auto endpoint = std::make_shared<ApvtsInstanceEndpoint> (peer.apvts, createInstanceDescriptor());
    InstanceListEntry entry { endpoint, 99, endpoint->getInfo(), 1, "Vantrel Reverb" };
    // The card is built directly around this endpoint, rather than through a panel, so the test
    // can disconnect it at will.
    InstanceListPanel::InstanceCard card (std::move (entry), own.getInstanceId(), std::nullopt);
    card.setSize (412, 264);
    auto& slider = findControl (card, "space")->getSlider();

    // Counts the pixels from row 38 down whose colour is within a channel-difference sum of 40 of
    // textDim. The count measures whether the disconnection message is drawn.
    const auto messagePixels = [&card] {
        juce::Image image (juce::Image::ARGB, card.getWidth(), card.getHeight(), true);
        juce::Graphics g (image);
        card.paint (g);  // the card alone: its controls would cover the message
        int n = 0;
        for (int y = 38; y < card.getHeight(); ++y)
            for (int x = 0; x < card.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y), dim = panelPalette::textDim;
                n += std::abs (pixel.getRed() - dim.getRed()) + std::abs (pixel.getGreen() - dim.getGreen())
                             + std::abs (pixel.getBlue() - dim.getBlue()) < 40 ? 1 : 0;
            }
        return n;
    };
    // A connected card draws none of those pixels.
    EXPECT_EQ (messagePixels(), 0);

    const float before = peerValue ("space");
    const auto at = pressAndDragUp (slider, { 10.0f });
    const auto eventsAtCut = peerHost.events.size();
    endpoint->disconnect();
    // Disconnecting in the middle of the drag sends exactly one end to the peer's host.
    EXPECT_EQ (peerHost.count (GestureEvent::end, index ("space")), 1);

    const auto further = pressAndDragUp (slider, { 60.0f, 120.0f });
    release (slider, further);
    release (slider, at);
    findControl (card, "algorithm")->getComboBox().setSelectedId (2, juce::sendNotificationSync);
    // The further drags, both releases and the choice change all add nothing after that end.
    EXPECT_EQ (peerHost.events.size(), eventsAtCut + 1);  // only the end that the disconnection sent
    // Only the first 10 px step reached the instance: before + 10 / 250 = before + 0.04.
    EXPECT_NEAR (peerValue ("space"), before + 10.0f / 250.0f, 0.002f);

    // The update reads the disconnection, disables every control and draws the message.
    card.updateFromEndpoint();
    for (auto& control : card.getControls())
        EXPECT_FALSE (control->isEnabled()) << control->getDescriptor().parameterId;
    EXPECT_GT (messagePixels(), 20) << "\"Instance disconnected\"";
}

TEST_F (QuickControls, theSliderShowsTheOtherInstancesOwnTextAndTwoDecimalsWhenItIsGone)
{
    auto leaving = std::make_unique<VantrelReverbProcessor>();
    // The leaving processor joined after SetUp, so the panel is shown again before its card is
    // looked up.
    panel->show();
    auto* control = findControl (*panel, leaving->getInstanceId(), "decayRate");
    ASSERT_NE (control, nullptr);

    // The processor's own text for 0.5, limited to 48 characters, is what the slider must show
    // while the processor is alive.
    const auto expected = leaving->apvts.getParameter ("decayRate")->getText (0.5f, 48);
    EXPECT_TRUE (expected.isNotEmpty());
    EXPECT_EQ (control->getSlider().getTextFromValue (0.5), expected);

    leaving.reset();
    // With the processor gone, the slider falls back to two decimals, so 0.5 shows as "0.50".
    EXPECT_EQ (control->getSlider().getTextFromValue (0.5), "0.50");
}

TEST_F (QuickControls, theVisiblePanelFollowsTheOtherInstanceWithinATick)
{
    auto& wet = peerControl ("wetLevel").getSlider();
    auto* parameter = peer.apvts.getParameter ("wetLevel");
    parameter->setValueNotifyingHost (0.25f);  // host automation
    // The automation write alone does not move the slider; the tick that follows does.
    EXPECT_NE (wet.getValue(), parameter->getValue());

    panel->timerCallback();
    EXPECT_FLOAT_EQ ((float) wet.getValue(), parameter->getValue());
    EXPECT_EQ (wet.getTextFromValue (wet.getValue()), parameter->getCurrentValueAsText());
    // Following a host change writes nothing back: the peer's host sees no begin on "wetLevel".
    EXPECT_TRUE (peerHost.count (GestureEvent::begin, index ("wetLevel")) == 0);
}

// A peer product whose controls sit on continuous parameters, so that any value between the
// items of a choice or the states of a switch can be shown.
class ContinuousPeer final : public SparseProcessor
{
public:
    // All three parameters are plain floats from 0 to 1 that start at 0. This lets any value,
    // including one between choice items, be set.
    ContinuousPeer() : SparseProcessor (layout(), "Continuous Peer") {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        for (const auto* id : { "mode", "power", "future" })
            parameters.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
        return parameters;
    }

    static InstanceDescriptor descriptor()
    {
        InstanceDescriptor d;
        d.productName = "Continuous Peer";
        // "mode" is a three-item choice and "power" is a toggle. "future" uses the number 7 as its
        // kind, which is none of the named kinds.
        d.quickControls = {
            { "mode", "Mode", QuickControlKind::Choice, { "Low", "Mid", "High" } },
            { "power", "Power", QuickControlKind::Toggle, {} },
            { "future", "Future", static_cast<QuickControlKind> (7), {} },
        };
        return d;
    }

    void set (const juce::String& id, float value) { apvts.getParameter (id)->setValueNotifyingHost (value); }
};

class QuickControlMapping : public testing::Test
{
protected:
    ContinuousPeer peer;
    GestureRecorder host { peer };
    // The endpoint wraps the peer's tree directly and is never registered, so these tests drive
    // controls without a panel.
    std::shared_ptr<ApvtsInstanceEndpoint> endpoint =
        std::make_shared<ApvtsInstanceEndpoint> (peer.apvts, ContinuousPeer::descriptor());

    std::unique_ptr<CompactParameterControl> control (size_t which)
    {
        // Builds a fresh control for quickControls[which] at a fixed size.
        auto made = std::make_unique<CompactParameterControl> (endpoint, ContinuousPeer::descriptor().quickControls[which]);
        made->setBounds (0, 0, 86, 107);
        return made;
    }
};

TEST_F (QuickControlMapping, aChoiceShowsTheNearestItemWithHalvesToEvenAndWritesItemOverLast)
{
    const auto mode = control (0);
    auto& box = mode->getComboBox();
    ASSERT_EQ (box.getNumItems(), 3);

    // The shown item is round(value × 2) with halves going to even. So 0.25 → 0.5 → item 0, 0.75 →
    // 1.5 → item 2, and 0.26 → 0.52 → item 1.
    const std::pair<float, int> shown[] = { { 0.0f, 0 },  { 0.24f, 0 }, { 0.25f, 0 }, { 0.26f, 1 },
                                            { 0.5f, 1 },  { 0.75f, 2 }, { 0.74f, 1 }, { 1.0f, 2 } };
    for (const auto& [value, item] : shown)
    {
        peer.set ("mode", value);
        mode->updateFromEndpoint();
        EXPECT_EQ (box.getSelectedItemIndex(), item) << "value " << value;
    }
    // "mode" is parameter index 0; merely showing values must open no gesture on it.
    EXPECT_TRUE (host.count (GestureEvent::begin, 0) == 0) << "showing a value writes nothing";

    // A chosen item is written as item / (items − 1): item 0 as 0, item 1 as 0.5 and item 2 as 1.
    const std::pair<int, float> written[] = { { 0, 0.0f }, { 1, 0.5f }, { 2, 1.0f } };
    for (const auto& [item, value] : written)
    {
        // The value is first set away from the target, so that each selection is a real change and
        // produces a write.
        peer.set ("mode", item == 0 ? 1.0f : 0.0f);
        mode->updateFromEndpoint();
        host.events.clear();
        box.setSelectedItemIndex (item, juce::sendNotificationSync);
        EXPECT_EQ (host.events, (std::vector<GestureEvent> { { GestureEvent::begin, 0 }, { GestureEvent::change, 0, value },
                                                             { GestureEvent::end, 0 } }))
            << "item " << item;
    }
}

TEST_F (QuickControlMapping, aSwitchIsOnFromOneHalfAndAnUnknownKindIsShownAsASwitch)
{
    // Both the toggle and the unknown kind show a switch button and hide the slider.
    for (const size_t which : { 1u, 2u })
    {
        const auto power = control (which);
        const auto id = ContinuousPeer::descriptor().quickControls[which].parameterId;
        SCOPED_TRACE (id);
        EXPECT_TRUE (power->getToggleButton().isVisible());
        EXPECT_FALSE (power->getSlider().isVisible());

        // The switch is on from 0.5 upward: 0.5 shows ON and 0.49 shows OFF.
        const std::pair<float, const char*> shown[] = { { 0.5f, "ON" }, { 0.49f, "OFF" }, { 1.0f, "ON" }, { 0.0f, "OFF" } };
        for (const auto& [value, text] : shown)
        {
            peer.set (id, value);
            power->updateFromEndpoint();
            EXPECT_EQ (power->getToggleButton().getButtonText(), text) << "value " << value;
            EXPECT_EQ (power->getToggleButton().getToggleState(), juce::String (text) == "ON");
        }
    }
}

TEST_F (QuickControlMapping, aClickWritesTheOppositeStateAndARefusedClickIsUndoneByTheNextUpdate)
{
    const auto power = control (1);
    auto& button = power->getToggleButton();
    const int index = peer.apvts.getParameter ("power")->getParameterIndex();

    // At 0.5 the switch reads as on, so a click writes the opposite state, 0.0.
    peer.set ("power", 0.5f);
    power->updateFromEndpoint();
    host.events.clear();
    click (button);
    EXPECT_EQ (host.events, (std::vector<GestureEvent> { { GestureEvent::begin, index }, { GestureEvent::change, index, 0.0f },
                                                         { GestureEvent::end, index } }));
    // The text still says ON until an update reads the instance's new value.
    EXPECT_EQ (button.getButtonText(), "ON");
    power->updateFromEndpoint();
    EXPECT_EQ (button.getButtonText(), "OFF");

    // Someone else holds the parameter: the click is refused and the button returns to the truth.
    const auto held = endpoint->beginGesture ("power");
    ASSERT_TRUE (held.has_value());
    host.events.clear();
    click (button);
    // The click flipped the button locally, but the held gesture made the write fail, so the host
    // saw nothing.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (host.events.empty());
    power->updateFromEndpoint();
    // The next update puts the button back to what the instance holds.
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "OFF");
    // Releases the held gesture so the endpoint is left with nothing open.
    endpoint->endGesture ("power", *held);
}

// A host may write anything into a parameter; a value that is not a number shows as no value.
TEST_F (QuickControlMapping, aValueThatIsNotANumberDimsTheControlAndLeavesItsWidgetAlone)
{
    for (const size_t which : { 0u, 1u })
    {
        const auto shown = control (which);
        const auto id = ContinuousPeer::descriptor().quickControls[which].parameterId;
        SCOPED_TRACE (id);
        peer.set (id, 1.0f);
        shown->updateFromEndpoint();
        ASSERT_TRUE (shown->isEnabled());

        peer.set (id, std::numeric_limits<float>::quiet_NaN());
        shown->updateFromEndpoint();
        // NaN disables the control.
        EXPECT_FALSE (shown->isEnabled());
        // The widget keeps the state drawn for 1.0: the choice stays on item 2 and the switch
        // stays ON. The unused widget stays untouched, at −1 or OFF.
        EXPECT_EQ (shown->getComboBox().getSelectedItemIndex(), which == 0 ? 2 : -1);
        EXPECT_EQ (shown->getToggleButton().getButtonText(), which == 1 ? "ON" : "OFF");

        peer.set (id, 0.0f);
        shown->updateFromEndpoint();
        // A real number again re-enables the control.
        EXPECT_TRUE (shown->isEnabled());
    }
}
} // namespace
