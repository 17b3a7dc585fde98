// The curve editor of the built .vst3 in our host, driven by the window system's own wheel turns,
// clicks and keys: what a real wheel notch (a fraction of a step, not one) and a real key do to a
// band's parameters.
#include "support/HostedEditorFixture.h"

#include <cmath>

namespace
{
using vantrel::host::Modifiers;

class GraphInputHostTest : public HostedEditorTest
{
protected:
    // EQ band 1 as a Bell at 1 kHz, 0 dB, Q 1; its handle then lies on the plot's middle line.
    void setUpBand()
    {
        set ("eq1Type", "Bell");
        set ("eq1Freq", "1000");
        set ("eq1Gain", "0");
        set ("eq1Q", "1");
        set ("eq1On", "1");
    }

    // Where that handle lies in the 940 x 600 window: the graph at (14, 54), 912 wide; its plot
    // starts 58 px in, spans 20 Hz..20 kHz over 826 px, and has its 0 dB line 105 px down.
    static juce::Point<int> bandHandle()
    {
        const double x = 58.0 + std::log (1000.0 / 20.0) / std::log (1000.0) * 826.0;
        return { 14 + juce::roundToInt (x), 54 + 105 };
    }

    // The index a choice parameter holds.
    int choice (const juce::String& id)
    {
        auto& p = parameter (id);
        return juce::roundToInt (p.getValue() * static_cast<float> (p.getNumSteps() - 1));
    }

    // Opens a menu with a click and picks its n-th choosable item with the arrow keys and Return,
    // as a user at the keyboard does once the menu is up.
    static void chooseWithKeys (vantrel::host::EditorWindow& window, int position)
    {
        pump (400);  // the menu ignores input for its first quarter second
        for (int i = 0; i < position; ++i)
            ASSERT_TRUE (window.key ("Down"));
        ASSERT_TRUE (window.key ("Return"));
        pump (300);
    }

    float gainDb() { return -24.0f + 48.0f * parameter ("eq1Gain").getValue(); }
    float normalisedQ() { return parameter ("eq1Q").getValue(); }
    bool bandOn() { return parameter ("eq1On").getValue() > 0.5f; }
};
} // namespace

// Ctrl turns the wheel into gain, without it the wheel changes Q; down undoes up.
TEST_F (GraphInputHostTest, wheelNotchesOverAHandleMoveGainWithCtrlAndQWithout)
{
    setUpBand();
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    pump (300);
    const auto handle = bandHandle();

    const float q0 = normalisedQ();
    ASSERT_TRUE (window->wheel (handle, 1, Modifiers { true, false, false }));
    pump (200);
    const float up = gainDb();
    EXPECT_GT (up, 0.05f);
    EXPECT_LT (up, 1.05f);  // a notch is a fraction of a step
    EXPECT_EQ (normalisedQ(), q0);

    ASSERT_TRUE (window->wheel (handle, -1, Modifiers { true, false, false }));
    pump (200);
    EXPECT_NEAR (gainDb(), 0.0f, 0.01f);

    ASSERT_TRUE (window->wheel (handle, 1));
    pump (200);
    EXPECT_GT (normalisedQ(), q0);
    EXPECT_NEAR (gainDb(), 0.0f, 0.01f);
    ASSERT_TRUE (window->wheel (handle, -2));
    pump (200);
    EXPECT_LT (normalisedQ(), q0);
}

// A click selects the band and gives the graph the keys: Delete removes the band, Shift+Delete
// too; Escape first clears the selection, and Delete then leaves the band alone.
TEST_F (GraphInputHostTest, deleteRemovesTheClickedBandAndEscapeDeselectsIt)
{
    struct Case
    {
        bool escapeFirst;
        Modifiers deleteModifiers;
        bool removed;
    };
    for (const auto& c : { Case { true, {}, false }, Case { false, {}, true }, Case { false, Modifiers { false, false, true }, true } })
    {
        SCOPED_TRACE (juce::String (c.escapeFirst ? "Escape, " : "") + (c.deleteModifiers.shift ? "Shift+" : "") + "Delete");
        setUpBand();
        auto window = openEditor (*plugin);
        ASSERT_NE (window, nullptr);
        pump (300);
        ASSERT_TRUE (window->click (bandHandle()));
        pump (100);
        ASSERT_TRUE (bandOn());
        if (c.escapeFirst)
        {
            ASSERT_TRUE (window->key ("Escape"));
            pump (100);
        }
        ASSERT_TRUE (window->key ("Delete", c.deleteModifiers));
        pump (200);
        EXPECT_EQ (bandOn(), ! c.removed);
        EXPECT_NEAR (gainDb(), 0.0f, 0.01f);  // the click moved nothing
    }
}

