// The three panes under the browser's top row. They read the browser's state and the current
// theme whenever they paint and keep no copies of either.
#include "PresetBrowser.h"

#include "theme/Theme.h"

namespace vantrel
{
namespace
{
// The same row pitch the browser uses for the column height, so hit tests and painting agree.
constexpr int rowHeight = PresetBrowser::rowHeight;

juce::Font plainFont (float height)
{
    return juce::Font (juce::FontOptions (height));
}

void highlightRow (juce::Graphics& g, int row, int width)
{
    // The highlight is the accent colour at alpha 0x38 out of 255, so the row text stays readable.
    g.setColour (currentTheme.accent.withAlpha (static_cast<juce::uint8> (0x38)));
    g.fillRect (0, row * rowHeight, width, rowHeight);
}

void drawRowText (juce::Graphics& g, const juce::String& text, int x, int y, int width, juce::Justification justification)
{
    // Narrow columns give a width of 0 instead of a negative one, and text that does not fit is
    // cut with an ellipsis.
    g.drawText (text, juce::Rectangle<int> (x, y, juce::jmax (0, width), rowHeight).toFloat(), justification, true);
}

juce::Colour starColour (bool favorite)
{
    // Favourite stars take accent2; all others take the outline colour.
    return favorite ? currentTheme.accent2 : currentTheme.outline;
}
} // namespace

//==============================================================================
PresetBrowser::CategoryColumn::CategoryColumn (PresetBrowser& browser) : owner (browser) {}

bool PresetBrowser::CategoryColumn::inSaveAsRow (juce::Point<int> position) const
{
    // The test covers the bottom 24 px whatever the number of categories, so a category row
    // overlapping it is treated as Save As.
    return position.x >= 0 && position.y >= getHeight() - rowHeight && position.x < getWidth() && position.y < getHeight();
}

void PresetBrowser::CategoryColumn::mouseMove (const juce::MouseEvent& e)
{
    const bool hovered = inSaveAsRow (e.getPosition());
    if (hovered != saveAsHovered)
    {
        saveAsHovered = hovered;
        repaint();
    }
    // Neither Save As nor a point outside the column selects anything. Otherwise the row is y /
    // 24, e.g. y = 50 picks category 2.
    if (hovered || ! getLocalBounds().contains (e.getPosition()))
        return;

    // Passing over a category chooses it; no click needed.
    owner.selectCategory (e.y / rowHeight);
}

void PresetBrowser::CategoryColumn::mouseExit (const juce::MouseEvent&)
{
    // Only the Save As hover needs clearing; the chosen category stays after the pointer leaves.
    if (saveAsHovered)
    {
        saveAsHovered = false;
        repaint();
    }
}

void PresetBrowser::CategoryColumn::mouseDown (const juce::MouseEvent& e)
{
    // Only a click on Save As acts; category rows are chosen by hovering alone.
    if (inSaveAsRow (e.getPosition()))
        owner.setSaveMode (true);
}

void PresetBrowser::CategoryColumn::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme;
    const auto w = getWidth();
    const auto h = getHeight();
    g.setFont (plainFont (13.0f));

    for (int i = 0; i < owner.categories.size(); ++i)
    {
        const bool selected = i == owner.selectedCategory;
        if (selected)
            highlightRow (g, i, w);
        g.setColour (selected ? theme.text : theme.textDim);
        drawRowText (g, owner.categories[i], 10, i * rowHeight, w - 20, juce::Justification::centredLeft);
        // A ">" marks each row at the right edge, 8 px in.
        drawRowText (g, ">", 8, i * rowHeight, w - 16, juce::Justification::centredRight);
    }

    g.setColour (theme.outline);
    // The separator sits 28 px above the bottom, 4 px above the Save As row, and is drawn only
    // when the column is wider than 12 px.
    if (w - 6 > 6)
        g.drawHorizontalLine (h - 28, 6.0f, static_cast<float> (w - 6));

    g.setColour (saveAsHovered ? theme.text : theme.textDim);
    drawRowText (g, "Save As...", 10, h - rowHeight, w - 20, juce::Justification::centredLeft);
}

//==============================================================================
PresetBrowser::PresetColumn::PresetColumn (PresetBrowser& browser) : owner (browser) {}

int PresetBrowser::PresetColumn::rowAt (juce::Point<int> position) const
{
    // Negative y and rows past the list give -1; e.g. y = 70 with 2 presets gives row 2, then -1.
    if (position.y < 0)
        return -1;
    const auto row = position.y / rowHeight;
    return row < static_cast<int> (owner.visiblePresets.size()) ? row : -1;
}

void PresetBrowser::PresetColumn::clearHover()
{
    hoveredRow = -1;
    repaint();
}

void PresetBrowser::PresetColumn::mouseMove (const juce::MouseEvent& e)
{
    // The highlight and the details stay with the last preset passed over until the list changes.
    const auto row = rowAt (e.getPosition());
    // The same row is skipped so the details are not copied again on every pixel of movement. With
    // no mouseExit, leaving the column keeps the last row.
    if (row < 0 || row == hoveredRow)
        return;
    hoveredRow = row;
    owner.showDetails (owner.visiblePresets[static_cast<size_t> (row)]);
    repaint();
}

