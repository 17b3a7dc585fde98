#pragma once

#include "UserPresetFixture.h"
#include "editor/EditorFixture.h"
#include "theme/SettingsFile.h"
#include "theme/Theme.h"
#include "theme/ThemeLookAndFeel.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A real processor, store and library, and a browser placed in a stand-in for the editor window
// where the editor puts it at its initial size (940 x 600): (269, 46, 600, 380).
class PresetBrowserFixture : public UserPresetFixture
{
protected:
    // What the editor gives its children: the theme's look-and-feel on itself, never the global
    // default; a theme switch re-applies the palette and tells the whole tree.
    struct EditorStandIn : juce::Component
    {
        EditorStandIn() { setLookAndFeel (&lookAndFeel); }
        ~EditorStandIn() override { setLookAndFeel (nullptr); }

        void switchTheme (int index)
        {
            vantrel::selectTheme (index);
            lookAndFeel.applyPalette();
            sendLookAndFeelChange();
        }

        vantrel::ThemeLookAndFeel lookAndFeel;
    };

    vantrel::PresetLibrary library { store };
    EditorStandIn editor;
    vantrel::PresetBrowser browser { library };

    std::vector<vantrel::PresetInfo> loaded;  // what onPresetLoaded reported
    int closes = 0;

    PresetBrowserFixture()
    {
        editor.switchTheme (0);
        editor.setSize (940, 600);
        editor.addChildComponent (browser);
        browser.setBounds (269, 46, 600, 380);
        browser.onPresetLoaded = [this] (const vantrel::PresetInfo& info) { loaded.push_back (info); };
        browser.onClose = [this] { ++closes; };
    }

    ~PresetBrowserFixture() override { pump(); }

    // Delivers what the framework posted (text changes, Return in a field, modal dismissal).
    static void pump() { editortest::pumpMessages(); }

    // Any child, however deep, by its component id.
    template <typename ComponentType = juce::Component>
    ComponentType& child (const juce::String& id)
    {
        if (auto* found = find (browser, id))
            if (auto* typed = dynamic_cast<ComponentType*> (found))
                return *typed;
        throw std::runtime_error (("no child " + id).toStdString());
    }

    static juce::Component* find (juce::Component& parent, const juce::String& id)
    {
        for (auto* c : parent.getChildren())
        {
            if (c->getComponentID() == id)
                return c;
            if (auto* inner = find (*c, id))
                return inner;
        }
        return nullptr;
    }

    static juce::MouseEvent mouseEvent (juce::Component& target, int x, int y, juce::ModifierKeys modifiers = {})
    {
        const juce::Point<float> position ((float) x, (float) y);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                                 position, now, 1, false);
    }

    static void move (juce::Component& target, int x, int y) { target.mouseMove (mouseEvent (target, x, y)); }

    static void click (juce::Component& target, int x, int y)
    {
        target.mouseDown (mouseEvent (target, x, y, juce::ModifierKeys::leftButtonModifier));
        target.mouseUp (mouseEvent (target, x, y));
    }

    // Keystrokes as the focused field receives them; its change message is delivered before returning.
    static void type (juce::TextEditor& field, const juce::String& text)
    {
        for (auto c : text)
            field.keyPressed (juce::KeyPress (0, {}, c));
        pump();
    }

    static bool pressKey (juce::Component& target, const juce::KeyPress& key) { return target.keyPressed (key); }

    juce::StringArray visibleNames() const
    {
        juce::StringArray names;
        for (const auto& info : browser.getVisiblePresets())
            names.add (info.name);
        return names;
    }

    int categoryIndex (const juce::String& name) const { return browser.getCategories().indexOf (name); }

    static juce::File imageFolder() { return editortest::pictureFolder(); }

    static juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }
};
