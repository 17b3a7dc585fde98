/*
 * Turns one TrackGroup into a panel component. The constructor takes ownership of the group's
 * entries, wraps each in an InstanceCard and notes whether any entry is this instance.
 * computeLayout derives the label column width, column count, card width and per-row heights from
 * a width. resized places the cards from that layout, and paint draws the frame and label column
 * from the same labelWidth, so the label column ends 8 px before the cards begin.
 */
#include "TrackGroupComponent.h"

#include "InstanceCard.h"
#include "InstancePanelPalette.h"

namespace vantrel::instances
{
namespace
{
constexpr int cardGap = 8;
constexpr int controlCellWidth = 86;
constexpr int controlRowHeight = 108;
constexpr int cardWithoutControlsHeight = 78;
constexpr int minimumGroupHeight = 96;

// Cards without controls take a fixed 78 px. Otherwise controls wrap into rows of 86-px cells
// across the card width less 20, each row adding 108 px, plus 48 for the rest of the card. A
// 300-px card fits 280 / 86 = 3 controls per row, so 7 controls take 3 rows and 3 x 108 + 48 = 372
// px.
int cardHeight (const InstanceListPanel::InstanceCard& card, int cardWidth)
{
    const int n = static_cast<int> (card.getControls().size());
    if (n == 0)
        return cardWithoutControlsHeight;
    const int perRow = juce::jmax ((cardWidth - 20) / controlCellWidth, 1);
    return (n + perRow - 1) / perRow * controlRowHeight + 48;
}
} // namespace

InstanceListPanel::TrackGroupComponent::TrackGroupComponent (TrackGroup group, const juce::String& ownInstanceId)
    : name (std::move (group.name)), colour (group.colour), entryCount (static_cast<int> (group.entries.size()))
{
    // The own-instance check reads every entry before the next loop moves each one into its card.
    for (const auto& entry : group.entries)
        containsOwnInstance = containsOwnInstance || entry.info.instanceId == ownInstanceId;

    for (auto& entry : group.entries)
    {
        auto card = std::make_unique<InstanceCard> (std::move (entry), ownInstanceId, colour);
        addAndMakeVisible (*card);
        cards.push_back (std::move (card));
    }
}

InstanceListPanel::TrackGroupComponent::~TrackGroupComponent() = default;

// At width 1000, labelWidth = 132 (1000 / 7 = 142, capped), cardsX = 140, available = 852, columns
// = 860 / 328 = 2 and cardWidth = (852 - 16 + 8) / 2 = 422, so two cards and one gap fill exactly
// 852.
InstanceListPanel::TrackGroupComponent::Layout InstanceListPanel::TrackGroupComponent::computeLayout (int width) const
{
    Layout layout;
    layout.labelWidth = juce::jlimit (112, 132, width / 7);
    layout.cardsX = layout.labelWidth + 8;
    const int available = juce::jmax (width - layout.labelWidth - 16, 100);
    // n columns fit when n x 328 - 8 <= available, which keeps cards at least 320 px wide unless
    // only one column fits.
    layout.columns = juce::jmax ((available + cardGap) / 328, 1);
    layout.cardWidth = juce::jmax ((available - cardGap * layout.columns + cardGap) / layout.columns, 100);

    for (size_t first = 0; first < cards.size(); first += (size_t) layout.columns)
    {
        int rowHeight = 0;
        for (size_t i = first; i < juce::jmin (cards.size(), first + (size_t) layout.columns); ++i)
            rowHeight = juce::jmax (rowHeight, cardHeight (*cards[i], layout.cardWidth));
        layout.rowHeights.push_back (rowHeight);
    }

    int rowsHeight = 0;
    for (const int rowHeight : layout.rowHeights)
        rowsHeight += rowHeight;
    const int rows = static_cast<int> (layout.rowHeights.size());
    // Rows plus the gaps between them plus 8 px above and below, floored at 96. With no cards this
    // is 0 - 8 + 16 = 8, so the floor gives 96.
    layout.height = juce::jmax (rowsHeight + cardGap * (rows - 1) + 16, minimumGroupHeight);
    return layout;
}

void InstanceListPanel::TrackGroupComponent::resized()
{
    const auto layout = computeLayout (getWidth());
    int y = 8;
    for (size_t row = 0; row < layout.rowHeights.size(); ++row)
    {
        int x = layout.cardsX;
        for (size_t column = 0; column < (size_t) layout.columns; ++column)
        {
            const auto index = row * (size_t) layout.columns + column;
            if (index >= cards.size())
                break;
            cards[index]->setBounds (x, y, layout.cardWidth, layout.rowHeights[row]);
            x += layout.cardWidth + cardGap;
        }
        y += layout.rowHeights[row] + cardGap;
    }
}

void InstanceListPanel::TrackGroupComponent::paint (juce::Graphics& g)
{
    using namespace panelPalette;
    const int w = getWidth(), h = getHeight();
    // Inset by half a pixel so the 1-px outline falls on whole pixels; jmax keeps sizes
    // non-negative.
    const auto bounds = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0));
    const auto shownColour = colour.has_value() ? std::optional (colour->withAlpha (1.0f)) : std::nullopt;
    const int labelWidth = computeLayout (w).labelWidth;

    g.setColour (surface);
    g.fillRoundedRectangle (bounds, 9.0f);

    // A track colour wins over the own-instance accent, so with a colour only the thicker stroke
    // marks this instance.
    g.setColour (shownColour.value_or (containsOwnInstance ? accent : outline));
    g.drawRoundedRectangle (bounds, 9.0f, containsOwnInstance ? 1.4f : 1.0f);

    int lw = juce::jmin (w, labelWidth);
    const auto labelText = shownColour.has_value() ? contrastingTextColour (*shownColour) : text;
    g.setColour (shownColour.value_or (surface));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (lw - 2, 0), (float) juce::jmax (h - 2, 0), 8.0f);

    int stripe = 0;
    // Without a track colour, a 5-px accent stripe is drawn and the text shifts past it.
    if (! shownColour.has_value())
    {
        stripe = juce::jmin (lw, 5);
        g.setColour (accent);
        g.fillRoundedRectangle (0.0f, 7.0f, (float) stripe, (float) juce::jmax (h - 14, 0), 2.5f);
        lw -= stripe;
    }

    auto textArea = juce::Rectangle<int> (stripe + 10, 10, juce::jmax (lw - 20, 0), juce::jmax (h - 20, 0));
    // The bottom 24 px, or less in a short group, hold the count line; the name gets the rest.
    const auto countLine = textArea.removeFromBottom (juce::jmin (24, textArea.getHeight()));

    g.setColour (labelText);
    g.setFont (juce::FontOptions (13.0f, juce::Font::bold));
    g.drawFittedText (name, textArea, juce::Justification::centredLeft, 3, 0.85f);

    g.setColour (shownColour.has_value() ? labelText : textDim);
    g.setFont (juce::FontOptions (10.0f));
    g.drawText (juce::String (entryCount) + (entryCount == 1 ? " Vantrel plug-in" : " Vantrel plug-ins"), countLine,
                juce::Justification::centredLeft, true);

    if (containsOwnInstance)
    {
        g.setColour (labelText);
        g.fillEllipse ((float) (labelWidth - 15), 11.0f, 6.0f, 6.0f);
    }
}

} // namespace vantrel::instances
