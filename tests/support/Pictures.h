#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

// Whether two pictures are the same size and alike in every pixel.
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// How many pixels of an area are near a colour (their red, green and blue differences add up to less than 40).
inline int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const int distance = std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                               + std::abs (p.getBlue() - colour.getBlue());
            count += distance < 40 ? 1 : 0;
        }
    return count;
}
