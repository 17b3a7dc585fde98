// The main editor on a real processor: header buttons clicked with real mouse events, keys,
// the main menu, preset stepping and the theme choice in a settings file of a temporary home.
#include "MainEditorFixture.h"
#include "theme/SettingsFile.h"
#include "theme/Theme.h"
#include "instances/InstanceListPanel.h"
#include "instances/LocalInstanceRegistry.h"
#include "presets/PresetBrowser.h"
#include "support/GestureRecorder.h"

using namespace vantrel;

namespace
{
// A fresh editor is 940 x 600 and resizable between 760 x 520 and 1800 x 1150, with the main
// editor filling it. It has no current preset (an empty ID) under the name "Default", slot A
// active and lit, and neither slot holding anything yet.
TEST_F (MainEditorTest, opensAt940x600WithinItsLimitsWithEmptySlotsAndTheDefaultName)
{
    openEditor();
    EXPECT_EQ (editor->getWidth(), 940);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_TRUE (editor->isResizable());
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 760);
    EXPECT_EQ (limits->getMinimumHeight(), 520);
    EXPECT_EQ (limits->getMaximumWidth(), 1800);
    EXPECT_EQ (limits->getMaximumHeight(), 1150);
    EXPECT_EQ (main().getBounds(), editor->getLocalBounds());

    EXPECT_EQ (nameButton().getButtonText(), "Default");
    EXPECT_EQ (main().getCurrentPresetId(), "");
    EXPECT_EQ (main().getABSlots().active, 0);
    EXPECT_FALSE (main().getABSlots().slots[0].isValid());
    EXPECT_FALSE (main().getABSlots().slots[1].isValid());
    EXPECT_TRUE (button ("A").getToggleState());
    EXPECT_FALSE (button ("B").getToggleState());
    EXPECT_EQ (button ("...").getTooltip(), "Copy A/B, Tail Lock, Theme");
}

// After the resize, A moves to x 1270, still 530 px from the right edge as at 940.
TEST_F (MainEditorTest, headerButtonsSitWhereTheLayoutPutsThemAndFollowResizing)
{
    openEditor();
    EXPECT_EQ (button ("A").getBounds(), juce::Rectangle<int> (410, 8, 24, 28));
    EXPECT_EQ (button ("...").getBounds(), juce::Rectangle<int> (900, 8, 30, 28));
    editor->setSize (1800, 1150);
    EXPECT_EQ (main().getBounds(), juce::Rectangle<int> (0, 0, 1800, 1150));
    EXPECT_EQ (button ("A").getBounds(), juce::Rectangle<int> (1270, 8, 24, 28));
    EXPECT_EQ (button ("INSTANCES").getBounds(), juce::Rectangle<int> (1666, 8, 88, 28));
}

// With nothing current, the first step lands on the first entry, "Default", so the name shows no
// change; only the second step reaches another preset. Reopening must drop back to slot A, the
// "Default" name and an empty preset ID, whatever the closed editor had done.
TEST_F (MainEditorTest, everyOpeningStartsAfreshWhateverTheLastOneDid)
{
    openEditor();
    click (button ("B"));
    main().stepPreset (+1);
    ASSERT_EQ (nameButton().getButtonText(), "Default");
    main().stepPreset (+1);
    ASSERT_NE (nameButton().getButtonText(), "Default");

    openEditor();
    EXPECT_EQ (main().getABSlots().active, 0);
    EXPECT_EQ (nameButton().getButtonText(), "Default");
    EXPECT_EQ (main().getCurrentPresetId(), "");
}

// Switching to B keeps the live value, 20, because B holds nothing yet. Back on A, 20 is restored
// although B was left at 80. Clicking the active A again changes neither the lights nor the value.
TEST_F (MainEditorTest, clickingAAndBSwitchesSlotsAndTheirLights)
{
    openEditor();
    setValue ("space", 20.0f);
    click (button ("B"));
    EXPECT_FALSE (button ("A").getToggleState());
    EXPECT_TRUE (button ("B").getToggleState());
    EXPECT_EQ (value ("space"), 20.0f);
    setValue ("space", 80.0f);
    click (button ("A"));
    EXPECT_TRUE (button ("A").getToggleState());
    EXPECT_EQ (value ("space"), 20.0f);
    click (button ("A"));  // again: nothing changes, A stays lit
    EXPECT_TRUE (button ("A").getToggleState());
    EXPECT_FALSE (button ("B").getToggleState());
    EXPECT_EQ (value ("space"), 20.0f);
}

