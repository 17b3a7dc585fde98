#include "InstancePanelPalette.h"

#include <cmath>

namespace vantrel::instances
{
namespace
{
// The sRGB transfer curve undone: how much light a channel really gives.
float linearChannel (juce::uint8 channel)
{
    const float x = static_cast<float> (channel) / 255.0f;
    return x <= 0.04045f ? x / 12.92f : std::pow ((x + 0.055f) / 1.055f, 2.4f);
}
} // namespace

juce::Colour contrastingTextColour (juce::Colour background)
{
    const float luminance = 0.2126f * linearChannel (background.getRed()) + 0.7152f * linearChannel (background.getGreen())
                          + 0.0722f * linearChannel (background.getBlue());
    // Above this, black text has the higher contrast ratio.
    return luminance > 0.17913f ? panelPalette::black : panelPalette::white;
}

} // namespace vantrel::instances
