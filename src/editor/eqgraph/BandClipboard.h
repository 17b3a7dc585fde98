#pragma once

#include <juce_core/juce_core.h>

namespace vantrel
{

// Where copied bands go: the system clipboard in the plug-in, a plain string in tests.
class BandClipboard
{
public:
    virtual ~BandClipboard() = default;
    virtual juce::String getText() const = 0;
    virtual void setText (const juce::String& text) = 0;
};

class SystemBandClipboard final : public BandClipboard
{
public:
    juce::String getText() const override;
    void setText (const juce::String& text) override;
};

class MemoryBandClipboard final : public BandClipboard
{
public:
    juce::String getText() const override { return text; }
    void setText (const juce::String& newText) override { text = newText; }

private:
    juce::String text;
};

} // namespace vantrel