// The button sets the parameter to 1, and a host change back to 0 turns the light off.
TEST_F (MainEditorTest, bypassButtonAndParameterFollowEachOther)
{
    openEditor();
    click (button ("BYPASS"));
    EXPECT_EQ (value ("bypass"), 1.0f);
    EXPECT_TRUE (button ("BYPASS").getToggleState());
    setValue ("bypass", 0.0f);  // the host switches it back
    EXPECT_FALSE (button ("BYPASS").getToggleState());
}

// The second processor is made before the editor opens, so the registry already lists at least
// two. setInstanceCount then sets the text directly, whatever the registry holds.
TEST_F (MainEditorTest, theInstancesButtonCountsTheInstancesInTheDirectory)
{
    VantrelReverbProcessor other;
    openEditor();
    const auto count = instances::LocalInstanceRegistry::getInstance().getInstances().size();
    EXPECT_GE (count, 2u);
    EXPECT_EQ (button ("INSTANCES").getButtonText(), "INSTANCES " + juce::String (count));
    main().setInstanceCount (3);
    EXPECT_EQ (button ("INSTANCES").getButtonText(), "INSTANCES 3");
}

// The first factory preset is "Default"; the factory table has 21 rows.
TEST_F (MainEditorTest, steppingWrapsAroundTheCatalogueBothWays)
{
    // With nothing current, > picks the first entry and < the last. < from the first wraps to the
    // last, whose name button shows its ID after "factory:". > from there wraps back to the first.
    openEditor();
    click (button (">"));  // nothing current yet: the first entry
    EXPECT_EQ (main().getCurrentPresetId(), "factory:Default");
    click (button ("<"));  // from the first back to the last
    const auto last = main().getCurrentPresetId();
    EXPECT_TRUE (last.startsWith ("factory:"));
    EXPECT_NE (last, "factory:Default");
    EXPECT_EQ (nameButton().getButtonText(), last.fromFirstOccurrenceOf ("factory:", false, false));
    click (button (">"));  // and on again to the first
    EXPECT_EQ (main().getCurrentPresetId(), "factory:Default");

    openEditor();
    click (button ("<"));  // nothing current: the last entry
    EXPECT_EQ (main().getCurrentPresetId(), last);
}

// setCurrentPreset, as the browser would call it, makes stepping count from that entry, so +1
// followed by -1 returns to it.
TEST_F (MainEditorTest, steppingContinuesFromThePresetTheBrowserLoaded)
{
    openEditor();
    PresetInfo chosen;
    chosen.id = "factory:Default";
    chosen.name = "Default";
    main().setCurrentPreset (chosen);
    main().stepPreset (+1);
    const auto second = main().getCurrentPresetId();
    EXPECT_NE (second, "factory:Default");
    main().stepPreset (-1);
    EXPECT_EQ (main().getCurrentPresetId(), "factory:Default");
}

TEST_F (MainEditorTest, steppingPassesOverUserPresetsThatFailToLoadBothWays)
{
    // Written before the editor opens, so its library lists them: factory rows, then by path.
    const auto folder = PresetStore::getUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    {
        // The store is scoped so it is gone before the editor opens. Space goes back to 35 after
        // saving, so reading 64 later shows the file was loaded.
        PresetStore store (processor.apvts);
        setValue ("space", 64.0f);
        ASSERT_TRUE (store.savePresetFile (folder.getChildFile ("Good.vnt"), "User", "", ""));
        setValue ("space", 35.0f);
    }
    // This is truncated XML, so loading it fails. Its name sorts before Good.vnt, placing it
    // between the factory rows and Good.
    ASSERT_TRUE (folder.getChildFile ("Broken.vnt").replaceWithText ("<VantrelPreset><PARAMETERS"));
    openEditor();

    main().stepPreset (-1);  // the last entry: Good
    ASSERT_TRUE (main().getCurrentPresetId().endsWith ("Good.vnt"));
    EXPECT_EQ (value ("space"), 64.0f);
    main().stepPreset (-1);  // Broken fails: on to the last factory row
    EXPECT_TRUE (main().getCurrentPresetId().startsWith ("factory:"));
    const auto lastFactory = main().getCurrentPresetId();
    main().stepPreset (+1);  // Broken again, passed over again, to Good
    EXPECT_TRUE (main().getCurrentPresetId().endsWith ("Good.vnt"));
    main().stepPreset (+1);  // wraps to the first entry
    EXPECT_EQ (main().getCurrentPresetId(), "factory:Default");
}

