/*
 * Runs the overlay that lists the process's instances. A 100 ms timer calls refresh(false), which
 * lists the directory only when its generation moved. When it did, refresh reports a changed count
 * through onInstanceCountChanged and rebuildGroups replaces every TrackGroupComponent, and with
 * them every card and control. layoutContent stacks the groups in a scrolling content component,
 * sized from the viewport width, so it can only run once resized has given the viewport bounds.
 * While the panel is visible, each tick also pushes current values into every card. hide releases
 * open gestures before hiding.
 */
#include "InstanceListPanel.h"

#include "InstanceCard.h"
#include "InstancePanelPalette.h"
#include "TrackGroupComponent.h"

namespace vantrel::instances
{
namespace
{
// resized and paint both use this header height, and paint draws the header's bottom rule at y 41
// to match.
constexpr int headerHeight = 42;
constexpr int refreshIntervalMs = 100;
} // namespace

juce::Font InstanceListPanel::PanelLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The font is 60% of the box height, capped at 13. A 15-pixel box gets 9; boxes 22 pixels and
    // taller get 13.
    return withDefaultMetrics (juce::FontOptions (juce::jmin (13.0f, (float) box.getHeight() * 0.6f)));
}

InstanceListPanel::InstanceListPanel (InstanceDirectory& directoryToFollow, juce::String ownId)
    : directory (directoryToFollow), ownInstanceId (std::move (ownId))
{
    using namespace panelPalette;
    // These colours go on the panel's own look-and-feel, which every child component inherits once
    // setLookAndFeel runs below.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::PopupMenu::backgroundColourId, surface },
        { juce::PopupMenu::textColourId, text },
        { juce::PopupMenu::headerTextColourId, textDim },
        { juce::PopupMenu::highlightedBackgroundColourId, accent },
        { juce::PopupMenu::highlightedTextColourId, background },
        { juce::ScrollBar::backgroundColourId, background },
        { juce::ScrollBar::trackColourId, surface },
        { juce::ScrollBar::thumbColourId, outline },
        { juce::TooltipWindow::backgroundColourId, surface },
        { juce::TooltipWindow::textColourId, text },
        { juce::TooltipWindow::outlineColourId, outline },
        { juce::TextButton::buttonColourId, outline },
        { juce::TextButton::buttonOnColourId, accent },
        { juce::TextButton::textColourOffId, textDim },
        { juce::TextButton::textColourOnId, background },
        { juce::ComboBox::backgroundColourId, outline },
        { juce::ComboBox::textColourId, text },
        { juce::ComboBox::arrowColourId, textDim },
        { juce::ComboBox::outlineColourId, transparent },
        { juce::ComboBox::focusedOutlineColourId, accent },
    };
    for (const auto& [id, colour] : colours)
        lookAndFeel.setColour (id, colour);
    setLookAndFeel (&lookAndFeel);

    setOpaque (true);
    setWantsKeyboardFocus (true);

    // false: the content is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    closeButton.onClick = [this] { hide(); };
    closeButton.setTooltip ("Close the instance list");
    addAndMakeVisible (closeButton);
    // This applies the close button's colours at construction, as well as on later look-and-feel
    // changes.
    lookAndFeelChanged();

    setVisible (false);
    // The panel starts hidden, but this first forced listing still fires onInstanceCountChanged,
    // because lastCount starts at -1 and no real count equals it.
    refresh (true);
    startTimer (refreshIntervalMs);
}

InstanceListPanel::~InstanceListPanel()
{
    stopTimer();
    // The content is detached and the look-and-feel cleared before the members that the viewport
    // and children point at are destroyed.
    viewport.setViewedComponent (nullptr, false);
    setLookAndFeel (nullptr);
}

void InstanceListPanel::refresh (bool force)
{
    const auto generation = directory.getGeneration();
    if (! force && generation == lastGeneration)
        return;

    auto handles = directory.getInstances();
    // The generation read before listing: a listing that pruned a dead entry moved it again,
    // and the next tick lists once more.
    lastGeneration = generation;

    const int count = static_cast<int> (handles.size());
    // Only a changed count is reported. Membership can change at the same count, and the groups
    // are rebuilt anyway.
    if (count != lastCount)
    {
        lastCount = count;
        if (onInstanceCountChanged)
            onInstanceCountChanged (count);
    }

    rebuildGroups (std::move (handles));
}

