/*
 * Records, in arrival order, each gesture begin, value change and gesture end that a processor
 * reports to its listeners. It also checks that the sequence is one a host recording automation by
 * gesture can accept. The recorder registers itself on construction and removes itself on
 * destruction, so it must not outlive the processor it watches. Tests read events directly, count
 * one kind per parameter, or call gesturesAlternate. Its failure message names the offending
 * parameter and prints that parameter's whole history.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

// What a host sees of parameter changes: gesture begins, value changes and gesture ends, in order.
struct GestureEvent
{
    enum Kind { begin, change, end };
    Kind kind;
    int parameterIndex;
    // Meaningful only for a change; begins and ends leave it at 0.
    float value = 0.0f;

    // The value is compared only for changes, so expected begin and end events can leave it out.
    friend bool operator== (const GestureEvent& a, const GestureEvent& b)
    {
        return a.kind == b.kind && a.parameterIndex == b.parameterIndex && (a.kind != change || a.value == b.value);
    }

    // Google Test calls this to print events in failure messages, including those built by
    // describe.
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
        // newValue is the normalised 0 to 1 value that listeners receive, so expectations must be
        // written in normalised terms.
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

    enum class OpenAtEnd { fails, allowed };

    // What a host that records automation by gesture can take: per parameter, begin and end
    // strictly alternate starting with a begin, and every change lies inside a gesture of its own
    // parameter. A gesture still open at the end fails unless allowed (a check in mid-drag).
    ::testing::AssertionResult gesturesAlternate (OpenAtEnd openAtEnd = OpenAtEnd::fails) const
    {
        // operator[] adds a missing parameter as closed (false), so a parameter's first event is
        // checked against a closed gesture.
        std::map<int, bool> open;
        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& e = events[i];
            bool& isOpen = open[e.parameterIndex];
            const char* fault = nullptr;
            if (e.kind == GestureEvent::begin)
                fault = isOpen ? "a begin inside an open gesture" : nullptr;
            else if (e.kind == GestureEvent::end)
                fault = isOpen ? nullptr : "an end without a begin";
            else
                fault = isOpen ? nullptr : "a change outside a gesture";
            if (fault != nullptr)
                return ::testing::AssertionFailure() << fault << " at event " << i << " on " << describe (e.parameterIndex);
            // Only begins and ends change the state; a change leaves the gesture as it is.
            if (e.kind != GestureEvent::change)
                isOpen = e.kind == GestureEvent::begin;
        }
        // With OpenAtEnd::allowed, a gesture still open after the last event is accepted; this
        // suits a check made in the middle of a drag.
        if (openAtEnd == OpenAtEnd::fails)
            for (const auto& [index, isOpen] : open)
                if (isOpen)
                    return ::testing::AssertionFailure() << "a gesture left open on " << describe (index);
        return ::testing::AssertionSuccess();
    }

    std::vector<GestureEvent> events;

private:
    juce::AudioProcessor& processor;

    // The parameter's name and everything the host saw of it.
    std::string describe (int index) const
    {
        std::string text = "#" + std::to_string (index);
        // An index that names no parameter yields a null pointer here, so the text keeps only the
        // number.
        if (auto* parameter = processor.getParameters()[index])
            text += " (" + parameter->getName (64).toStdString() + ")";
        std::vector<GestureEvent> own;
        for (const auto& e : events)
            if (e.parameterIndex == index)
                own.push_back (e);
        // Prints the parameter's own events through PrintTo, so the failing order is shown
        // alongside the name.
        return text + ": " + ::testing::PrintToString (own);
    }
};