// Plain arrows step through presets. With shift or command the key is reported unhandled and the
// preset stays. Left from the first entry wraps away from "Default".
TEST_F (MainEditorTest, keysStepPresetsSwitchSlotsAndFreeze)
{
    openEditor();
    GestureRecorder recorder (processor);
    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    EXPECT_TRUE (main().keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (main().getCurrentPresetId(), "factory:Default");
    EXPECT_FALSE (main().keyPressed (juce::KeyPress (juce::KeyPress::rightKey, shift, 0)));
    EXPECT_FALSE (main().keyPressed (juce::KeyPress (juce::KeyPress::leftKey, command, 0)));
    EXPECT_EQ (main().getCurrentPresetId(), "factory:Default");
    EXPECT_TRUE (main().keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_NE (main().getCurrentPresetId(), "factory:Default");

    // Typed characters, modifiers not examined.
    EXPECT_TRUE (main().keyPressed (juce::KeyPress ('b', {}, 'b')));
    EXPECT_EQ (main().getABSlots().active, 1);
    EXPECT_TRUE (button ("B").getToggleState());
    // Shift with 'A' still selects slot A.
    EXPECT_TRUE (main().keyPressed (juce::KeyPress ('a', shift, 'A')));
    EXPECT_EQ (main().getABSlots().active, 0);
    EXPECT_TRUE (main().keyPressed (juce::KeyPress ('b', shift, 'B')));
    EXPECT_EQ (main().getABSlots().active, 1);

    // Cleared so that only the two freeze presses are compared.
    recorder.events.clear();
    EXPECT_TRUE (main().keyPressed (juce::KeyPress ('f', {}, 'f')));
    EXPECT_EQ (value ("freeze"), 1.0f);
    EXPECT_TRUE (main().keyPressed (juce::KeyPress ('F', shift, 'F')));
    EXPECT_EQ (value ("freeze"), 0.0f);
    const int freeze = indexOf ("freeze");
    // Each press is a complete begin, change, end carrying the new value, turning freeze on and
    // then off.
    EXPECT_EQ (recorder.events, (std::vector<GestureEvent> { { GestureEvent::begin, freeze }, { GestureEvent::change, freeze, 1.0f }, { GestureEvent::end, freeze },
                                                               { GestureEvent::begin, freeze }, { GestureEvent::change, freeze, 0.0f }, { GestureEvent::end, freeze } }));

    // Not ours: they travel on to the parent.
    EXPECT_FALSE (main().keyPressed (juce::KeyPress ('s', {}, 's')));
    EXPECT_FALSE (main().keyPressed (juce::KeyPress ('x', {}, 'x')));
    EXPECT_FALSE (main().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

// items flattens the menu into ID, text and tick, skipping submenu headers. Copy is item 1, Tail
// Lock item 2, and each theme is 100 plus its index.
TEST_F (MainEditorTest, theMenuOffersTheCopyForTheActiveSlotTailLockAndTheThemes)
{
    openEditor();
    const auto items = [this]
    {
        std::vector<std::tuple<int, juce::String, bool>> found;
        const auto menu = main().buildMainMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu == nullptr)
                found.emplace_back (item.itemID, item.text, item.isTicked);
        }
        return found;
    };
    using Item = std::tuple<int, juce::String, bool>;
    // Tail Lock starts on.
    EXPECT_EQ (items(), (std::vector<Item> { { 1, "Copy A to B", false }, { 2, "Tail Lock", true }, { 100, "Cool Blue", true },
                                             { 101, "Light", false }, { 102, "High Contrast", false }, { 103, "Toxic Glow", false } }));
    // After switching to B, turning tail lock off and picking theme 2, the copy item names B as
    // its source and the ticks follow the parameter and the theme.
    main().keyPressed (juce::KeyPress ('b', {}, 'b'));
    setValue ("tailLock", 0.0f);
    selectTheme (2);
    EXPECT_EQ (items(), (std::vector<Item> { { 1, "Copy B to A", false }, { 2, "Tail Lock", false }, { 100, "Cool Blue", false },
                                             { 101, "Light", false }, { 102, "High Contrast", true }, { 103, "Toxic Glow", false } }));
}

// Each result of 2 flips tailLock inside its own begin, change, end. 0, for a dismissed menu, and
// 50, an unused ID, record nothing.
TEST_F (MainEditorTest, tailLockFromTheMenuIsOneGestureEachWay)
{
    openEditor();
    GestureRecorder recorder (processor);
    const int tailLock = indexOf ("tailLock");
    ASSERT_EQ (value ("tailLock"), 1.0f);  // on by default
    main().handleMainMenuResult (2);
    EXPECT_EQ (value ("tailLock"), 0.0f);
    main().handleMainMenuResult (2);
    EXPECT_EQ (value ("tailLock"), 1.0f);
    EXPECT_EQ (recorder.events, (std::vector<GestureEvent> { { GestureEvent::begin, tailLock }, { GestureEvent::change, tailLock, 0.0f }, { GestureEvent::end, tailLock },
                                                               { GestureEvent::begin, tailLock }, { GestureEvent::change, tailLock, 1.0f }, { GestureEvent::end, tailLock } }));
    recorder.events.clear();
    main().handleMainMenuResult (0);   // dismissed
    main().handleMainMenuResult (50);  // no such item
    EXPECT_TRUE (recorder.events.empty());
}

// Copying fills B with A's current value, 22, and stays on A. Switching to B later brings back 22,
// not the 77 set afterwards.
TEST_F (MainEditorTest, copyFromTheMenuFillsTheOtherSlotWithoutSwitching)
{
    openEditor();
    setValue ("space", 22.0f);
    main().handleMainMenuResult (1);
    EXPECT_EQ (main().getABSlots().active, 0);
    EXPECT_TRUE (button ("A").getToggleState());
    setValue ("space", 77.0f);
    click (button ("B"));
    EXPECT_EQ (value ("space"), 22.0f);
}

TEST_F (MainEditorTest, choosingAThemeWritesItAtOnceKeepsOtherKeysAndRecolours)
{
    // A favorites key is written first, to show that the theme write keeps other keys.
    ASSERT_TRUE (SettingsFile().update ([] (juce::PropertySet& s) { s.setValue ("favorites", "factory:Default"); }));
    openEditor();
    // Item 103 selects theme 3, writes theme = 3 to the file at once and recolours the A, BYPASS
    // and name buttons from that palette.
    main().handleMainMenuResult (103);
    EXPECT_EQ (currentThemeIndex, 3);
    const auto stored = SettingsFile().read();
    EXPECT_EQ (stored.getIntValue ("theme", -1), 3);
    EXPECT_EQ (stored.getValue ("favorites"), "factory:Default");
    EXPECT_EQ (button ("A").findColour (juce::TextButton::buttonOnColourId), themePalettes[3].accent);
    EXPECT_EQ (button ("BYPASS").findColour (juce::TextButton::buttonOnColourId), themePalettes[3].accent2);
    EXPECT_EQ (nameButton().findColour (juce::TextButton::textColourOffId), themePalettes[3].text);

    openEditor();  // the next opening reads it back
    EXPECT_EQ (currentThemeIndex, 3);
}

// Three bad files: not XML, a theme value supplied through a DOCTYPE entity, and a non-numeric
// value. Theme 2 is selected before each opening, so reading 0 shows the opening reset the theme
// rather than keeping the earlier choice.
TEST_F (MainEditorTest, anUnreadableOrHostileSettingsFileOpensInTheFirstTheme)
{
    const char* files[] = {
        "not xml at all",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"2\">]><PROPERTIES><VALUE name=\"theme\" val=\"&e;\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"theme\" val=\"blue\"/></PROPERTIES>",
    };
    for (const auto* text : files)
    {
        selectTheme (2);
        ASSERT_TRUE (SettingsFile::defaultFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (SettingsFile::defaultFile().replaceWithText (text));
        openEditor();
        EXPECT_EQ (currentThemeIndex, 0) << text;
    }
}

// The button's light tracks the panel. Clicks toggle both. Plain Escape closes an open list and is
// reported handled; shift+Escape is not handled and leaves the list open. panel.hide, from the
// panel's side, also turns the button's light off.
TEST_F (MainEditorTest, theInstancesButtonOpensAndClosesTheListAndIsLitExactlyWhileItIsOpen)
{
    openEditor();
    auto& panel = child<instances::InstanceListPanel>();
    auto& instancesButton = button ("INSTANCES");
    EXPECT_FALSE (panel.isVisible());

    click (instancesButton);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (instancesButton.getToggleState());
    click (instancesButton);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (instancesButton.getToggleState());

    click (instancesButton);
    EXPECT_TRUE (main().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (instancesButton.getToggleState());

    click (instancesButton);
    EXPECT_FALSE (main().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (panel.isVisible());
    panel.hide();  // its own close button or Escape inside it
    EXPECT_FALSE (instancesButton.getToggleState());
}

// Opening the browser from the name button or from SAVE closes the list, and SAVE opens the
// browser in save mode.
TEST_F (MainEditorTest, theHeaderNeverLeavesTheBrowserAndTheInstanceListOpenTogether)
{
    openEditor();
    auto& panel = child<instances::InstanceListPanel>();
    auto& browser = child<PresetBrowser>();

    click (button ("INSTANCES"));
    click (nameButton());  // the preset name opens the browser and closes the list
    EXPECT_TRUE (browser.isVisible());
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (button ("INSTANCES").getToggleState());
    browser.close();

    click (button ("INSTANCES"));
    click (button ("SAVE"));
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.isSaveMode());
    EXPECT_FALSE (panel.isVisible());
    browser.close();

    // The browser shown without being modal: opening the list closes it.
    browser.setVisible (true);
    click (button ("INSTANCES"));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (panel.isVisible());
}

// While the browser is modal, clicking INSTANCES must neither open the list nor light the button.
TEST_F (MainEditorTest, whileTheBrowserIsModalAHeaderClickOnlyReachesTheBrowser)
{
    openEditor();
    auto& browser = child<PresetBrowser>();
    click (nameButton());
    ASSERT_TRUE (browser.isCurrentlyModal());
    click (button ("INSTANCES"));
    EXPECT_FALSE (child<instances::InstanceListPanel>().isVisible());
    EXPECT_FALSE (button ("INSTANCES").getToggleState());
    browser.close();
}

// Command with shift and 's' is not taken and opens nothing; command with 'S' opens the browser in
// save mode.
TEST_F (MainEditorTest, commandSOpensTheSaveFormAndLeavesTheListAlone)
{
    openEditor();
    auto& browser = child<PresetBrowser>();
    EXPECT_FALSE (main().keyPressed (juce::KeyPress ('s', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (main().keyPressed (juce::KeyPress ('S', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.isSaveMode());
    browser.close();
}

// Loading the second visible preset through the browser updates the header's current ID and name,
// and stepping then counts from that preset.
TEST_F (MainEditorTest, aPresetTheBrowserLoadsBecomesTheHeadersCurrentPreset)
{
    openEditor();
    auto& browser = child<PresetBrowser>();
    browser.show();
    ASSERT_GE (browser.getVisiblePresets().size(), 2u);
    const auto chosen = browser.getVisiblePresets()[1];
    browser.loadPreset (chosen);
    EXPECT_EQ (main().getCurrentPresetId(), chosen.id);
    EXPECT_EQ (nameButton().getButtonText(), chosen.name);
    browser.close();
    main().stepPreset (+1);  // on from there
    EXPECT_NE (main().getCurrentPresetId(), chosen.id);
    main().stepPreset (-1);
    EXPECT_EQ (main().getCurrentPresetId(), chosen.id);
}

// timerCallback is called by hand rather than waiting for the timer. A second processor raises the
// count by one, and once it is destroyed at the end of its scope, the next tick brings the count
// back.
TEST_F (MainEditorTest, theInstanceCountFollowsTheRegistry)
{
    openEditor();
    auto& panel = child<instances::InstanceListPanel>();
    const auto count = [] { return static_cast<int> (instances::LocalInstanceRegistry::getInstance().getInstances().size()); };
    const int before = count();
    EXPECT_EQ (button ("INSTANCES").getButtonText(), "INSTANCES " + juce::String (before));
    {
        VantrelReverbProcessor another;
        panel.timerCallback();  // its next 100 ms tick
        EXPECT_EQ (button ("INSTANCES").getButtonText(), "INSTANCES " + juce::String (before + 1));
    }
    panel.timerCallback();
    EXPECT_EQ (button ("INSTANCES").getButtonText(), "INSTANCES " + juce::String (before));
}
} // namespace
