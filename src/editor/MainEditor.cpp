/*
 * Builds the plug-in's main window. It has a header with A/B slot buttons, preset step, name and
 * save buttons, bypass, instances and a menu; below it sit the EQ graph, two sections of knobs and
 * panels placed by layoutMainEditor, and a preset browser and instance panel shown over the rest
 * on demand. Controls reach parameters through attachments made in the constructor. The theme
 * index is read from the settings file at start and written when picked from the menu;
 * sendLookAndFeelChange then reaches lookAndFeelChanged and applyThemeColours. The destructor ends
 * open knob drags before the attachments go.
 */
#include "MainEditor.h"

#include "MainEditorLayout.h"
#include "MainEditorTexts.h"
#include "theme/SettingsFile.h"
#include "theme/Theme.h"
#include "theme/ThemedMenu.h"
#include "plugin/ParamIDs.h"

namespace vantrel
{

MainEditor::MainEditor (juce::AudioProcessorValueTreeState& apvtsIn,
                        SpectrumFifo& inputSpectrum,
                        SpectrumFifo& outputSpectrum,
                        std::function<double()> bpmProvider,
                        instances::InstanceDirectory& directoryIn,
                        juce::String ownInstanceIdIn)
    : apvts (apvtsIn),
      directory (directoryIn),
      presetStore (apvts),
      presetLibrary (presetStore),
      abSlots { &apvts, {}, 0 },
      eqGraph (apvts, inputSpectrum, outputSpectrum, std::move (bpmProvider)),
      spaceKnob (apvts, "Space", ParamIDs::algorithm, false),
      preDelayKnob (apvts, "Pre-Delay", ParamIDs::preDelaySync, true),
      freezePanel (apvts),
      duckPanel (apvts),
      mixControl (apvts),
      presetBrowser (presetLibrary),
      instancePanel (directory, std::move (ownInstanceIdIn))
{
    // A missing, unreadable or non-numeric "theme" reads as 0.
    selectTheme (SettingsFile().read().getIntValue ("theme", 0));
    // Run after selectTheme so the palette comes from the theme just chosen.
    themeLookAndFeel.applyPalette();
    setWantsKeyboardFocus (true);
    addAndMakeVisible (eqGraph);

    for (auto* button : { &buttonA, &buttonB, &prevPresetButton, &presetNameButton, &nextPresetButton, &saveButton,
                          &bypassButton, &instancesButton, &menuButton })
        addAndMakeVisible (*button);

    // The A and B buttons are set with dontSendNotification here and in updateABButtons, so
    // setting their state never runs onClick; only real clicks select a slot.
    buttonA.onClick = [this] { selectSlot (0); };
    buttonB.onClick = [this] { selectSlot (1); };
    buttonA.setToggleState (true, juce::dontSendNotification);
    buttonB.setToggleState (false, juce::dontSendNotification);
    prevPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (+1); };
    presetNameButton.onClick = [this] { togglePresetBrowser(); };
    saveButton.onClick = [this] { showSaveForm(); };
    // The button flips its own state on click; instancesPanelClosed turns it off when the panel
    // closes by any other route.
    instancesButton.setClickingTogglesState (true);
    instancesButton.onClick = [this] { toggleInstancePanel(); };
    instancePanel.onClose = [this] { instancesPanelClosed(); };
    instancePanel.onInstanceCountChanged = [this] (int count) { setInstanceCount (count); };
    // Starting count from the directory; later counts arrive through onInstanceCountChanged.
    setInstanceCount (static_cast<int> (directory.getInstances().size()));
    menuButton.onClick = [this] { showMainMenu(); };
    menuButton.setTooltip ("Copy A/B, Tail Lock, Theme");
    bypassButton.setClickingTogglesState (true);

    // No attachment when the tree has no bypass parameter; no undo manager is passed.
    if (auto* bypass = apvts.getParameter (ParamIDs::bypass.getParamID()))
        bypassAttachment = std::make_unique<juce::ButtonParameterAttachment> (*bypass, bypassButton, nullptr);
    // Either pointer may be null; keyPressed, buildMainMenu and toggleAsGesture all check before
    // use.
    freezeParam = apvts.getParameter (ParamIDs::freeze.getParamID());
    tailLockParam = apvts.getParameter (ParamIDs::tailLock.getParamID());

