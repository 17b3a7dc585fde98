#pragma once

// Real processors on host tracks, the instance panel's parts found by what they show, and mouse
// events sent the way the framework delivers them.
#include "instances/CompactParameterControl.h"
#include "instances/InstanceCard.h"
#include "instances/InstanceListPanel.h"
#include "instances/LocalInstanceRegistry.h"
#include "instances/TrackGroupComponent.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

namespace panel_test
{
using namespace vantrel::instances;
using vantrel::VantrelReverbProcessor;

// What a host reports when it puts the instance on a track.
inline void placeOnTrack (VantrelReverbProcessor& processor, const juce::String& name, juce::Colour colour)
{
    juce::AudioProcessor::TrackProperties properties;
    properties.name = name;
    properties.colour = colour;
    processor.updateTrackProperties (properties);
}

inline int parameterIndex (VantrelReverbProcessor& processor, const juce::String& id)
{
    return processor.apvts.getParameter (id)->getParameterIndex();
}

inline std::shared_ptr<InstanceEndpoint> listedEndpoint (const juce::String& instanceId)
{
    for (auto& handle : LocalInstanceRegistry::getInstance().getInstances())
        if (handle.endpoint->getInfo().instanceId == instanceId)
            return handle.endpoint;
    return nullptr;
}

inline InstanceListPanel::InstanceCard* findCard (const InstanceListPanel& panel, const juce::String& instanceId)
{
    for (auto& group : panel.getGroups())
        for (auto& card : group->getCards())
            if (card->getInfo().instanceId == instanceId)
                return card.get();
    return nullptr;
}

inline CompactParameterControl* findControl (const InstanceListPanel::InstanceCard& card, const juce::String& parameterId)
{
    for (auto& control : card.getControls())
        if (control->getDescriptor().parameterId == parameterId)
            return control.get();
    return nullptr;
}

inline CompactParameterControl* findControl (const InstanceListPanel& panel, const juce::String& instanceId,
                                             const juce::String& parameterId)
{
    auto* card = findCard (panel, instanceId);
    return card != nullptr ? findControl (*card, parameterId) : nullptr;
}

// A left-button event at `position` (local to `target`) of a press that began at `downAt`.
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downAt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f,
                             0.0f, 0.0f, 0.0f, &target, &target, now, downAt, now, 1, position != downAt);
}

// A mouse drag on a slider: press at its centre, move up by each of `upwardSteps` pixels in turn.
// The release is left to the caller, so that a test can do something in the middle of the drag.
inline juce::Point<float> pressAndDragUp (juce::Slider& slider, std::initializer_list<float> upwardSteps)
{
    const auto start = slider.getLocalBounds().getCentre().toFloat();
    slider.mouseDown (mouseEvent (slider, start, start));
    auto position = start;
    for (const float step : upwardSteps)
    {
        position = start.translated (0.0f, -step);
        slider.mouseDrag (mouseEvent (slider, position, start));
    }
    return position;
}

inline void release (juce::Slider& slider, juce::Point<float> at)
{
    const auto start = slider.getLocalBounds().getCentre().toFloat();
    slider.mouseUp (mouseEvent (slider, at, start));
}

// What a click does to a button that toggles its state. (Mouse events reach a button only while
// it is on screen, and a test display without a window manager cannot hold a window.)
inline void click (juce::Button& button)
{
    ASSERT_TRUE (button.getClickingTogglesState());
    button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
}

inline juce::File pictureFolder()
{
    return juce::File (VANTREL_TEST_IMAGES);
}

inline void writePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = pictureFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}
} // namespace panel_test
