#pragma once

#include "ABSlots.h"
#include "DuckPanel.h"
#include "FreezePanel.h"
#include "Knob.h"
#include "KnobBinding.h"
#include "MixControl.h"
#include "SyncKnob.h"
#include "theme/ThemeLookAndFeel.h"
#include "eqgraph/EQGraphComponent.h"
#include "engine/SpectrumFifo.h"
#include "instances/InstanceDirectory.h"
#include "instances/InstanceListPanel.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vantrel
{

// The whole user interface of one instance: the header bar (A/B, preset stepping and name, save,
// bypass, instances, the main menu), the curve editor, the two sections of controls, and the
// preset browser and instance list over them. It reads the processor only through the parameter
// tree, the two spectrum feeds and the instance directory. Message thread only.
class MainEditor final : public juce::Component
{
public:
    MainEditor (juce::AudioProcessorValueTreeState& apvts,
                SpectrumFifo& inputSpectrum,
                SpectrumFifo& outputSpectrum,
                std::function<double()> bpmProvider,
                instances::InstanceDirectory& directory,
                juce::String ownInstanceId);
    ~MainEditor() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Loads the previous (-1) or next (+1) catalogue entry, wrapping at both ends; entries that
    // fail to load are passed over, each tried at most once.
    void stepPreset (int delta);
    // The preset the header names from now on (also the browser's report of a load or save).
    void setCurrentPreset (const PresetInfo& info);
    const juce::String& getCurrentPresetId() const noexcept { return currentPresetId; }

    juce::PopupMenu buildMainMenu() const;
    void showMainMenu();
    void handleMainMenuResult (int result);

    void setInstanceCount (int count);
    void instancesPanelClosed();
    void updateABButtons();
    void applyThemeColours();

    const ABSlots& getABSlots() const noexcept { return abSlots; }

private:
    juce::AudioProcessorValueTreeState& apvts;
    instances::InstanceDirectory& directory;

    ThemeLookAndFeel themeLookAndFeel;
    PresetStore presetStore;
    PresetLibrary presetLibrary;
    ABSlots abSlots;
    EQGraphComponent eqGraph;

    juce::TextButton buttonA { "A" }, buttonB { "B" };
    juce::TextButton prevPresetButton { "<" }, presetNameButton { "Default" }, nextPresetButton { ">" };
    juce::TextButton saveButton { "SAVE" }, bypassButton { "BYPASS" }, instancesButton { "INSTANCES" }, menuButton { "..." };
    juce::String currentPresetId;
    juce::RangedAudioParameter* freezeParam = nullptr;
    juce::RangedAudioParameter* tailLockParam = nullptr;

    Knob brightnessKnob { "Brightness" }, diffusionKnob { "Diffusion" };
    SyncKnob spaceKnob;
    Knob distanceKnob { "Distance" }, decayRateKnob { "Decay Rate" };
    SyncKnob preDelayKnob;
    Knob widthKnob { "Width" }, outputKnob { "Output" };
    FreezePanel freezePanel;
    DuckPanel duckPanel;
    MixControl mixControl;

    juce::Rectangle<int> mainSectionBounds, utilitySectionBounds;
    PresetBrowser presetBrowser;
    instances::InstanceListPanel instancePanel;
    std::vector<std::unique_ptr<SliderAttachment>> attachments;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;

    void attach (const juce::ParameterID& id, Knob& knob, const juce::String& suffix);
    void setKnobTexts();
    void closeInstancePanel();
    void togglePresetBrowser();
    void showSaveForm();
    void toggleInstancePanel();
    void selectSlot (int slot);
    void toggleAsGesture (juce::RangedAudioParameter* parameter);
    void drawSection (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainEditor)
};

} // namespace vantrel