    attach (ParamIDs::brightness, brightnessKnob, " %");
    attach (ParamIDs::diffusion, diffusionKnob, " %");
    // spaceKnob and preDelayKnob are wrappers; their inner knobs are bound here and the wrappers
    // are added below.
    attach (ParamIDs::space, spaceKnob.knob, {});
    attach (ParamIDs::distance, distanceKnob, " %");
    attach (ParamIDs::decayRate, decayRateKnob, {});
    attach (ParamIDs::preDelay, preDelayKnob.knob, " ms");
    attach (ParamIDs::width, widthKnob, " %");
    addAndMakeVisible (duckPanel);
    addAndMakeVisible (freezePanel);
    addAndMakeVisible (mixControl);
    attach (ParamIDs::outputGain, outputKnob, " dB");
    addAndMakeVisible (spaceKnob);
    addAndMakeVisible (preDelayKnob);
    // Comes after the attachments, which set the sliders' text conversions, so the texts set here
    // replace theirs.
    setKnobTexts();

    // Both overlays start hidden; togglePresetBrowser, showSaveForm and toggleInstancePanel show
    // them.
    addChildComponent (presetBrowser);
    presetBrowser.onPresetLoaded = [this] (const PresetInfo& info) { setCurrentPreset (info); };
    addChildComponent (instancePanel);

    // setLookAndFeel only sends a change notice when the look and feel actually changes.
    if (&getLookAndFeel() != &themeLookAndFeel)
        setLookAndFeel (&themeLookAndFeel);
    // Called directly as well, for the case where setLookAndFeel was skipped and no notice came.
    applyThemeColours();
}

void MainEditor::attach (const juce::ParameterID& id, Knob& knob, const juce::String& suffix)
{
    // A knob inside a SyncKnob keeps its parent.
    if (knob.getParentComponent() == nullptr)
        addAndMakeVisible (knob);
    // A missing parameter pushes a null attachment; the knob still gets its suffix and right-click
    // menu.
    attachments.push_back (attachKnob (knob, apvts, id.getParamID(), suffix, *this));
}

void MainEditor::setKnobTexts()
{
    // Space shows the decay time it makes at the current Decay Rate. It reads the Decay Rate knob's
    // value, not the tree's raw value: a host's change reaches the knob before the raw value moves.
    const std::atomic<float>* decayRate = apvts.getRawParameterValue (ParamIDs::decayRate.getParamID());
    // One copy of the Decay Rate value, shared by the Space text lambdas, which read it, and the
    // Decay Rate slider's onValueChange, which writes it. It is null when the tree has no Decay
    // Rate parameter.
    const auto shownRate = decayRate != nullptr ? std::make_shared<std::atomic<float>> (decayRate->load()) : nullptr;
    auto& space = spaceKnob.knob.slider;
    space.textFromValueFunction = [shownRate] (double value) { return spaceValueToText (value, shownRate.get()); };
    space.valueFromTextFunction = [shownRate] (const juce::String& text) { return spaceTextToValue (text, shownRate.get()); };
    space.updateText();

    auto& rate = decayRateKnob.slider;
    rate.textFromValueFunction = [] (double value) { return decayRateValueToText (value); };
    rate.updateText();
    // This replaces any onValueChange already on the Decay Rate slider.
    rate.onValueChange = [this, shownRate]
    {
        if (shownRate != nullptr)
            shownRate->store (static_cast<float> (decayRateKnob.slider.getValue()));
        // Space's value is unchanged, only its shown decay time, so its text is rebuilt by hand.
        spaceKnob.knob.slider.updateText();
    };
}

MainEditor::~MainEditor()
{
    // A knob still held when the window closes ends its drag, and so its gesture, while its
    // attachment still exists: the attachments go first below, and the host must see the end.
    for (auto* knob : { &brightnessKnob, &diffusionKnob, &spaceKnob.knob, &distanceKnob, &decayRateKnob,
                        &preDelayKnob.knob, &widthKnob, &outputKnob })
        knob->slider.endMouseDrag();
    // Leaves the editor holding no pointer to themeLookAndFeel while it is destroyed.
    setLookAndFeel (nullptr);
}

void MainEditor::lookAndFeelChanged()
{
    applyThemeColours();
}

