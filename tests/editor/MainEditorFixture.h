/*
 * Gives each test a real VantrelReverbProcessor whose files live in a TempHome, and an editor made
 * only when openEditor asks for one. Lookups walk the main editor's children by type, by button
 * text or by shown knob name. They throw std::runtime_error when nothing matches, so a missing
 * control fails the test instead of dereferencing null. value and setValue go through apvts in
 * real units, as the host would. After TearDown drops the editor, fields are destroyed in reverse
 * order, so the processor outlives its editor and the temporary home outlives both.
 */
#pragma once

#include "editor/MainEditor.h"
#include "theme/Theme.h"
#include "editor/VantrelReverbEditor.h"
#include "plugin/VantrelReverbProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// A real processor whose editor opens with its settings file and preset folder in a temporary
// home; children are found as a user sees them (buttons by their text).
class MainEditorTest : public testing::Test
{
protected:
    TempHome home;
    vantrel::VantrelReverbProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    void TearDown() override
    {
        editor.reset();
        // The theme is global state, so it goes back to the first theme for the next test.
        vantrel::selectTheme (0);
    }

    vantrel::MainEditor& openEditor()
    {
        editor.reset();  // closed first, or the processor hands the open one back
        editor.reset (processor.createEditorIfNeeded());
        return main();
    }

    // Needs openEditor first. The cast to a reference throws std::bad_cast if the editor is of
    // another type.
    vantrel::MainEditor& main() { return dynamic_cast<vantrel::VantrelReverbEditor&> (*editor).getMainEditor(); }

    // This is a prefix match on direct children in child order. A short text such as "B" therefore
    // also matches a longer one such as "BYPASS" if that child comes first.
    juce::TextButton& button (const juce::String& textStart)
    {
        for (auto* child : main().getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText().startsWith (textStart))
                return *b;
        throw std::runtime_error (("no button " + textStart).toStdString());
    }

    template <typename Type>
    Type& child()
    {
        for (auto* c : main().getChildren())
            if (auto* found = dynamic_cast<Type*> (c))
                return *found;
        throw std::runtime_error ("no such child");
    }

    // A knob by the name it shows, wherever it sits (inside a SyncKnob, say).
    vantrel::Knob& knob (const juce::String& name)
    {
        // Declared as std::function so the lambda can call itself. It searches depth-first: each
        // child, then that child's descendants, before the next sibling.
        std::function<vantrel::Knob* (juce::Component&)> find = [&] (juce::Component& parent) -> vantrel::Knob*
        {
            for (auto* c : parent.getChildren())
            {
                if (auto* k = dynamic_cast<vantrel::Knob*> (c); k != nullptr && k->nameLabel.getText() == name)
                    return k;
                if (auto* inner = find (*c))
                    return inner;
            }
            return nullptr;
        };
        if (auto* found = find (main()))
            return *found;
        throw std::runtime_error (("no knob " + name).toStdString());
    }

    // Calls mouseDown and then mouseUp directly on the target, at its centre, with one timestamp
    // and a click count of 1; the release carries no button flag.
    static void click (juce::Component& target)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto at = target.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::ModifierKeys mods)
        {
            return juce::MouseEvent (source, at, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &target, &target, now, at, now, 1, false);
        };
        target.mouseDown (event (juce::ModifierKeys::leftButtonModifier));
        target.mouseUp (event ({}));
    }

    float value (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    int indexOf (const juce::String& id) { return processor.apvts.getParameter (id)->getParameterIndex(); }

    void setValue (const juce::String& id, float v)
    {
        auto* p = processor.apvts.getParameter (id);
        // setValueNotifyingHost takes a 0 to 1 value, so v is normalised first.
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    juce::TextButton& nameButton()
    {
        // The preset name sits between "<" and ">".
        const auto x = button ("<").getRight();
        for (auto* child : main().getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getX() == x)
                return *b;
        throw std::runtime_error ("no preset name button");
    }
};
