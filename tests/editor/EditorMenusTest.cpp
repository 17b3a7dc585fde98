// The menus of the main editor, opened with the mouse and chosen from as a user chooses: every
// entry does what it says, checked on the parameters and the settings file.
#include "EditorControlsFixture.h"
#include "theme/SettingsFile.h"
#include "theme/Theme.h"

using namespace vantrel;

namespace
{
class EditorMenusTest : public EditorControlsTest
{
protected:
    // Index 0 is the most recently entered modal component, so once Right has opened a submenu
    // this returns the submenu rather than the menu above it; null when nothing is modal.
    static juce::Component* topMenu()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        return modal.getNumModalComponents() > 0 ? modal.getModalComponent (0) : nullptr;
    }

    // The entries of the foremost open menu, as the menu reads them out.
    static std::vector<juce::String> entries()
    {
        // Each child of the menu that has an accessibility handler adds its title, in child order;
        // choose relies on that order matching the order of Down presses.
        std::vector<juce::String> found;
        if (auto* menu = topMenu())
            for (auto* child : menu->getChildren())
                if (auto* handler = child->getAccessibilityHandler())
                    found.push_back (handler->getTitle());
        return found;
    }

    // Walks down the foremost menu to the entry and takes it (Right for a submenu), by keys. A
    // submenu opened by Right starts with its first entry lit.
    ::testing::AssertionResult choose (const juce::String& entry, bool submenu = false)
    {
        // The old flag says whether this menu was opened by Right and so already has its first
        // entry lit; the new flag is stored for the menu this call may open.
        const bool firstLit = std::exchange (inSubmenu, submenu);
        const auto items = entries();
        const auto at = std::find (items.begin(), items.end(), entry);
        if (at == items.end())
            return ::testing::AssertionFailure() << "no entry " << entry << " in " << ::testing::PrintToString (items);
        auto* menu = topMenu();
        // In the main menu, "Theme" is third, so three Down presses light entries one to three. In
        // a submenu, "Light" is second but the first entry is already lit, so one press suffices.
        for (auto i = items.begin() + (firstLit ? 1 : 0); i <= at; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        // Right leaves the submenu modal on top, while Return takes the entry; pumping lets any
        // queued work run before the test checks the effects.
        menu->keyPressed (juce::KeyPress (submenu ? juce::KeyPress::rightKey : juce::KeyPress::returnKey));
        editortest::pumpMessages();
        return ::testing::AssertionSuccess();
    }

    // True only between a choose that opened a submenu and the next choose.
    bool inSubmenu = false;

    void openMainMenu()
    {
        // A menu dismissed earlier may have left the flag set, and a fresh main menu starts with
        // no entry lit.
        inSubmenu = false;
        auto& dots = button ("...");
        mouse().click (dots, dots.getLocalBounds().getCentre());
        // A fatal failure here returns only from this helper, so the calling test carries on and
        // fails at its own checks.
        ASSERT_NE (topMenu(), nullptr);
    }
};
} // namespace

TEST_F (EditorMenusTest, theMainMenuListsItsEntriesForTheActiveSlot)
{
    open();
    openMainMenu();
    EXPECT_EQ (entries(), (std::vector<juce::String> { "Copy A to B", "Tail Lock", "Theme" }));
    ASSERT_TRUE (choose ("Theme", true));
    EXPECT_EQ (entries(), (std::vector<juce::String> { "Cool Blue", "Light", "High Contrast", "Toxic Glow" }));
    juce::PopupMenu::dismissAllActiveMenus();
    editortest::pumpMessages();

    // Making B active turns the first entry into "Copy B to A".
    mouse().click (button ("B"), { 5, 5 });
    openMainMenu();
    EXPECT_EQ (entries().front(), "Copy B to A");
}

TEST_F (EditorMenusTest, copyFromTheMenuGivesTheOtherSlotTheSoundOfThisMoment)
{
    open();
    for (const bool fromB : { false, true })
    {
        if (fromB)
            mouse().click (button ("B"), { 5, 5 });
        setValue ("space", 22.0f);
        const auto before = snapshot();
        openMainMenu();
        ASSERT_TRUE (choose (fromB ? "Copy B to A" : "Copy A to B"));
        // Copying alters no parameter of the current sound and keeps the active slot.
        EXPECT_TRUE (changedSince (before).empty());
        EXPECT_EQ (main().getABSlots().active, fromB ? 1 : 0);

        // Space is changed after the copy, so reading 22 in the other slot shows it received the
        // value from the moment of the copy.
        setValue ("space", 77.0f);
        mouse().click (button (fromB ? "A" : "B"), { 5, 5 });
        EXPECT_NEAR (value ("space"), 22.0f, 1.0e-4f) << fromB;
        EXPECT_TRUE (button (fromB ? "A" : "B").getToggleState());
    }
}

TEST_F (EditorMenusTest, tailLockFromTheMenuFlipsOnlyTailLockInOneGestureAndTicksIt)
{
    open();
    // The first choice is expected to switch tail lock off, so it starts on in a fresh editor; the
    // second choice turns it back on.
    for (const float expected : { 0.0f, 1.0f })
    {
        const auto before = snapshot();
        GestureRecorder recorder (processor);
        openMainMenu();
        ASSERT_TRUE (choose ("Tail Lock"));
        EXPECT_EQ (changedSince (before), std::vector<juce::String> { "tailLock" });
        EXPECT_EQ (value ("tailLock"), expected);
        const int index = indexOf ("tailLock");
        EXPECT_EQ (recorder.events, (std::vector<GestureEvent> { { GestureEvent::begin, index }, { GestureEvent::change, index, expected }, { GestureEvent::end, index } }));

        // Starts opposite to the expected tick, so the check fails if the menu has no "Tail Lock"
        // entry.
        bool ticked = ! juce::exactlyEqual (expected, 1.0f);
        // The menu is built again after the change, so its tick reflects the parameter's current
        // value.
        const auto menu = main().buildMainMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Tail Lock")
                ticked = it.getItem().isTicked;
        EXPECT_EQ (ticked, juce::exactlyEqual (expected, 1.0f));
    }
}