void MainEditor::applyThemeColours()
{
    const auto& theme = currentTheme;
    // The four toggle buttons get on colours too: bypass lights in accent2, the rest in accent,
    // each with background-coloured text when on.
    for (auto* button : { &buttonA, &buttonB, &instancesButton, &bypassButton })
    {
        button->setColour (juce::TextButton::buttonColourId, theme.outline);
        button->setColour (juce::TextButton::buttonOnColourId, button == &bypassButton ? theme.accent2 : theme.accent);
        button->setColour (juce::TextButton::textColourOffId, theme.textDim);
        button->setColour (juce::TextButton::textColourOnId, theme.background);
    }
    // These never stay lit, so only their off colours are set.
    for (auto* button : { &prevPresetButton, &nextPresetButton, &saveButton, &menuButton })
    {
        button->setColour (juce::TextButton::buttonColourId, theme.outline);
        button->setColour (juce::TextButton::textColourOffId, theme.textDim);
    }
    presetNameButton.setColour (juce::TextButton::buttonColourId, theme.outline);
    presetNameButton.setColour (juce::TextButton::textColourOffId, theme.text);
    repaint();
}

void MainEditor::resized()
{
    // The layout is rebuilt on every resize. The two section rectangles are kept because paint
    // draws their frames; the child controls only need their bounds set once.
    const auto layout = layoutMainEditor (getWidth(), getHeight());
    const auto& h = layout.header;
    buttonA.setBounds (h.buttonA);
    buttonB.setBounds (h.buttonB);
    prevPresetButton.setBounds (h.prevPreset);
    presetNameButton.setBounds (h.presetName);
    nextPresetButton.setBounds (h.nextPreset);
    saveButton.setBounds (h.save);
    bypassButton.setBounds (h.bypass);
    instancesButton.setBounds (h.instances);
    menuButton.setBounds (h.menu);

    eqGraph.setBounds (layout.eqGraph);
    mainSectionBounds = layout.mainSection;
    utilitySectionBounds = layout.utilitySection;
    // Five controls in the main section and six in the utility section, each grid using its own
    // column count.
    layoutSectionGrid ({ &brightnessKnob, &diffusionKnob, &spaceKnob, &distanceKnob, &decayRateKnob },
                       mainSectionColumns, sectionGridArea (mainSectionBounds));
    layoutSectionGrid ({ &preDelayKnob, &duckPanel, &mixControl, &widthKnob, &outputKnob, &freezePanel },
                       utilitySectionColumns, sectionGridArea (utilitySectionBounds));

    presetBrowser.setBounds (layout.presetBrowser);
    instancePanel.setBounds (layout.instancePanel);
}

void MainEditor::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme;
    const int width = getWidth();
    // The header band is 44 px, less if the editor is shorter.
    const int hh = std::min (getHeight(), 44);

    g.fillAll (theme.background);
    g.setColour (theme.panel);
    g.fillRect (0, 0, width, hh);
    // In glow themes a radial accent gradient fades out from (24, 0) toward (390, 44), with a 1 px
    // accent line along the header's last row at y = 43.
    if (isGlowTheme())
    {
        g.setGradientFill (juce::ColourGradient (theme.accent.withAlpha (static_cast<juce::uint8> (0x33)), 24.0f, 0.0f,
                                                 theme.accent.withAlpha (static_cast<juce::uint8> (0x00)), 390.0f, 44.0f, true));
        g.fillRect (0, 0, width, hh);
        g.setColour (theme.accent.withAlpha (static_cast<juce::uint8> (0x8C)));
        g.fillRect (0, 43, width, 1);
    }

    drawSection (g, mainSectionBounds, "MAIN REVERB");
    drawSection (g, utilitySectionBounds, "UTILITY & OUTPUT");

    const juce::String title ("VANTREL REVERB");
    const juce::Font titleFont (juce::FontOptions (18.0f, juce::Font::bold));
    g.setFont (titleFont);
    g.setColour (theme.text);
    g.drawText (title, juce::Rectangle<int> (16, 0, std::max (0, width - 16), hh), juce::Justification::centredLeft, true);

    // The title starts at x = 16, so adding 26 to its width leaves a 10 px gap before the version:
    // a 150 px title ends at 166 and the version starts at 176.
    const int versionX = juce::roundToInt (juce::GlyphArrangement::getStringWidth (titleFont, title)) + 26;
    g.setFont (juce::Font (juce::FontOptions (11.0f)));
    g.setColour (theme.textDim);
    g.drawText (versionLabel(), juce::Rectangle<int> (versionX, 0, std::max (0, width - versionX), hh),
                juce::Justification::centredLeft, true);
}

