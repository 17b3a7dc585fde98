#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>
#include <vector>

// What a host sees of parameter changes: gesture begins, value changes and gesture ends, in order.
struct GestureEvent
{
    enum Kind { begin, change, end };
    Kind kind;
    int parameterIndex;
    float value = 0.0f;

    friend bool operator== (const GestureEvent& a, const GestureEvent& b)
    {
        return a.kind == b.kind && a.parameterIndex == b.parameterIndex && (a.kind != change || a.value == b.value);
    }

    friend void PrintTo (const GestureEvent& e, std::ostream* os)
    {
        static const char* names[] = { "begin", "change", "end" };
        *os << names[e.kind] << " #" << e.parameterIndex;
        if (e.kind == change)
            *os << " = " << e.value;
    }
};

class GestureRecorder final : public juce::AudioProcessorListener
{
public:
    explicit GestureRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~GestureRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        events.push_back ({ GestureEvent::change, index, newValue });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ GestureEvent::begin, index });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ GestureEvent::end, index });
    }

    int count (GestureEvent::Kind kind, int index) const
    {
        int n = 0;
        for (const auto& e : events)
            n += (e.kind == kind && e.parameterIndex == index) ? 1 : 0;
        return n;
    }

    std::vector<GestureEvent> events;

private:
    juce::AudioProcessor& processor;
};
