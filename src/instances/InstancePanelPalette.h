#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantrel::instances
{

// The instance panel's own dark palette: it does not follow the editor's themes, so every editor
// in the process shows other instances the same way.
namespace panelPalette
{
inline const juce::Colour background { 0xff090b10 };
inline const juce::Colour surface { 0xff14171e };
inline const juce::Colour outline { 0xff303744 };
inline const juce::Colour accent { 0xff22b8ff };
inline const juce::Colour text { 0xfff1f4f7 };
inline const juce::Colour textDim { 0xff9aa4b2 };
inline const juce::Colour cardFill { 0xff10131a };
inline const juce::Colour ownCardFill { 0xff171c25 };
inline const juce::Colour warning { 0xffffb45e };
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour transparent { 0x00000000 };
} // namespace panelPalette

// Black or white, whichever reads better on `background` (its alpha is ignored).
juce::Colour contrastingTextColour (juce::Colour background);

} // namespace vantrel::instances
