#pragma once

#include "EditorFixture.h"
#include "MainEditorFixture.h"
#include "editor/DuckPanel.h"
#include "editor/FreezePanel.h"
#include "editor/MixControl.h"

#include <map>

// The whole editor on a real processor inside a plain window, as a host holds it (the call-out
// boxes land in that window, not in the editor), driven by the main mouse through the window.
class EditorControlsTest : public MainEditorTest
{
protected:
    juce::Component window;
    std::unique_ptr<editortest::DesktopPointer> pointer;

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editortest::pumpMessages();
        juce::ModifierKeys::currentModifiers = {};
        pointer.reset();
        window.removeAllChildren();
        MainEditorTest::TearDown();
        editortest::pumpMessages();
    }

    void open()
    {
        pointer.reset();
        openEditor();
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        pointer = std::make_unique<editortest::DesktopPointer> (window);
    }

    editortest::DesktopPointer& mouse() { return *pointer; }

    template <typename Type>
    static Type* find (juce::Component& root, const std::function<bool (Type&)>& matches = [] (Type&) { return true; })
    {
        for (auto* c : root.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (c); found != nullptr && matches (*found))
                return found;
            if (auto* inner = find<Type> (*c, matches))
                return inner;
        }
        return nullptr;
    }

    // A knob by its name anywhere in the window, the open call-out boxes included.
    vantrel::Knob& knobNamed (const juce::String& name)
    {
        if (auto* k = find<vantrel::Knob> (window, [&] (vantrel::Knob& c) { return c.nameLabel.getText() == name; }))
            return *k;
        throw std::runtime_error (("no knob " + name).toStdString());
    }

    vantrel::DuckPanel& duckPanel() { return *find<vantrel::DuckPanel> (window); }
    vantrel::FreezePanel& freezePanel() { return *find<vantrel::FreezePanel> (window); }
    vantrel::MixControl& mixControl() { return *find<vantrel::MixControl> (window); }

    // Brings the knob a user wants into view: the duck or freeze "..." box, the Dry/Wet view or
    // the Mix view (""), closing with Escape a box that would block the rest of the window.
    void reveal (const juce::String& where)
    {
        for (auto* box : { duckPanel().getAdvancedBox(), freezePanel().getFadeBox() })
        {
            if (box == nullptr || (where == "duck" && box == duckPanel().getAdvancedBox())
                || (where == "freeze" && box == freezePanel().getFadeBox()))
                continue;
            box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            editortest::pumpMessages();
            editortest::pumpMessages();
        }
        const auto clickOn = [this] (juce::Component& c) { mouse().click (c, c.getLocalBounds().getCentre()); };
        if (where == "duck" && duckPanel().getAdvancedBox() == nullptr)
            clickOn (duckPanel().moreButton);
        else if (where == "freeze" && freezePanel().getFadeBox() == nullptr)
            clickOn (freezePanel().moreButton);
        else if (where == "dry/wet" && mixControl().isMixOnly())
            clickOn (mixControl().viewButton);
        else if (where == "mix" && ! mixControl().isMixOnly())
            clickOn (mixControl().viewButton);
    }

    // The middle of the dial, above the 18 px value box.
    static juce::Point<int> dialOf (vantrel::Knob& k) { return { k.slider.getWidth() / 2, (k.slider.getHeight() - 18) / 2 }; }

    // What the knob's value box shows on screen.
    static juce::String shownText (vantrel::Knob& k)
    {
        for (auto* child : k.slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return "(no value box)";
    }

    // Puts a parameter far from its default, as the host would, so that a reset shows.
    static void moveAwayFromDefault (juce::RangedAudioParameter& p)
    {
        p.setValueNotifyingHost (p.getDefaultValue() > 0.5f ? 0.1f : 0.9f);
    }

    // Every parameter's normalised value, by ID.
    std::map<juce::String, float> snapshot() const
    {
        std::map<juce::String, float> values;
        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                values[withId->paramID] = p->getValue();
        return values;
    }

    // The parameters whose value differs from the snapshot.
    std::vector<juce::String> changedSince (const std::map<juce::String, float>& before) const
    {
        std::vector<juce::String> changed;
        for (const auto& [id, v] : snapshot())
            if (before.at (id) != v)
                changed.push_back (id);
        return changed;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }
};