void InstanceListPanel::rebuildGroups (std::vector<InstanceHandle> handles)
{
    // Destroying the old groups destroys all their cards and controls. A card never outlives one
    // listing.
    groups.clear();

    for (auto& group : groupInstancesByTrack (std::move (handles)))
    {
        auto component = std::make_unique<TrackGroupComponent> (std::move (group), ownInstanceId);
        content.addAndMakeVisible (*component);
        groups.push_back (std::move (component));
    }

    layoutContent();
    repaint();
}

void InstanceListPanel::layoutContent()
{
    const int viewWidth = viewport.getWidth();
    // Before the first resized the viewport has no width. resized calls this again once it does.
    if (viewWidth <= 0)
        return;

    // Room for the scroll bar, and never narrower than one card's minimum.
    const int width = juce::jmax (viewWidth - 10, 120);
    int y = 0;
    for (auto& group : groups)
    {
        const int height = group->computeLayout (width - 4).height;
        group->setBounds (2, y, width - 4, height);
        y += height + 8;
    }

    // The content is at least as tall as the viewport, so the viewport's background area is always
    // covered.
    content.setSize (width, juce::jmax (viewport.getHeight(), juce::jmax (y - 8, 0)));
}

void InstanceListPanel::show()
{
    refresh (true);
    setVisible (true);
    toFront (false);
    // With focus the panel receives keyPressed, so Escape can close it.
    grabKeyboardFocus();
}

void InstanceListPanel::hide()
{
    // This guard keeps a repeated hide from calling onClose again.
    if (! isVisible())
        return;

    // A drag in progress must not leave its gesture open on the other instance.
    for (auto& group : groups)
        for (auto& card : group->getCards())
            card->releaseGestures();

    setVisible (false);
    if (onClose)
        onClose();
}

void InstanceListPanel::timerCallback()
{
    refresh (false);

    // Listing continues while hidden so the count callback stays current, but values are only
    // polled for a visible panel.
    if (! isVisible())
        return;

    for (auto& group : groups)
        for (auto& card : group->getCards())
            card->updateFromEndpoint();
}

bool InstanceListPanel::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Only a plain Escape closes the panel; Escape with Shift, Ctrl or Alt is left unhandled and
    // returns false.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! modifiers.isShiftDown() && ! modifiers.isCtrlDown()
        && ! modifiers.isAltDown())
    {
        hide();
        return true;
    }
    return false;
}

void InstanceListPanel::lookAndFeelChanged()
{
    closeButton.setColour (juce::TextButton::buttonColourId, panelPalette::outline);
    closeButton.setColour (juce::TextButton::textColourOffId, panelPalette::textDim);
    repaint();
}

void InstanceListPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, headerHeight);
    const int inner = juce::jmax (w - 16, 0);

    const int closeWidth = juce::jmin (inner, 28);
    // The close button sits at the right of the header. At w = 400, inner = 384 and the button
    // spans x 364 to 392.
    closeButton.setBounds (8 + inner - closeWidth, 7, closeWidth, juce::jmax (header - 14, 0));
    viewport.setBounds (8, header + 8, inner, juce::jmax (h - header - 16, 0));
    layoutContent();
}

void InstanceListPanel::paint (juce::Graphics& g)
{
    using namespace panelPalette;
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, headerHeight);

    g.fillAll (background);
    g.setColour (surface);
    g.fillRect (0, 0, w, header);

    g.setColour (outline);
    g.drawRect (0, 0, w, h, 1);
    if (w > 0)
        g.fillRect (0, 41, w, 1);

    g.setColour (text);
    g.setFont (juce::FontOptions (14.0f, juce::Font::bold));
    g.drawText ("VANTREL INSTANCES", 12, 0, juce::jmax (w - 24, 0), header, juce::Justification::centredLeft, true);

    // This clamp covers the -1 that lastCount holds before any listing.
    const int count = juce::jmax (lastCount, 0);
    g.setColour (textDim);
    g.setFont (juce::FontOptions (11.0f));
    // The count text starts at x 172, after the title, and its width leaves the same 172 pixels
    // free on the right.
    g.drawText (juce::String (count) + (lastCount == 1 ? " active instance" : " active instances"), 172, 0,
                juce::jmax (w - 344, 0), header, juce::Justification::centredLeft, true);

    // This text appears only when the listing produced no groups at all, and it is drawn centred
    // below the header.
    if (groups.empty())
    {
        g.setColour (textDim);
        g.setFont (juce::FontOptions (13.0f));
        g.drawText ("No compatible Vantrel plug-in instances were found.", 0, 42, w, juce::jmax (h - 42, 0),
                    juce::Justification::centred, true);
    }
}

} // namespace vantrel::instances
