/*
 * Exposes one instance's quick-control parameters to editors through a locked endpoint. The
 * constructor keeps only the quick-control ids the tree actually has, and every request goes
 * through findParameter, which refuses unknown ids and everything after disconnect. Writes need a
 * token from beginGesture, with at most one open per id, and setValue and endGesture must present
 * it. disconnect ends any gestures still open and drops the tree for good.
 */
#include "ApvtsInstanceEndpoint.h"

#include <cmath>

namespace vantrel::instances
{

ApvtsInstanceEndpoint::ApvtsInstanceEndpoint (juce::AudioProcessorValueTreeState& tree, InstanceDescriptor descriptor)
    : apvts (&tree)
{
    info.instanceId = juce::Uuid().toString();
    info.descriptor = std::move (descriptor);

    for (const auto& control : info.descriptor.quickControls)
        if (auto* parameter = tree.getParameter (control.parameterId))
            parameters.emplace (control.parameterId, parameter);  // of two controls on one id the first wins
}

ApvtsInstanceEndpoint::~ApvtsInstanceEndpoint()
{
    disconnect();
}

InstanceInfo ApvtsInstanceEndpoint::getInfo() const
{
    const juce::ScopedLock scope (lock);
    return info;
}

bool ApvtsInstanceEndpoint::isConnected() const
{
    const juce::ScopedLock scope (lock);
    return apvts != nullptr;
}

std::optional<float> ApvtsInstanceEndpoint::getValue (const juce::String& parameterId) const
{
    const juce::ScopedLock scope (lock);
    if (auto* parameter = findParameter (parameterId))
        return parameter->getValue();
    return std::nullopt;
}

juce::String ApvtsInstanceEndpoint::getValueText (const juce::String& parameterId, float normalisedValue) const
{
    const juce::ScopedLock scope (lock);
    auto* parameter = findParameter (parameterId);
    if (parameter == nullptr || ! std::isfinite (normalisedValue))
        return {};
    // The value is clamped into 0..1 first, and 48 is the longest text asked of the parameter.
    return parameter->getText (juce::jlimit (0.0f, 1.0f, normalisedValue), 48);
}

std::optional<std::uint64_t> ApvtsInstanceEndpoint::beginGesture (const juce::String& parameterId)
{
    const juce::ScopedLock scope (lock);
    auto* parameter = findParameter (parameterId);
    // A second begin on an id whose gesture is still open is refused, so two editors cannot
    // interleave writes on the same parameter.
    if (parameter == nullptr || openGestures.count (parameterId) != 0)
        return std::nullopt;

    const auto token = nextGestureToken;
    nextGestureToken = tokenAfter (token);
    openGestures.emplace (parameterId, token);
    parameter->beginChangeGesture();
    return token;
}

bool ApvtsInstanceEndpoint::setValue (const juce::String& parameterId, std::uint64_t token, float normalisedValue)
{
    const juce::ScopedLock scope (lock);
    auto* parameter = findParameter (parameterId);
    // The token must match the open gesture on this id. A non-finite value is refused, while a
    // finite out-of-range value is clamped below.
    if (parameter == nullptr || ! holdsGesture (parameterId, token) || ! std::isfinite (normalisedValue))
        return false;

    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
    return true;
}

bool ApvtsInstanceEndpoint::endGesture (const juce::String& parameterId, std::uint64_t token)
{
    const juce::ScopedLock scope (lock);
    auto* parameter = findParameter (parameterId);
    if (parameter == nullptr || ! holdsGesture (parameterId, token))
        return false;

    openGestures.erase (parameterId);
    parameter->endChangeGesture();
    return true;
}

bool ApvtsInstanceEndpoint::setTrackInfo (TrackInfo track)
{
    const juce::ScopedLock scope (lock);
    // An unchanged track returns false without touching info.
    if (info.track == track)
        return false;
    info.track = std::move (track);
    return true;
}

void ApvtsInstanceEndpoint::disconnect()
{
    const juce::ScopedLock scope (lock);
    if (apvts == nullptr)
        return;

    // The map is ordered by identifier, so gestures end in ascending identifier order.
    std::vector<juce::RangedAudioParameter*> gesturesToEnd;
    for (const auto& [parameterId, token] : openGestures)
        gesturesToEnd.push_back (parameters.at (parameterId));

    openGestures.clear();
    parameters.clear();
    apvts = nullptr;

    // State is cleared before the gestures end, so a call that reaches this endpoint again from
    // inside endChangeGesture on this thread finds it disconnected and is refused, since the lock
    // is re-entrant.
    for (auto* parameter : gesturesToEnd)
        parameter->endChangeGesture();
}

std::uint64_t ApvtsInstanceEndpoint::tokenAfter (std::uint64_t token) noexcept
{
    const auto next = token + 1;
    // The largest value wraps to 1 rather than 0, so 0 never appears as a token.
    return next == 0 ? 1 : next;
}

juce::RangedAudioParameter* ApvtsInstanceEndpoint::findParameter (const juce::String& parameterId) const
{
    if (apvts == nullptr)
        return nullptr;
    const auto found = parameters.find (parameterId);
    return found != parameters.end() ? found->second : nullptr;
}

bool ApvtsInstanceEndpoint::holdsGesture (const juce::String& parameterId, std::uint64_t token) const
{
    const auto found = openGestures.find (parameterId);
    // A stale token from an earlier gesture on the same id fails, because each begin takes a fresh
    // token.
    return found != openGestures.end() && found->second == token;
}

} // namespace vantrel::instances
