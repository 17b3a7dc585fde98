#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vantrel
{

// Where everything of the main editor goes at a given window size: pure functions, so the layout
// can be checked without building a single component.
struct HeaderLayout
{
    juce::Rectangle<int> buttonA, buttonB, prevPreset, presetName, nextPreset, save, bypass, instances, menu;
};

struct MainEditorLayout
{
    int headerHeight = 0;
    HeaderLayout header;
    juce::Rectangle<int> presetBrowser, instancePanel;
    juce::Rectangle<int> eqGraph, mainSection, utilitySection;
};

MainEditorLayout layoutMainEditor (int width, int height);

// A section's panel less its margin and the painted title: where its controls go.
juce::Rectangle<int> sectionGridArea (juce::Rectangle<int> section);

// Column shares of the two sections' grids, in the order their controls are placed.
inline const std::vector<int> mainSectionColumns { 10, 10, 15, 10, 10 };
inline const std::vector<int> utilitySectionColumns { 10, 18, 18, 10, 10, 18 };

// Lays the components out left to right in one row of the grid area, one per column share
// (10 px between cells); a null component leaves its cell empty.
void layoutSectionGrid (const std::vector<juce::Component*>& components,
                        const std::vector<int>& columns,
                        juce::Rectangle<int> area);

// The cells that layoutSectionGrid gives, for checking and for cells whose control is missing.
std::vector<juce::Rectangle<int>> sectionGridCells (const std::vector<int>& columns, juce::Rectangle<int> area);

} // namespace vantrel