// A right click on the handle opens the band's menu in a window of its own; the fourth type in it
// is Low Cut (the list runs Bell, Low Shelf, Low Cut, High Shelf), and choosing it retypes the band.
TEST_F (GraphInputHostTest, theBandMenuOpensOnTheHandleAndItsEntryRetypesTheBand)
{
    setUpBand();
    set ("eq1Chan", "Side");
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    pump (300);
    ASSERT_TRUE (window->click (bandHandle(), 3, {}));
    const auto menus = window->popups();
    ASSERT_EQ (menus.size(), 1u);
    // It hangs from the handle's corner.
    const auto handleOnScreen = window->toScreen (bandHandle());
    EXPECT_LT (menus.front().screenBounds.getPosition().getDistanceFrom (handleOnScreen), 12)
        << menus.front().screenBounds.toString() << " for a handle at " << handleOnScreen.toString();
    EXPECT_TRUE (savePng (menus.front().image, "graph-host-band-menu.png"));
    chooseWithKeys (*window, 3);
    EXPECT_TRUE (window->popups().empty());
    EXPECT_EQ (choice ("eq1Type"), 3);
    EXPECT_EQ (choice ("eq1Chan"), 2);
    EXPECT_TRUE (bandOn());
}

// SHAPES opens the decay-tone shapes under it; the second, Warm, writes the two shelves.
TEST_F (GraphInputHostTest, theShapesButtonOpensTheShapesAndWarmWritesTwoShelves)
{
    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    pump (300);
    ASSERT_TRUE (window->click ({ 14 + 126, 54 + 14 }));
    const auto menus = window->popups();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_TRUE (savePng (menus.front().image, "graph-host-shapes-menu.png"));
    chooseWithKeys (*window, 2);
    EXPECT_EQ (choice ("dq1Type"), 1);
    EXPECT_EQ (choice ("dq2Type"), 2);
    EXPECT_GT (parameter ("dq1Active").getValue(), 0.5f);
    EXPECT_GT (parameter ("dq2Active").getValue(), 0.5f);
    EXPECT_EQ (parameter ("dq1Mult").getCurrentValueAsText().getFloatValue(), 128.0f);
    EXPECT_EQ (parameter ("dq2Mult").getCurrentValueAsText().getFloatValue(), 72.0f);
}

// A right click on empty plot opens the analyzer menu; Speed > Fast chosen there travels in the
// state the host saves.
TEST_F (GraphInputHostTest, theAnalyzerSpeedChosenInItsMenuIsSavedWithTheHostsState)
{
    const auto savedText = [this] {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        const auto host = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        juce::MemoryBlock component;
        if (host != nullptr && host->getChildByName ("IComponent") != nullptr)
            component.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText());
        // The plug-in's block: "VC2!", the text's length, then the XML text.
        constexpr size_t header = 8;
        return component.getSize() > header ? juce::String::fromUTF8 (static_cast<const char*> (component.getData()) + header) : juce::String();
    };
    ASSERT_TRUE (savedText().contains ("<PARAMETERS"));
    ASSERT_FALSE (savedText().contains ("uiAnalyzerSpeed=\"2\""));

    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    pump (300);
    const double x = 58.0 + std::log (3.0) / std::log (1000.0) * 826.0;  // 60 Hz, near the plot's top: no handle there
    ASSERT_TRUE (window->click ({ 14 + juce::roundToInt (x), 54 + 40 }, 3, {}));
    ASSERT_EQ (window->popups().size(), 1u);
    pump (400);
    for (const char* key : { "Down", "Right", "Down", "Down", "Return" })
    {
        ASSERT_TRUE (window->key (key));
        pump (100);
    }
    pump (200);
    EXPECT_TRUE (window->popups().empty());
    EXPECT_TRUE (savedText().contains ("uiAnalyzerSpeed=\"2\"")) << savedText().substring (0, 400);
}
