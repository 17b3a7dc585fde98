#pragma once

#include "ChoiceBinding.h"
#include "Knob.h"
#include "OwnedCallOut.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace vantrel
{

// The FREEZE button (a toggle in "Latch" and "Infinite Hold", held in "Momentary"), the freeze
// mode, and a "..." button that opens the fade in and fade out times in a call-out box.
class FreezePanel : public juce::Component
{
public:
    class FreezeButton : public juce::TextButton
    {
    public:
        explicit FreezeButton (FreezePanel& owner);

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void visibilityChanged() override;

        // Ends a Momentary hold that will never see its release: freeze back to 0, gesture closed.
        void releaseHold();
        bool isHeld() const noexcept { return momentaryHeld; }

    private:
        FreezePanel& owner;
        bool momentaryHeld = false;
    };

    explicit FreezePanel (juce::AudioProcessorValueTreeState& apvts);
    ~FreezePanel() override;

    void toggleFreeze();
    void showFadeContent();
    // The open "..." box, if any.
    juce::CallOutBox* getFadeBox() const noexcept { return fades.getBox(); }

    void lookAndFeelChanged() override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState* apvts;
    std::atomic<float>* freezeModeValue = nullptr;

public:
    FreezeButton freezeButton { *this };
    juce::ComboBox modeBox;
    juce::TextButton moreButton { "...", "Freeze fade in / fade out times" };

private:
    std::unique_ptr<juce::ParameterAttachment> freezeAttachment;
    std::unique_ptr<ComboBoxAttachment> modeAttachment;
    OwnedCallOut fades;

    bool isMomentary() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreezePanel)
};

} // namespace vantrel
