/*
 * Builds, lays out and paints one instance's card in the list. The card shares ownership of the
 * instance's endpoint and creates one CompactParameterControl per published quick control, but
 * only when the peer is operable. The panel drives it from outside: updateFromEndpoint on each
 * visible timer tick, and releaseGestures before hiding. paint draws the card frame, an optional
 * group stripe, the name, a "THIS" badge on the own instance, and a status line. resized arranges
 * the controls in a grid below the 41-pixel title area.
 */
#include "InstanceCard.h"

#include "CompactParameterControl.h"
#include "InstancePanelPalette.h"

namespace vantrel::instances
{

InstanceListPanel::InstanceCard::InstanceCard (InstanceListEntry entry, const juce::String& ownInstanceId,
                                               std::optional<juce::Colour> colourOfGroup)
    : endpoint (std::move (entry.endpoint)),
      info (std::move (entry.info)),
      displayName (std::move (entry.displayName)),
      groupColour (colourOfGroup)
{
    isOwnInstance = info.instanceId == ownInstanceId;
    // This requires a non-null endpoint and protocol 1.0 or 1.1. An incompatible card creates no
    // controls, so resized returns early and paint shows the protocol warning instead.
    compatible = isOperablePeer (endpoint, info.descriptor);

    if (! compatible)
        return;

    for (const auto& quickControl : info.descriptor.quickControls)
    {
        // Every control shares the card's endpoint, so a control can keep using it as long as the
        // control lives.
        auto control = std::make_unique<CompactParameterControl> (endpoint, quickControl);
        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }
}

InstanceListPanel::InstanceCard::~InstanceCard() = default;

void InstanceListPanel::InstanceCard::updateFromEndpoint()
{
    // A null endpoint is never compatible, so such a card has no controls to refresh and is not
    // repainted here.
    if (endpoint == nullptr)
        return;
    for (auto& control : controls)
        control->updateFromEndpoint();
    repaint();
}

void InstanceListPanel::InstanceCard::releaseGestures()
{
    for (auto& control : controls)
        control->releaseGesture();
}

void InstanceListPanel::InstanceCard::paint (juce::Graphics& g)
{
    using namespace panelPalette;
    const int w = getWidth(), h = getHeight();
    const auto bounds = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0));
    // The group colour is drawn fully opaque whatever its own alpha, and it replaces the outline
    // colour of both own and other cards.
    const auto shownGroupColour = groupColour.has_value() ? std::optional (groupColour->withAlpha (1.0f)) : std::nullopt;

    g.setColour (isOwnInstance ? ownCardFill : cardFill);
    g.fillRoundedRectangle (bounds, 8.0f);

    g.setColour (shownGroupColour.value_or (isOwnInstance ? accent : outline));
    g.drawRoundedRectangle (bounds, 8.0f, isOwnInstance ? 1.6f : 1.0f);

    if (shownGroupColour.has_value())
    {
        g.setColour (*shownGroupColour);
        // This is a thin stripe near the top edge, at most 3 pixels high, inset 8 pixels on each
        // side.
        g.fillRoundedRectangle (8.0f, 5.0f, (float) juce::jmax (w - 16, 0), (float) juce::jmin (juce::jmax (h - 10, 0), 3), 1.5f);
    }

    int nameWidth = juce::jmax (w - 28, 0);
    if (isOwnInstance)
        nameWidth -= juce::jmin (nameWidth, 48);
    g.setColour (text);
    g.setFont (juce::FontOptions (13.0f, juce::Font::bold));
    g.drawText (displayName, 14, 6, nameWidth, juce::jmin (juce::jmax (h - 12, 0), 31), juce::Justification::centredLeft, true);

    if (isOwnInstance)
    {
        const auto badge = shownGroupColour.value_or (accent);
        const int bx = juce::jmax (w - 24, 0);
        const int bw = juce::jmin (bx, 42);
        const int bh = juce::jmin (juce::jmax (h - 16, 0), 22);
        // At w = 300: bx = 276 and bw = 42, so the badge spans x 246 to 288, its right edge 12
        // pixels from the card's edge.
        const auto badgeArea = juce::Rectangle<int> (bx - bw + 12, 8, bw, bh);
        g.setColour (badge);
        g.fillRoundedRectangle (badgeArea.toFloat(), 5.0f);
        g.setColour (contrastingTextColour (badge));
        g.setFont (juce::FontOptions (9.0f, juce::Font::bold));
        g.drawText ("THIS", badgeArea, juce::Justification::centred, true);
    }

    if (! compatible)
    {
        g.setColour (warning);
        g.setFont (juce::FontOptions (12.0f));
        g.drawText ("This plug-in requires a newer Vantrel Instance List protocol.", 14, 52, juce::jmax (w - 28, 0),
                    juce::jmax (h - 66, 0), juce::Justification::centredLeft, true);
    }
    else if (endpoint == nullptr || ! endpoint->isConnected())
    {
        g.setColour (textDim);
        g.setFont (juce::FontOptions (12.0f));
        g.drawText ("Instance disconnected", 0, 38, w, juce::jmax (h - 38, 0), juce::Justification::centred, true);
    }
}

void InstanceListPanel::InstanceCard::resized()
{
    if (controls.empty())
        return;

    const int n = static_cast<int> (controls.size());
    const auto area = juce::Rectangle<int> (10, 41, juce::jmax (getWidth() - 20, 0), juce::jmax (getHeight() - 46, 0));
    // Cells are at least 86 pixels wide. Example: width 300 gives (280) / 86 = 3 per row, so 7
    // controls need 3 rows.
    const int perRow = juce::jmax ((getWidth() - 20) / 86, 1);
    const int rows = (n + perRow - 1) / perRow;
    const int rowHeight = area.getHeight() / rows;
    const int columnWidth = area.getWidth() / perRow;

    for (int i = 0; i < n; ++i)
    {
        // Continuing the example with height 200: the area is 154 high, so rowHeight = 51 and
        // columnWidth = 93. Control 4 lands at x 103, y 92, with bounds (106, 93, 87, 49).
        const int x = 10 + (i % perRow) * columnWidth;
        const int y = area.getY() + (i / perRow) * rowHeight;
        // This clips the last column to the area's right edge. Each cell then loses a 3-pixel gap
        // on each side and 1 pixel top and bottom.
        const int cellWidth = juce::jmin (columnWidth, area.getRight() - x);
        controls[(size_t) i]->setBounds (x + 3, y + 1, juce::jmax (cellWidth - 6, 0), juce::jmax (rowHeight - 2, 0));
    }
}

} // namespace vantrel::instances