void PresetBrowser::PresetColumn::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.getPosition());
    if (row < 0)
        return;

    // A copy: toggling or loading may rebuild the list.
    const auto info = owner.visiblePresets[static_cast<size_t> (row)];
    // The rightmost 24 px are the star cell, where paint draws it; a 180 px wide column takes x
    // from 157 to 179 as star clicks.
    if (e.x > getWidth() - rowHeight)
    {
        owner.toggleFavorite (info.id);
        // The row's star changes colour, so it is repainted even when the list is not rebuilt.
        repaint();
        return;
    }
    owner.loadPreset (info);
}

void PresetBrowser::PresetColumn::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme;
    const auto w = getWidth();
    g.setFont (plainFont (13.0f));

    const auto& presets = owner.visiblePresets;
    for (int i = 0; i < static_cast<int> (presets.size()); ++i)
    {
        const auto& info = presets[static_cast<size_t> (i)];
        const bool hovered = i == hoveredRow;
        if (hovered)
            highlightRow (g, i, w);
        g.setColour (hovered ? theme.text : theme.textDim);
        // The name's width w - 40 leaves room for the star cell.
        drawRowText (g, info.name, 10, i * rowHeight, w - 40, juce::Justification::centredLeft);
        g.setColour (starColour (owner.library.isFavorite (info.id)));
        drawRowText (g, favoriteStar, w - rowHeight, i * rowHeight, rowHeight, juce::Justification::centred);
    }

    // With no presets, the column is still one row tall (see refreshList), so this line fits.
    if (presets.empty())
    {
        g.setColour (theme.textDim);
        drawRowText (g, "No presets", 10, 0, w - 20, juce::Justification::centredLeft);
    }
}

//==============================================================================
PresetBrowser::DetailPane::DetailPane (PresetBrowser& browser) : owner (browser) {}

// The hit area covers the title row down to y = 32. It spans x from 4 px left of the star, drawn
// 30 to 10 px from the right, to the pane edge.
void PresetBrowser::DetailPane::mouseDown (const juce::MouseEvent& e)
{
    // The star at the right end of the title row.
    if (owner.hasShownPreset && e.y < 32 && e.x > getWidth() - 34)
        owner.toggleFavorite (owner.shownPreset.id);
}

void PresetBrowser::DetailPane::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme;
    // A 10 px inset on every side, never negative on a tiny pane.
    const auto width = juce::jmax (0, getWidth() - 20);
    auto area = juce::Rectangle<int> (10, 10, width, juce::jmax (0, getHeight() - 20));

    if (! owner.hasShownPreset)
    {
        g.setColour (theme.textDim);
        g.setFont (plainFont (12.0f));
        g.drawText ("Hover a preset", area.toFloat(), juce::Justification::topLeft, true);
        return;
    }

    const auto& info = owner.shownPreset;

    auto title = area.removeFromTop (22);
    g.setColour (starColour (owner.library.isFavorite (info.id)));
    g.setFont (plainFont (16.0f));
    g.drawText (favoriteStar, title.removeFromRight (20).toFloat(), juce::Justification::centredRight, true);
    g.setColour (theme.text);
    g.setFont (plainFont (16.0f).boldened());
    g.drawText (info.name, title.toFloat(), juce::Justification::centredLeft, true);

    g.setColour (theme.textDim);
    g.setFont (plainFont (12.0f));
    // A missing author shows the dash instead of a blank line.
    const auto emDash = juce::String::charToString (0x2014);
    g.drawText (info.author.isEmpty() ? emDash : info.author, area.removeFromTop (16).toFloat(),
                juce::Justification::centredLeft, true);
    area.removeFromTop (8);

    const auto chipFont = plainFont (11.0f);
    auto label = info.category;
    // User presets get a separator and "user" after the category.
    if (! info.isFactory)
        label << "  " << juce::String::charToString (0x00b7) << "  user";
    // The chip is the label's measured width plus 20 px of padding, clamped to the pane; e.g. a 60
    // px label gives an 80 px chip.
    const auto chipWidth = juce::jlimit (0, width, juce::roundToInt (juce::GlyphArrangement::getStringWidth (chipFont, label)) + 20);
    const auto chip = area.removeFromTop (20).withWidth (chipWidth).toFloat();
    g.setColour (theme.outline);
    g.fillRoundedRectangle (chip, 9.0f);
    g.setColour (theme.text);
    g.setFont (chipFont);
    g.drawText (label, chip, juce::Justification::centred, true);
    area.removeFromTop (10);

    g.setColour (theme.textDim);
    g.setFont (plainFont (12.0f));
    // The description gets whatever height is left, wrapped over at most 8 lines.
    g.drawFittedText (info.description.isEmpty() ? juce::String ("No description.") : info.description, area,
                      juce::Justification::topLeft, 8, 0.0f);
}

} // namespace vantrel