void MainEditor::drawSection (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title) const
{
    // Before the first resized the stored bounds are empty, so nothing is drawn.
    if (bounds.getWidth() < 1 || bounds.getHeight() < 1)
        return;
    const auto& theme = currentTheme;
    const auto r = bounds.toFloat();
    if (isGlowTheme())
    {
        g.setColour (theme.accent.withAlpha (static_cast<juce::uint8> (0x0B)));
        // The glow halo reaches 2 px beyond the section on each side, with a radius one larger
        // than the panel's.
        g.fillRoundedRectangle (r.getX() - 2.0f, r.getY() - 2.0f, std::max (0.0f, r.getWidth() + 4.0f),
                                std::max (0.0f, r.getHeight() + 4.0f), 9.0f);
    }
    g.setColour (theme.panel.withAlpha (static_cast<juce::uint8> (0xB8)));
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (theme.outline.withAlpha (static_cast<juce::uint8> (0xB8)));
    // Inset by half a pixel so the 1 px outline falls on whole pixels inside the fill.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, std::max (0.0f, r.getWidth() - 1.0f),
                            std::max (0.0f, r.getHeight() - 1.0f), 8.0f, 1.0f);
    // A small accent bar at (10, 8), 3 x 10 px, marks the title, which starts 18 px in, within a
    // 26 px strip.
    g.setColour (theme.accent.withAlpha (static_cast<juce::uint8> (0xBF)));
    g.fillRoundedRectangle (r.getX() + 10.0f, r.getY() + 8.0f, 3.0f, 10.0f, 1.5f);

    g.setFont (juce::Font (juce::FontOptions (9.5f, juce::Font::bold)));
    g.setColour (theme.textDim);
    g.drawText (title, juce::Rectangle<float> (r.getX() + 18.0f, r.getY(), std::max (0.0f, r.getWidth() - 18.0f), 26.0f),
                juce::Justification::centredLeft, true);
}

bool MainEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool noModifier = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());

    // Escape is only claimed while the instance panel is open; otherwise it falls through and the
    // method returns false.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && noModifier && instancePanel.isVisible())
    {
        closeInstancePanel();
        return true;
    }
    // Either case of S with exactly the command modifier, as KeyPress equality compares.
    if (key == juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0))
    {
        presetBrowser.showSaveForm();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::leftKey) && noModifier)
    {
        stepPreset (-1);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::rightKey) && noModifier)
    {
        stepPreset (+1);
        return true;
    }
    const auto typed = key.getTextCharacter();
    // Either case is taken, so Shift+A also selects slot A.
    if (typed == 'a' || typed == 'A' || typed == 'b' || typed == 'B')
    {
        selectSlot (typed == 'a' || typed == 'A' ? 0 : 1);
        return true;
    }
    // Without a freeze parameter F is not handled and passes on to the next handler.
    if ((typed == 'f' || typed == 'F') && freezeParam != nullptr)
    {
        toggleAsGesture (freezeParam);
        return true;
    }
    return false;
}

void MainEditor::closeInstancePanel()
{
    // hide() reports the closing through onClose, which turns the button off.
    instancePanel.hide();
}

void MainEditor::togglePresetBrowser()
{
    // The instance panel is closed first, and toggleInstancePanel closes the browser, so the two
    // overlays are never open together.
    closeInstancePanel();
    if (presetBrowser.isVisible())
        presetBrowser.setVisible (false);
    else
        presetBrowser.show();
}

void MainEditor::showSaveForm()
{
    closeInstancePanel();
    presetBrowser.showSaveForm();
}

void MainEditor::toggleInstancePanel()
{
    if (instancePanel.isVisible())
    {
        closeInstancePanel();
        return;
    }
    if (presetBrowser.isVisible())
        presetBrowser.close();
    instancePanel.show();
}

void MainEditor::selectSlot (int slot)
{
    // Button states are then read back from abSlots.active rather than from slot.
    abSlots.select (slot);
    updateABButtons();
}

void MainEditor::updateABButtons()
{
    buttonA.setToggleState (abSlots.active == 0, juce::dontSendNotification);
    buttonB.setToggleState (abSlots.active != 0, juce::dontSendNotification);
}

