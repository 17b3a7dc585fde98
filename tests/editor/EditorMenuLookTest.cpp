// The look-and-feel of the pop-up menus the editor opens, checked on the menu windows themselves:
// the knobs' own "Reset to default" menu (shown when the host offers none, so never in our host),
// a theme change made in another editor, and a menu left open when its editor closes.
#include "EditorFixture.h"
#include "MainEditorFixture.h"

#include "editor/DuckPanel.h"
#include "editor/FreezePanel.h"
#include "editor/MixControl.h"
#include "theme/ThemeLookAndFeel.h"

using namespace vantrel;

namespace
{
class EditorMenuLookTest : public MainEditorTest
{
protected:
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editortest::pumpMessages();
        MainEditorTest::TearDown();
    }

    // The topmost open menu window (a call-out may be modal under it); null when none is open.
    static juce::Component* topMenu()
    {
        auto* modal = juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal->getNumModalComponents(); ++i)
            if (auto* c = modal->getModalComponent (i); c != nullptr && c->getName() == "menu")
                return c;
        return nullptr;
    }

    static void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editortest::pumpMessages();
    }

    // A knob by its name anywhere in the window, call-out boxes included.
    static Knob* findKnob (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* k = dynamic_cast<Knob*> (c); k != nullptr && k->nameLabel.getText() == name)
                return k;
            if (auto* inner = findKnob (*c, name))
                return inner;
        }
        return nullptr;
    }

    // Most of a menu's pixels are its background.
    static juce::Colour fillOf (juce::Component& menu)
    {
        const auto image = menu.createComponentSnapshot (menu.getLocalBounds());
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        const auto best = std::max_element (counts.begin(), counts.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });
        return best == counts.end() ? juce::Colour() : juce::Colour (best->first);
    }

    static ::testing::AssertionResult drawnInTheme (juce::Component* menu, int theme)
    {
        if (menu == nullptr)
            return ::testing::AssertionFailure() << "no menu open";
        if (dynamic_cast<ThemeLookAndFeel*> (&menu->getLookAndFeel()) == nullptr)
            return ::testing::AssertionFailure() << "not drawn by the theme's look-and-feel";
        const auto fill = fillOf (*menu);
        if (fill != themePalettes[static_cast<size_t> (theme)].panel)
            return ::testing::AssertionFailure() << "filled with " << fill.toDisplayString (true);
        return ::testing::AssertionSuccess();
    }

    void pickTheme (int theme) { main().handleMainMenuResult (100 + theme); }

    void show()
    {
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }
};

// Where a knob sits decides the component its menu is shown for: the editor itself, a panel, or
// the content of a call-out box, which keeps the framework's look and must not lend it to the menu.
template <typename Panel>
Panel& panel (MainEditor& editor)
{
    for (auto* c : editor.getChildren())
        if (auto* found = dynamic_cast<Panel*> (c))
            return *found;
    throw std::runtime_error ("no such panel");
}

struct FallbackCase
{
    const char* knob;
    void (*open) (MainEditor&);  // what the user opens first to reach the knob
};

const FallbackCase fallbackCases[] = {
    { "Width", [] (MainEditor&) {} },
    { "Dry", [] (MainEditor&) {} },
    { "Threshold", [] (MainEditor& m) { panel<DuckPanel> (m).showAdvanced(); } },
    { "Fade Out", [] (MainEditor& m) { panel<FreezePanel> (m).showFadeContent(); } },
};
} // namespace

TEST_F (EditorMenuLookTest, theKnobsResetMenuIsDrawnInTheCurrentThemeWhereverTheKnobSits)
{
    openEditor();
    show();
    for (const int theme : { 1, 3 })
    {
        pickTheme (theme);
        for (const auto& c : fallbackCases)
        {
            SCOPED_TRACE (juce::String (c.knob) + " in theme " + juce::String (theme));
            c.open (main());
            auto* knob = findKnob (*editor, c.knob);
            ASSERT_NE (knob, nullptr);
            ASSERT_NE (knob->onRightClick, nullptr);
            knob->onRightClick (knob->slider.localPointToGlobal (juce::Point<int> { 20, 20 }));
            EXPECT_TRUE (drawnInTheme (topMenu(), theme));
            if (auto* menu = topMenu())
                editortest::savePicture (menu->createComponentSnapshot (menu->getLocalBounds()),
                                         "menu-knob-reset-" + juce::String (c.knob).replaceCharacter (' ', '-') + "-theme-" + juce::String (theme));
            closeMenus();
            if (auto* callOut = juce::ModalComponentManager::getInstance()->getModalComponent (0))
                callOut->exitModalState (0);
            editortest::pumpMessages();
        }
    }
}

// The palette is one for the process: a theme picked in one editor reaches the menus another
// editor opens afterwards, though that editor's own look-and-feel was not told.
TEST_F (EditorMenuLookTest, aThemePickedInAnotherEditorReachesTheNextMenuOfThisOne)
{
    openEditor();
    show();
    VantrelReverbProcessor otherProcessor;
    std::unique_ptr<juce::AudioProcessorEditor> other (otherProcessor.createEditorIfNeeded());
    for (const int theme : { 2, 1 })
    {
        dynamic_cast<VantrelReverbEditor&> (*other).getMainEditor().handleMainMenuResult (100 + theme);
        click (button ("..."));
        EXPECT_TRUE (drawnInTheme (topMenu(), theme)) << "theme " << theme;
        closeMenus();
    }
}

TEST_F (EditorMenuLookTest, aMenuLeftOpenWhenItsEditorClosesStillHasItsLookAndFeel)
{
    openEditor();
    show();
    pickTheme (3);
    click (button ("..."));
    juce::Component::SafePointer<juce::Component> menu (topMenu());
    ASSERT_NE (menu, nullptr);

    editor.reset();
    // The framework closes a menu whose target is gone at its next timer tick; until then it
    // may still paint.
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (drawnInTheme (menu.getComponent(), 3));
    closeMenus();
    EXPECT_EQ (topMenu(), nullptr);
}
