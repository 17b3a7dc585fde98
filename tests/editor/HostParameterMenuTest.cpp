/*
 * Checks how a right click on a knob reaches a host's parameter menu through a fake host context:
 * HostMenus records each parameter it is asked about and each point where its native menu is
 * shown, or answers with no menu at all. A knob bound to width sits in a panel inside a plain
 * editor. With no host context, or a host that answers with no menu, the fallback pop-up offers
 * only "Reset to default". The remaining tests call ui::showHostParameterMenu directly, with a
 * null parameter, with a component that has no editor above it, and with a component destroyed
 * before its menu result arrives.
 */
#include "EditorFixture.h"

#include "editor/HostParameterMenu.h"
#include "editor/Knob.h"
#include "editor/KnobBinding.h"

using namespace vantrel;
using namespace editortest;

namespace
{
// What a host offers: a parameter menu (or none), shown natively where the plug-in asks.
struct HostMenus : juce::AudioProcessorEditorHostContext
{
    struct Menu : juce::HostProvidedContextMenu
    {
        explicit Menu (std::vector<juce::Point<int>>& shownAt) : shown (shownAt) {}
        juce::PopupMenu getEquivalentPopupMenu() const override { return {}; }
        // Records where the plug-in asked the native menu to appear, in the coordinates it passed.
        void showNativeMenu (juce::Point<int> position) const override { shown.push_back (position); }
        std::vector<juce::Point<int>>& shown;
    };

    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter* p) const override
    {
        asked.push_back (p);
        return offersMenus ? std::make_unique<Menu> (shownAt) : nullptr;
    }

    bool offersMenus = true;
    // Mutable because the framework calls getContextMenuForParameter through a const host context.
    mutable std::vector<const juce::AudioProcessorParameter*> asked;
    mutable std::vector<juce::Point<int>> shownAt;
};

class PlainEditor : public juce::AudioProcessorEditor
{
public:
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (200, 150); }
};

class HostParameterMenuTest : public EditorTest
{
protected:
    ProcessorFixture fx;
    PlainEditor editor { fx.processor };
    juce::Component panel;
    Knob knob { "Width" };
    // Members are built in declaration order, so panel and knob already exist when the attachment
    // is made.
    std::unique_ptr<SliderAttachment> attachment = attachKnob (knob, fx.apvts, "width", " %", panel);

    HostParameterMenuTest()
    {
        editor.addAndMakeVisible (panel);
        panel.setBounds (10, 10, 120, 120);
        panel.addAndMakeVisible (knob);
        knob.setBounds (0, 0, 80, 96);
    }

    static int openMenus() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
};
} // namespace

TEST_F (HostParameterMenuTest, WithoutAHostMenuOffersOnlyResetToDefaultAsOneGesture)
{
    // Covers both no host context and a host context whose answer is no menu; both must fall back
    // to the same menu.
    for (const bool hostAnswersNothing : { false, true })
    {
        HostMenus host;
        host.offersMenus = false;
        if (hostAnswersNothing)
            editor.setHostContext (&host);

        fx.hostSets ("width", 40.0f);
        fx.recorder.events.clear();
        DesktopPointer pointer (editor);
        pointer.click (knob.slider, { 40, 31 }, DesktopPointer::rightButton());

        ASSERT_EQ (openMenus(), 1);
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        std::vector<juce::String> items;
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler())
                items.push_back (handler->getTitle());
        EXPECT_EQ (items, std::vector<juce::String> { "Reset to default" });
        // Opening the menu alone changes nothing.
        EXPECT_EQ (fx.value ("width"), 40.0f);

        // Down lights the only entry and Return takes it.
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages();

        EXPECT_EQ (openMenus(), 0);
        // The default is stored normalised, so it is converted to plain units before comparing
        // with the plain value.
        EXPECT_FLOAT_EQ (fx.value ("width"), fx.parameter ("width").convertFrom0to1 (fx.parameter ("width").getDefaultValue()));
        EXPECT_TRUE (fx.isOneGesture ("width"));
        EXPECT_EQ (fx.eventsFor ("width").size(), 3u);
        // The host is asked only when a context is set; with none, the fallback opens without any
        // query.
        EXPECT_EQ (host.asked.size(), hostAnswersNothing ? 1u : 0u);
        // The host is local to the loop, so the editor must forget it before the loop moves on.
        editor.setHostContext (nullptr);
    }
}

TEST_F (HostParameterMenuTest, TheHostsOwnMenuShowsAtTheClickInEditorCoordinates)
{
    HostMenus host;
    editor.setHostContext (&host);
    DesktopPointer pointer (editor);
    pointer.click (knob.slider, { 40, 31 }, DesktopPointer::rightButton());

    ASSERT_EQ (host.asked.size(), 1u);
    EXPECT_EQ (host.asked.front(), &fx.parameter ("width"));
    // The knob's slider sits at (10, 26) in the editor; the click was at (40, 31) in the slider.
    const std::vector<juce::Point<int>> expected { { 50, 57 } };
    EXPECT_EQ (host.shownAt, expected);
    // When the host shows its own menu, no fallback pop-up opens and no parameter changes.
    EXPECT_EQ (openMenus(), 0);
    EXPECT_TRUE (fx.recorder.events.empty());
    editor.setHostContext (nullptr);
}

TEST_F (HostParameterMenuTest, NoParameterOrNoEditorAboveShowsNothing)
{
    HostMenus host;
    editor.setHostContext (&host);
    // A null parameter asks the host nothing.
    ui::showHostParameterMenu (panel, nullptr, { 5, 5 });
    EXPECT_TRUE (host.asked.empty());

    // The search starts above the component: an editor passed as the component is not asked.
    juce::Component loose;
    // The knob moves into a component with no editor above it.
    loose.addAndMakeVisible (knob);
    ui::showHostParameterMenu (loose, &fx.parameter ("width"), { 5, 5 });
    ui::showHostParameterMenu (editor, &fx.parameter ("width"), { 5, 5 });
    EXPECT_TRUE (host.asked.empty());
    EXPECT_EQ (openMenus(), 0);
    EXPECT_TRUE (fx.recorder.events.empty());
    editor.setHostContext (nullptr);
}

TEST_F (HostParameterMenuTest, AResetChosenAfterTheControlIsGoneChangesNothing)
{
    auto doomed = std::make_unique<juce::Component>();
    editor.addAndMakeVisible (*doomed);
    fx.hostSets ("width", 40.0f);
    fx.recorder.events.clear();
    DesktopPointer pointer (editor);
    // The menu is shown for a component that is destroyed after its entry is taken but before
    // pending messages run.
    ui::showHostParameterMenu (*doomed, &fx.parameter ("width"), editor.localPointToGlobal (juce::Point<int> { 20, 20 }));
    ASSERT_EQ (openMenus(), 1);
    auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    doomed.reset();
    pumpMessages();
    // Once its component is gone the reset is dropped: width keeps 40 and no gesture is recorded.
    EXPECT_EQ (fx.value ("width"), 40.0f);
    EXPECT_TRUE (fx.recorder.events.empty());
}