void MainEditor::stepPreset (int delta)
{
    const auto& presets = presetLibrary.getPresets();
    const int n = static_cast<int> (presets.size());
    if (n == 0)
        return;
    // Wraps any int into 0..n-1; with n = 5, wrap(-1) = ((-1 % 5) + 5) % 5 = 4 and wrap(5) = 0.
    const auto wrap = [n] (int index) { return ((index % n) + n) % n; };

    // The current preset is found by id; found stays -1 when no preset has been loaded yet or the
    // current one has left the list.
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i)
        if (presets[static_cast<size_t> (i)].id == currentPresetId)
            found = i;

    // With 5 presets and the current at 4, +1 lands on 0. With none current, -1 starts at 4 and +1
    // starts at 0.
    int target = found >= 0 ? wrap (found + delta) : (delta <= 0 ? n - 1 : 0);
    const int direction = delta > 0 ? 1 : -1;
    // An entry that will not load (say a damaged user file) is passed over, so stepping never
    // sticks on it; each entry is tried at most once.
    for (int tried = 0; tried < n; ++tried, target = wrap (target + direction))
    {
        const auto entry = presets[static_cast<size_t> (target)];
        if (presetLibrary.loadPreset (entry))
        {
            setCurrentPreset (entry);
            return;
        }
    }
}

void MainEditor::setCurrentPreset (const PresetInfo& info)
{
    // Only the id and name are kept; the id is what stepPreset matches next time.
    currentPresetId = info.id;
    presetNameButton.setButtonText (info.name);
}

juce::PopupMenu MainEditor::buildMainMenu() const
{
    juce::PopupMenu menu;
    // IDs 1 and 2 are the fixed items and 100 + i is theme i; handleMainMenuResult decodes the
    // same numbers.
    menu.addItem (1, abSlots.active == 0 ? "Copy A to B" : "Copy B to A");
    // Ticked when the normalised value is above 0.5.
    menu.addItem (2, "Tail Lock", true, tailLockParam != nullptr && tailLockParam->getValue() > 0.5f);
    juce::PopupMenu themes;
    for (size_t i = 0; i < themeNames.size(); ++i)
        themes.addItem (100 + static_cast<int> (i), themeNames[i], true, currentThemeIndex == static_cast<int> (i));
    menu.addSubMenu ("Theme", themes);
    return menu;
}

void MainEditor::showMainMenu()
{
    // The result arrives after the menu closes, when the editor may already be gone, so the
    // callback holds a SafePointer.
    showThemedMenu (buildMainMenu(), juce::PopupMenu::Options().withTargetComponent (&menuButton),
                    [editor = juce::Component::SafePointer<MainEditor> (this)] (int result)
                    {
                        if (auto* e = editor.getComponent())
                            e->handleMainMenuResult (result);
                    });
}

void MainEditor::handleMainMenuResult (int result)
{
    // A dismissed menu gives 0, which matches no branch.
    if (result == 1)
    {
        abSlots.copyToOther();
    }
    else if (result == 2)
    {
        toggleAsGesture (tailLockParam);
    }
    else if (result >= 100)
    {
        // Result 102 selects theme index 2.
        const int index = result - 100;
        selectTheme (index);
        // Written at once; when it cannot be, the theme still changes for this session.
        SettingsFile().update ([index] (juce::PropertySet& settings) { settings.setValue ("theme", index); });
        themeLookAndFeel.applyPalette();
        // Tells this editor and all its children to recolour; this editor's own lookAndFeelChanged
        // calls applyThemeColours.
        sendLookAndFeelChange();
    }
}

void MainEditor::toggleAsGesture (juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return;
    // The begin/end pair makes the flip one gesture for the host.
    parameter->beginChangeGesture();
    // Above 0.5 goes to 0, otherwise to 1: a value of 1.0 becomes 0.0, and 0.3 becomes 1.0.
    parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
    parameter->endChangeGesture();
}

void MainEditor::setInstanceCount (int count)
{
    // A count of 3 reads "INSTANCES 3".
    instancesButton.setButtonText ("INSTANCES " + juce::String (count));
}

void MainEditor::instancesPanelClosed()
{
    // dontSendNotification keeps onClick, and so toggleInstancePanel, from running again.
    instancesButton.setToggleState (false, juce::dontSendNotification);
}

} // namespace vantrel