// Each theme is written to the settings file at once, keeps the other keys there, recolours the
// header and touches no parameter.
TEST_F (EditorMenusTest, everyThemeFromTheMenuIsStoredAndShownAndLeavesTheParametersAlone)
{
    // An unrelated key written before the editor opens must survive every theme change.
    ASSERT_TRUE (SettingsFile().update ([] (juce::PropertySet& s) { s.setValue ("author", "Someone"); }));
    open();
    const char* names[] = { "Light", "High Contrast", "Toxic Glow", "Cool Blue" };
    // Indices follow the submenu's order (Cool Blue 0, Light 1, High Contrast 2, Toxic Glow 3),
    // and Cool Blue comes last so that the final step returns to index 0.
    const int indices[] = { 1, 2, 3, 0 };
    for (int i = 0; i < 4; ++i)
    {
        const auto before = snapshot();
        openMainMenu();
        ASSERT_TRUE (choose ("Theme", true));
        ASSERT_TRUE (choose (names[i]));
        // Taking a leaf entry closes the submenu and the main menu together.
        EXPECT_TRUE (topMenu() == nullptr) << names[i];

        const auto stored = SettingsFile().read();
        EXPECT_EQ (stored.getIntValue ("theme", -1), indices[i]) << names[i];
        EXPECT_EQ (stored.getValue ("author"), "Someone") << names[i];
        EXPECT_EQ (currentThemeIndex, indices[i]) << names[i];
        EXPECT_EQ (button ("A").findColour (juce::TextButton::buttonOnColourId), themePalettes[static_cast<size_t> (indices[i])].accent) << names[i];
        EXPECT_EQ (freezePanel().freezeButton.findColour (juce::TextButton::buttonOnColourId), themePalettes[static_cast<size_t> (indices[i])].accent2) << names[i];
        EXPECT_TRUE (changedSince (before).empty()) << names[i];
    }
}

TEST_F (EditorMenusTest, dismissingTheMainMenuChangesNothing)
{
    open();
    const auto before = snapshot();
    openMainMenu();
    // Escape dismisses the menu with no result.
    topMenu()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    editortest::pumpMessages();
    EXPECT_EQ (topMenu(), nullptr);
    EXPECT_TRUE (changedSince (before).empty());
    // Dismissing writes no theme key at all and leaves the process-wide theme at 0.
    EXPECT_FALSE (SettingsFile().read().containsKey ("theme"));
    EXPECT_EQ (currentThemeIndex, 0);
}

// Without a host menu (the plain window here offers none), a right click on any knob offers the
// fallback "Reset to default", which puts back exactly that knob's parameter in one gesture.
TEST_F (EditorMenusTest, resetToDefaultFromAnyKnobsMenuResetsOnlyItsOwnParameter)
{
    struct Case
    {
        const char* knob;
        const char* where;
        const char* parameter;
    };
    // An empty area means the knob is visible without revealing anything; Mix and Wet both drive
    // wetLevel.
    const Case cases[] = {
        { "Brightness", "", "brightness" }, { "Diffusion", "", "diffusion" }, { "Space", "", "space" },
        { "Distance", "", "distance" },     { "Decay Rate", "", "decayRate" }, { "Pre-Delay", "", "preDelay" },
        { "Width", "", "width" },           { "Output", "", "outputGain" },    { "Ducking", "", "ducking" },
        { "Mix", "mix", "wetLevel" },       { "Dry", "dry/wet", "dryLevel" },  { "Wet", "dry/wet", "wetLevel" },
        { "Threshold", "duck", "duckThreshold" }, { "Attack", "duck", "duckAttack" }, { "Release", "duck", "duckRelease" },
        { "Fade In", "freeze", "freezeFadeIn" }, { "Fade Out", "freeze", "freezeFadeOut" },
    };
    open();
    for (const auto& c : cases)
    {
        reveal (c.where);
        auto& k = knobNamed (c.knob);
        auto& p = parameter (c.parameter);
        // Moving away from the default first ensures that the reset produces a real change to
        // check.
        moveAwayFromDefault (p);
        const auto before = snapshot();
        GestureRecorder recorder (processor);

        mouse().click (k.slider, dialOf (k), editortest::DesktopPointer::rightButton());
        EXPECT_EQ (entries(), std::vector<juce::String> { "Reset to default" }) << c.knob;
        ASSERT_TRUE (choose ("Reset to default"));

        // Only the knob's own parameter may change.
        EXPECT_EQ (changedSince (before), std::vector<juce::String> { c.parameter }) << c.knob;
        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue()) << c.knob;
        EXPECT_EQ (shownText (k), k.slider.getTextFromValue (value (c.parameter))) << c.knob;
        const int index = p.getParameterIndex();
        // The recorded change carries the normalised default, so it is compared with
        // getDefaultValue directly.
        EXPECT_EQ (recorder.events, (std::vector<GestureEvent> { { GestureEvent::begin, index }, { GestureEvent::change, index, p.getDefaultValue() }, { GestureEvent::end, index } })) << c.knob;
    }
}
