// The graph's edits on a real processor, as its host sees them: menus as built, the gestures each
// edit makes and their order, the clipboard, the exact-value dialog and the keys.
#include "GraphFixture.h"
#include "editor/eqgraph/EQGraphMenus.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace vantrel;
using test::dq;
using test::eq;
using test::GraphFixture;

namespace
{
// One popup item reduced to plain data, so that whole menus can be compared with ordinary vector
// equality.
struct MenuItem
{
    int id;
    std::string text;
    bool ticked, enabled, separator, header, submenu;
};

// The items of a menu, submenus listed in place after their own entry.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text.toStdString(), item.isTicked, item.isEnabled, item.isSeparator,
                           item.isSectionHeader, item.subMenu != nullptr });
        // The submenu's items are appended straight after the entry that holds them, so the
        // channel ids follow the type ids in the flat list.
        if (item.subMenu != nullptr)
            for (const auto& sub : itemsOf (*item.subMenu))
                items.push_back (sub);
    }
    return items;
}

// Items with id 0 are skipped, such as separators and section headers.
std::vector<int> idsOf (const std::vector<MenuItem>& items)
{
    std::vector<int> ids;
    for (const auto& i : items)
        if (i.id != 0)
            ids.push_back (i.id);
    return ids;
}

std::vector<int> tickedIds (const std::vector<MenuItem>& items)
{
    std::vector<int> ids;
    for (const auto& i : items)
        if (i.ticked)
            ids.push_back (i.id);
    return ids;
}

// Throwing instead of returning something makes a missing id fail the test with that id in the
// message.
const MenuItem& item (const std::vector<MenuItem>& items, int id)
{
    for (const auto& i : items)
        if (i.id == id)
            return i;
    throw std::runtime_error ("no item " + std::to_string (id));
}

// The parameter ids, in order, of the complete gestures the host saw.
std::vector<juce::String> gestureOrder (const GraphFixture& f)
{
    std::vector<juce::String> ids;
    for (const auto& e : f.recorder.events)
        if (e.kind == GestureEvent::begin)
            ids.push_back (f.processor.getParameters()[e.parameterIndex]->getName (64));
    return ids;
}

// A clipboard line against the expected one: the same fields, numbers equal to within what a
// float parameter keeps of them (80 Hz reads back as 80.00002 Hz).
::testing::AssertionResult sameBandLine (const juce::String& actual, const juce::String& expected)
{
    // Fields 0 and 1 must match as text. Every later field must match to within 1e-4 relative, or
    // 1e-4 absolute below 1, and must also have the same number of digits after the point. For
    // example, "80.00002" against "80.00000" differs by 2e-5, well within 1e-4 * 80, and both have
    // five decimals, so the line counts as the same and its format is still checked.
    const auto a = juce::StringArray::fromTokens (actual, "|", "");
    const auto e = juce::StringArray::fromTokens (expected, "|", "");
    if (a.size() != e.size())
        return ::testing::AssertionFailure() << actual << " vs " << expected;
    for (int i = 0; i < a.size(); ++i)
    {
        const bool numeric = i >= 2;
        const bool same = numeric ? std::abs (a[i].getDoubleValue() - e[i].getDoubleValue()) <= 1e-4 * std::max (1.0, std::abs (e[i].getDoubleValue()))
                                        && a[i].fromFirstOccurrenceOf (".", false, false).length() == e[i].fromFirstOccurrenceOf (".", false, false).length()
                                  : a[i] == e[i];
        if (! same)
            return ::testing::AssertionFailure() << "field " << i << ": " << actual << " vs " << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST (EQGraphMenus, theBandMenuListsTypesChannelAndActionsInOrder)
{
    // Type items are numbered 1000 plus the type and channel items 2000 plus the channel, so type
    // 3 and channel 2 tick 1003 and 2002. The list follows menu order, which puts 1003 ahead of
    // 1002, and the band actions come last with Delete (100) at the end.
    const auto eqItems = itemsOf (eqgraphmenus::makeBandMenu (false, 3, 2, false));
    EXPECT_EQ (idsOf (eqItems), (std::vector<int> { 1000, 1001, 1003, 1002, 1004, 1005, 1006, 1007, 1008, 1009,
                                                     2000, 2001, 2002, 2003, 2004, 101, 102, 103, 100 }));
    EXPECT_EQ (tickedIds (eqItems), (std::vector<int> { 1003, 2002 }));
    EXPECT_EQ (item (eqItems, 1003).text, "Low Cut");
    EXPECT_EQ (item (eqItems, 1002).text, "High Shelf");
    EXPECT_EQ (item (eqItems, 1007).text, "Tilt Shelf");
    EXPECT_EQ (item (eqItems, 2001).text, "Mid");
    EXPECT_EQ (item (eqItems, 101).text, "Edit Exact Values...");
    EXPECT_EQ (item (eqItems, 102).text, "Bypass Band");
    EXPECT_EQ (item (eqItems, 103).text, "Copy Band");
    EXPECT_EQ (item (eqItems, 100).text, "Delete Band");
    EXPECT_EQ (std::count_if (eqItems.begin(), eqItems.end(), [] (const MenuItem& i) { return i.submenu && i.text == "Channel"; }), 1);

    // A decay band's menu has no channel submenu, and its type ids are 1 plus the type, so type 3
    // ticks 4. With the last argument true, the bypass item reads "Enable Band".
    const auto decayItems = itemsOf (eqgraphmenus::makeBandMenu (true, 3, 0, true));
    EXPECT_EQ (idsOf (decayItems), (std::vector<int> { 1, 2, 3, 4, 101, 102, 103, 100 }));
    EXPECT_EQ (tickedIds (decayItems), std::vector<int> { 4 });
    EXPECT_EQ (item (decayItems, 4).text, "Notch");
    EXPECT_EQ (item (decayItems, 102).text, "Enable Band");

    const auto cutItems = itemsOf (eqgraphmenus::makeCutMenu());
    EXPECT_EQ (idsOf (cutItems), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (item (cutItems, 1).text, "Edit Exact Frequency...");
    EXPECT_EQ (item (cutItems, 2).text, "Delete Cut");
}

TEST (EQGraphMenus, theAnalyzerMenuTicksTheSettingsAndOffersPasteOnlyForABand)
{
    // Speed 2 ticks 10 + 2 and opacity 75 ticks 100 + 75; the two true flags tick items 1 and 3.
    // The last argument false disables the paste item, 4.
    const auto items = itemsOf (eqgraphmenus::makeAnalyzerMenu (2, 75, true, false, true, false));
    ASSERT_TRUE (items.front().header);
    EXPECT_EQ (items.front().text, "Analyzer");
    EXPECT_EQ (idsOf (items), (std::vector<int> { 10, 11, 12, 125, 150, 175, 200, 1, 2, 3, 4 }));
    EXPECT_EQ (tickedIds (items), (std::vector<int> { 12, 175, 1, 3 }));
    EXPECT_EQ (item (items, 150).text, "50 %");
    EXPECT_EQ (item (items, 3).text, "Pre Input Overlay");
    EXPECT_FALSE (item (items, 4).enabled);

    // Through the graph: enabled exactly when the clipboard starts with the prefix and its bar.
    GraphFixture f;
    struct Case
    {
        const char* clipboard;
        bool enabled;
    };
    // Enabling follows only the prefix check, so "VANTREL_REVERB_EQ|X|..." enables paste even
    // though parsing that line would fail.
    for (const auto& c : { Case { "", false }, Case { "VANTREL_REVERB_EQ", false }, Case { "VANTREL_REVERB_EQ|", true },
                           Case { "VANTREL_REVERB_EQ|X|1|2|3|4", true }, Case { "hello", false } })
    {
        f.clipboard.setText (c.clipboard);
        EXPECT_EQ (item (itemsOf (f.graph->buildAnalyzerMenu()), 4).enabled, c.enabled) << c.clipboard;
    }
    // A fresh graph starts at speed 1 and opacity 100, with items 1 and 2 ticked.
    EXPECT_EQ (tickedIds (itemsOf (f.graph->buildAnalyzerMenu())), (std::vector<int> { 11, 200, 1, 2 }));

    // A bypassed EQ band at type 7 and channel 4 ticks 1007 and 2004, and its bypass item offers
    // to enable it again.
    f.setEqBand (4, { 1000.0f, 0.0f, 1.0f, 7, 4, true });
    const auto band = itemsOf (f.graph->buildTypeMenu (4));
    EXPECT_EQ (tickedIds (band), (std::vector<int> { 1007, 2004 }));
    EXPECT_EQ (item (band, 102).text, "Enable Band");
}

TEST (EQGraphMenus, menuChoicesWriteTheBandsParametersInCompleteGestures)
{
    GraphFixture f;
    f.setEqBand (1, { 1000.0f, 3.0f, 1.0f, 0 });
    f.setDecayBand (2, { 500.0f, 80.0f, 1.0f, 0 });
    // The setup writes are cleared, so only the menu choices' gestures are checked.
    f.recorder.events.clear();

    // EQ band ids are the slot index and decay band ids are 100 plus the index, so 102 is decay
    // slot 2. The results 1004 and 2003 write type 4 and channel 3.
    f.graph->handleBandMenuResult (1, 1004);  // High Cut
    f.graph->handleBandMenuResult (1, 2003);  // Left
    f.graph->handleBandMenuResult (102, 4);   // Notch
    f.graph->handleBandMenuResult (102, 102); // bypass
    EXPECT_EQ (f.get (eq (1, "Type")), 4.0f);
    EXPECT_EQ (f.get (eq (1, "Chan")), 3.0f);
    EXPECT_EQ (f.get (dq (2, "Type")), 3.0f);
    EXPECT_EQ (f.get (dq (2, "Bypass")), 1.0f);
    EXPECT_EQ (gestureOrder (f), (std::vector<juce::String> { "EQ 2 Type", "EQ 2 Channel", "Decay 3 Type", "Decay 3 Bypass" }));
    // Begin and end events must alternate, so no two parameter gestures overlap.
    EXPECT_TRUE (f.recorder.gesturesAlternate());

    f.graph->handleBandMenuResult (1, 103);
    // The copied line already carries the type and channel chosen from the menu just above.
    EXPECT_TRUE (sameBandLine (f.clipboard.getText(), "VANTREL_REVERB_EQ|E|1000.00000|3.0000|1.00000|4|3"));

    f.graph->selectOnly (1);
    // Deleting a band switches off its On parameter and also drops the band from the selection.
    f.graph->handleBandMenuResult (1, 100);
    EXPECT_EQ (f.get (eq (1, "On")), 0.0f);
    EXPECT_TRUE (f.graph->getSelection().empty());

    // Cuts: deleting puts them back at their neutral positions, which hides them.
    f.set ("lowCut", 120.0f);
    // Result 2 from the cut menu is Delete Cut. The high cut goes back to 16000 Hz and the low cut
    // to 20 Hz, and at those values isCutActive reports the cut as inactive.
    f.graph->handleCutMenuResult (EQGraphComponent::highCutId, 2);
    f.graph->handleCutMenuResult (EQGraphComponent::lowCutId, 2);
    EXPECT_FLOAT_EQ (f.get ("highCut"), 16000.0f);
    EXPECT_FLOAT_EQ (f.get ("lowCut"), 20.0f);
    EXPECT_FALSE (f.graph->isCutActive (EQGraphComponent::highCutId));
    EXPECT_FALSE (f.graph->isCutActive (EQGraphComponent::lowCutId));
}

TEST (EQGraphMenus, analyzerChoicesChangeAndStoreTheDisplaySettings)
{
    GraphFixture f;
    auto& graph = *f.graph;
    // The speed reaches the output analyzer at once and is also stored as a property on the
    // parameter state tree.
    graph.handleAnalyzerMenuResult (10);
    EXPECT_EQ (graph.getAnalyzerSpeed(), 0);
    EXPECT_EQ (graph.getOutputAnalyzer().getSpeed(), 0);
    EXPECT_EQ (static_cast<int> (f.apvts.state.getProperty ("uiAnalyzerSpeed")), 0);

    graph.handleAnalyzerMenuResult (150);
    EXPECT_EQ (graph.getAnalyzerOpacity(), 50);
    // Items 2 and 3 toggle, so the default trail turns off and the default pre-input overlay turns
    // on.
    graph.handleAnalyzerMenuResult (2);
    EXPECT_FALSE (graph.getAnalyzerTrail());
    graph.handleAnalyzerMenuResult (3);
    EXPECT_TRUE (graph.getAnalyzerPreOverlay());
    EXPECT_EQ (static_cast<int> (f.apvts.state.getProperty ("uiAnalyzerOpacity")), 50);
    EXPECT_FALSE (static_cast<bool> (f.apvts.state.getProperty ("uiAnalyzerTrail")));
    EXPECT_TRUE (static_cast<bool> (f.apvts.state.getProperty ("uiAnalyzerPreOverlay")));

    // Peak hold switched back on starts from the floor.
    std::vector<float> loud (4096, 0.9f);
    // The loud signal is fed through the timer so that the peak trace rises above the -90 dB floor
    // before peak hold is toggled.
    f.processor.getOutputSpectrum().push (loud.data(), loud.data(), 4096);
    graph.timerCallback();
    ASSERT_GT (graph.getOutputAnalyzer().getPeakDb()[0], -90.0f);
    graph.handleAnalyzerMenuResult (1);
    EXPECT_FALSE (graph.getAnalyzerPeakHold());
    // Turning peak hold off leaves the held peak in place; only turning it back on resets it to
    // -90.
    EXPECT_GT (graph.getOutputAnalyzer().getPeakDb()[0], -90.0f);
    graph.handleAnalyzerMenuResult (1);
    EXPECT_TRUE (graph.getAnalyzerPeakHold());
    EXPECT_EQ (graph.getOutputAnalyzer().getPeakDb()[0], -90.0f);

    // Paste stores nothing.
    f.apvts.state.removeProperty ("uiEqRange", nullptr);
    graph.handleAnalyzerMenuResult (4);
    EXPECT_FALSE (f.apvts.state.hasProperty ("uiEqRange"));
}

TEST (EQGraphEditing, theRangeChipCyclesEighteenThirtyNineAndStoresIt)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 6.0f, 1.0f, 0 });
    for (const float expected : { 30.0f, 9.0f, 18.0f, 30.0f })
    {
        // The chip sits at this fixed point. The first click gives 30, so the range starts at 18
        // and cycles 18, 30, 9, 18.
        test::Pointer (graph).click ({ 912.0f - 100.0f, 12.0f });
        EXPECT_FLOAT_EQ (graph.rangeDb(), expected);
        EXPECT_EQ (static_cast<int> (f.apvts.state.getProperty ("uiEqRange")), graph.getEqRange());
        // Handles jump to the new scale without gliding.
        EXPECT_EQ (graph.getDisplayPos (0), graph.handleTarget (0));
    }
}

TEST (EQGraphEditing, addsBandsInTheFirstFreeSlotWithTheTypeOfThePosition)
{
    GraphFixture f;
    auto& graph = *f.graph;
    // Slot 0 is taken, so the first free slot for a new band is 1.
    f.setEqBand (0, { 100.0f, 0.0f, 1.0f, 0 });
    f.recorder.events.clear();

    const juce::Point<float> middle (graph.freqToX (1000.0f), graph.gainToY (6.0f));
    EXPECT_EQ (graph.addEqBandAt (middle), 1);
    EXPECT_NEAR (f.get (eq (1, "Freq")), 1000.0f, 1.0f);
    EXPECT_NEAR (f.get (eq (1, "Gain")), 6.0f, 0.06f);
    EXPECT_FLOAT_EQ (f.get (eq (1, "Q")), 0.707f);
    EXPECT_EQ (f.get (eq (1, "On")), 1.0f);
    EXPECT_EQ (graph.getDisplayPos (1), middle);
    // freq, gain, (q and type unchanged from their defaults: no gesture), bypass unchanged, on.
    EXPECT_EQ (gestureOrder (f), (std::vector<juce::String> { "EQ 2 Freq", "EQ 2 Gain", "EQ 2 On" }));

    const auto plot = graph.getPlotArea();
    struct Case
    {
        float u, v;
        int type;
    };
    // The default type depends on where the click lands: the far left gives a Low Cut (3), the far
    // right a High Shelf (2) at mid height or a High Cut (4) near the bottom, left of centre a low
    // shelf (1), the centre a Bell (0), and near the bottom a Notch (5). The case at 0.15, 0.9
    // shows that the bottom area wins over the shelf area.
    for (const auto& c : { Case { 0.05f, 0.5f, 3 }, Case { 0.95f, 0.9f, 4 }, Case { 0.5f, 0.9f, 5 }, Case { 0.1f, 0.5f, 1 },
                           Case { 0.85f, 0.5f, 2 }, Case { 0.5f, 0.5f, 0 }, Case { 0.15f, 0.9f, 5 } })
        EXPECT_EQ (graph.defaultEqTypeAt ({ plot.getX() + c.u * plot.getWidth(), plot.getY() + c.v * plot.getHeight() }), c.type)
            << c.u << "," << c.v;

    // The EQ family has twelve slots, 0 to 11; once they are full, adding returns noItem.
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ (graph.addEqBandAt (middle), i);
    EXPECT_EQ (graph.addEqBandAt (middle), EQGraphComponent::noItem);

    // A decay notch keeps 100 %; other types take the height, limited to the range.
    EXPECT_EQ (graph.addDecayBandAt ({ graph.freqToX (500.0f), graph.multToY (0.5f) }, 0), 100);
    EXPECT_NEAR (f.get (dq (0, "Mult")), 50.0f, 0.1f);
    // Type 3 is the decay notch, which stays at 100 % even when placed at the bottom.
    EXPECT_EQ (graph.addDecayBandAt ({ graph.freqToX (500.0f), plot.getBottom() }, 3), 101);
    EXPECT_FLOAT_EQ (f.get (dq (1, "Mult")), 100.0f);
    EXPECT_EQ (f.get (dq (1, "Type")), 3.0f);
}

TEST (EQGraphEditing, pastesIntoTheFirstFreeBandAndSelectsItAlone)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (1, { 80.0f, -2.5f, 0.5f, 3, 2 });
    graph.copyBand (1);
    EXPECT_TRUE (sameBandLine (f.clipboard.getText(), "VANTREL_REVERB_EQ|E|80.00000|-2.5000|0.50000|3|2"));

    f.setEqBand (0, { 100.0f, 0.0f, 1.0f, 0 });
    f.setEqBand (2, { 300.0f, 0.0f, 1.0f, 0 });
    // Slots 0 to 2 are on, so slot 3 is the first free one even though it is bypassed.
    f.set (eq (3, "Bypass"), 1.0f);  // off but bypassed: paste clears the bypass
    graph.selectOnly (0);
    graph.toggleSelected (2);
    f.recorder.events.clear();

    // Every field of the pasted line becomes a complete gesture, from the frequency to On.
    EXPECT_EQ (graph.pasteBand(), 3);
    EXPECT_NEAR (f.get (eq (3, "Freq")), 80.0f, 0.01f);
    EXPECT_NEAR (f.get (eq (3, "Gain")), -2.5f, 1e-4f);
    EXPECT_NEAR (f.get (eq (3, "Q")), 0.5f, 1e-4f);
    EXPECT_EQ (f.get (eq (3, "Type")), 3.0f);
    EXPECT_EQ (f.get (eq (3, "Chan")), 2.0f);
    EXPECT_EQ (f.get (eq (3, "Bypass")), 0.0f);
    EXPECT_EQ (f.get (eq (3, "On")), 1.0f);
    // The earlier selection of 0 and 2 is replaced by the pasted band alone.
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 3 });
    EXPECT_EQ (gestureOrder (f), (std::vector<juce::String> { "EQ 4 Freq", "EQ 4 Gain", "EQ 4 Q", "EQ 4 Type", "EQ 4 Channel",
                                                               "EQ 4 Bypass", "EQ 4 On" }));
    EXPECT_TRUE (f.recorder.gesturesAlternate());

    // A decay band of type 7 pastes as the last decay type; a lower-case kind pastes nothing.
    f.clipboard.setText ("VANTREL_REVERB_EQ|D|700|150|2|7");
    // A decay line goes into the decay family, whose first free slot is id 100, with type 7
    // clamped to 3.
    EXPECT_EQ (graph.pasteBand(), 100);
    EXPECT_EQ (f.get (dq (0, "Type")), 3.0f);
    f.clipboard.setText ("VANTREL_REVERB_EQ|e|700|3|2|0|0");
    EXPECT_EQ (graph.pasteBand(), EQGraphComponent::noItem);

    // A paste of a number that is not finite never reaches a parameter.
    f.recorder.events.clear();
    for (const char* text : { "VANTREL_REVERB_EQ|E|nan|3|1|0|0", "VANTREL_REVERB_EQ|E|1000|inf|1|0|0", "VANTREL_REVERB_EQ|D|1000|-inf|1|0" })
    {
        f.clipboard.setText (text);
        EXPECT_EQ (graph.pasteBand(), EQGraphComponent::noItem) << text;
    }
    EXPECT_TRUE (f.recorder.events.empty());
}

TEST (EQGraphEditing, aFullFamilyTakesNoPaste)
{
    GraphFixture f;
    // Every EQ slot is switched on, so no slot is free for the pasted EQ line.
    for (int i = 0; i < 12; ++i)
        f.set (eq (i, "On"), 1.0f);
    f.clipboard.setText ("VANTREL_REVERB_EQ|E|1000|3|1|0|0");
    f.recorder.events.clear();
    EXPECT_EQ (f.graph->pasteBand(), EQGraphComponent::noItem);
    EXPECT_TRUE (f.recorder.events.empty());
}

TEST (EQGraphEditing, decayShapesFlattenFirstAndKeepEachBandsBypass)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setDecayBand (0, { 1000.0f, 90.0f, 2.0f, 0 });
    f.setDecayBand (1, { 1000.0f, 90.0f, 2.0f, 0 });
    f.setDecayBand (2, { 900.0f, 60.0f, 3.0f, 0, true });  // bypassed
    f.setDecayBand (5, { 3000.0f, 150.0f, 1.0f, 0 });
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 0 });
    graph.selectOnly (0);
    graph.toggleSelected (105);
    f.recorder.events.clear();

    // Warm sets decay slot 0 to type 1 at 320 Hz and 128 %, and slot 1 to type 2 at 4200 Hz and 72
    // %. It flattens every other decay band to 100 % and inactive, and clears the whole selection,
    // including the EQ band.
    graph.applyDecayShape (2);  // Warm
    EXPECT_EQ (f.get (dq (0, "Type")), 1.0f);
    EXPECT_NEAR (f.get (dq (0, "Freq")), 320.0f, 0.01f);
    EXPECT_NEAR (f.get (dq (0, "Mult")), 128.0f, 0.01f);
    EXPECT_EQ (f.get (dq (1, "Type")), 2.0f);
    EXPECT_NEAR (f.get (dq (1, "Freq")), 4200.0f, 0.1f);
    EXPECT_NEAR (f.get (dq (1, "Mult")), 72.0f, 0.01f);
    for (int j = 2; j < 8; ++j)
    {
        EXPECT_FLOAT_EQ (f.get (dq (j, "Mult")), 100.0f) << j;
        EXPECT_EQ (f.get (dq (j, "Active")), 0.0f) << j;
    }
    EXPECT_EQ (f.get (dq (2, "Bypass")), 1.0f);  // the bypass of a flattened band stays
    EXPECT_NEAR (f.get (dq (2, "Freq")), 900.0f, 0.1f);
    EXPECT_TRUE (graph.getSelection().empty());  // EQ ids too
    EXPECT_TRUE (f.recorder.gesturesAlternate());

    // Flattening first (mult then active, band by band), then dq1 and dq2: freq, mult, type, q, active.
    // Writes that change nothing reach no host (dq4, dq5, dq7, dq8 are flat already).
    EXPECT_EQ (gestureOrder (f), (std::vector<juce::String> {
                                     "Decay 1 Mult", "Decay 1 Active", "Decay 2 Mult", "Decay 2 Active", "Decay 3 Mult",
                                     "Decay 3 Active", "Decay 6 Mult", "Decay 6 Active",
                                     "Decay 1 Freq", "Decay 1 Mult", "Decay 1 Type", "Decay 1 Q", "Decay 1 Active",
                                     "Decay 2 Freq", "Decay 2 Mult", "Decay 2 Type", "Decay 2 Q", "Decay 2 Active" }));

    // Tight Low End writes dq1 only.
    graph.applyDecayShape (4);
    EXPECT_EQ (f.get (dq (0, "Active")), 1.0f);
    EXPECT_EQ (f.get (dq (1, "Active")), 0.0f);
    EXPECT_FLOAT_EQ (f.get (dq (1, "Mult")), 100.0f);
    // The shape's handles are placed at their targets at once, with no movement left to settle.
    EXPECT_TRUE (graph.handlesSettled());  // the new handles are laid out in place
}

TEST (EQGraphEditing, bypassTypeAndChannelCycleThroughTheirValues)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 0.0f, 1.0f, 9, 4 });
    f.setDecayBand (0, { 1000.0f, 100.0f, 1.0f, 3 });
    // Type 9 and channel 4 are the last EQ values and decay type 3 is the last decay type, so each
    // one wraps to 0 when cycled.
    graph.cycleType (0);
    graph.cycleChannel (0);
    graph.cycleType (100);
    graph.toggleBypass (0);
    EXPECT_EQ (f.get (eq (0, "Type")), 0.0f);
    EXPECT_EQ (f.get (eq (0, "Chan")), 0.0f);
    EXPECT_EQ (f.get (dq (0, "Type")), 0.0f);
    EXPECT_EQ (f.get (eq (0, "Bypass")), 1.0f);
    graph.toggleBypass (0);
    EXPECT_EQ (f.get (eq (0, "Bypass")), 0.0f);

    f.recorder.events.clear();
    // A cut has no bypass and a decay band has no channel, so these calls leave the host with no
    // events.
    graph.toggleBypass (EQGraphComponent::lowCutId);
    graph.cycleChannel (100);
    EXPECT_TRUE (f.recorder.events.empty());
}

TEST (EQGraphEditing, selectionStaysInOneFamilyAndLeavesTheCutsOut)
{
    GraphFixture f;
    auto& graph = *f.graph;
    for (int i : { 0, 2, 3, 5 })
        f.setEqBand (i, { 100.0f * static_cast<float> (i + 1), 0.0f, 1.0f, 0 });
    f.setDecayBand (1, { 300.0f, 80.0f, 1.0f, 0 });
    f.set ("lowCut", 100.0f);

    // Cuts cannot be selected; selecting one alone leaves the selection empty.
    graph.selectOnly (EQGraphComponent::lowCutId);
    EXPECT_TRUE (graph.getSelection().empty());
    graph.selectOnly (2);
    // The range covers only the shown bands between the anchor and the target, so hidden slot 4 is
    // left out.
    graph.selectRange (5);  // shown EQ bands from 2 to 5
    EXPECT_EQ (graph.getSelection(), (std::vector<int> { 2, 3, 5 }));
    // A target in the other family starts a new selection holding only the target.
    graph.selectRange (101);  // other family: selects it alone
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 101 });
    // Toggling appends in click order, here across families, while a cut id is ignored.
    graph.toggleSelected (3);
    graph.toggleSelected (EQGraphComponent::highCutId);
    EXPECT_EQ (graph.getSelection(), (std::vector<int> { 101, 3 }));
    graph.selectRange (EQGraphComponent::lowCutId);
    EXPECT_TRUE (graph.getSelection().empty());

    // Select all lists the EQ ids first and then the decay ids, shown bands only.
    graph.selectAllShown();
    EXPECT_EQ (graph.getSelection(), (std::vector<int> { 0, 2, 3, 5, 101 }));
}

TEST (EQGraphEditing, keysClearDeleteSelectCopyAndPaste)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 500.0f, 2.0f, 1.0f, 0 });
    f.setEqBand (1, { 2000.0f, -2.0f, 1.0f, 0 });
    f.setDecayBand (0, { 300.0f, 80.0f, 1.0f, 0 });
    // The key text is the character itself, as it would be typed.
    const auto ctrlKey = [] (char c) { return juce::KeyPress (c, juce::ModifierKeys::commandModifier, static_cast<juce::juce_wchar> (c)); };

    // Keys that are not used return false, so the host still receives them.
    EXPECT_FALSE (graph.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));  // nothing selected: the host may have it
    EXPECT_FALSE (graph.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_FALSE (graph.keyPressed (ctrlKey ('c')));  // nothing to copy

    EXPECT_TRUE (graph.keyPressed (ctrlKey ('A')));
    EXPECT_EQ (graph.getSelection(), (std::vector<int> { 0, 1, 100 }));
    EXPECT_TRUE (graph.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (graph.getSelection().empty());

    graph.selectOnly (1);
    EXPECT_TRUE (graph.keyPressed (ctrlKey ('c')));
    EXPECT_TRUE (sameBandLine (f.clipboard.getText(), "VANTREL_REVERB_EQ|E|2000.00000|-2.0000|1.00000|0|0"));
    EXPECT_TRUE (graph.keyPressed (ctrlKey ('v')));
    // The paste lands in slot 2, the first free one, and becomes the only selected band.
    EXPECT_EQ (graph.getSelection(), std::vector<int> { 2 });
    EXPECT_EQ (f.get (eq (2, "On")), 1.0f);

    // A control character as the key's text (as some platforms send with Ctrl) still selects all.
    EXPECT_TRUE (graph.keyPressed (juce::KeyPress ('A', juce::ModifierKeys::commandModifier, 1)));
    EXPECT_EQ (graph.getSelection().size(), 4u);

    // Backspace deletes every selected band, in both families, and empties the selection.
    EXPECT_TRUE (graph.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (f.get (eq (i, "On")), 0.0f) << i;
    EXPECT_EQ (f.get (dq (0, "Active")), 0.0f);
    EXPECT_TRUE (graph.getSelection().empty());
}

namespace
{
void typeInto (juce::AlertWindow& dialog, const char* field, const juce::String& text)
{
    auto* editor = dialog.getTextEditor (field);
    // An ASSERT inside a void helper ends only the helper, not the test that called it.
    ASSERT_NE (editor, nullptr) << field;
    editor->setText (text);
}

void finish (juce::AlertWindow& dialog, int result)
{
    // The dialog answers asynchronously, so pending messages are pumped to let its callback run
    // before any check.
    dialog.exitModalState (result);
    test::pumpMessages (50);
}
} // namespace

TEST (EQGraphDialog, showsTheFieldsOfTheItemsKind)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1500.0f, 3.0f, 0.707f, 0 });
    f.setEqBand (1, { 300.0f, 0.0f, 2.0f, 4 });
    f.setDecayBand (0, { 440.0f, 80.0f, 1.0f, 3 });
    f.setDecayBand (1, { 62.5f, 110.0f, 1.0f, 1 });

    struct Case
    {
        int id;
        std::vector<juce::String> fields, texts;
    };
    // The formats are Hz below 1 kHz, kHz with two decimals above it, gain with two decimals, Q
    // with three, and the decay multiplier with one. Fields a type has no use for are left out,
    // such as the gain of a cut and the multiplier of a decay notch; a cut shows only its
    // frequency.
    const Case cases[] = {
        { 0, { "frequency", "value", "q" }, { "1.50 kHz", "3.00", "0.707" } },
        { 1, { "frequency", "q" }, { "300 Hz", "2.000" } },                     // High Cut: no gain
        { 100, { "frequency", "q" }, { "440 Hz", "1.000" } },                   // decay notch: no multiplier
        { 101, { "frequency", "value", "q" }, { "62.5 Hz", "110.0", "1.000" } },
        { EQGraphComponent::highCutId, { "frequency" }, { "12.00 kHz" } },
    };
    for (const auto& c : cases)
    {
        // Each call replaces the open dialog, so only the last one is still open at the end.
        graph.showEditDialog (c.id);
        auto* dialog = graph.getEditDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Edit EQ Band");
        int editors = 0;
        for (auto* child : dialog->getChildren())
            editors += dynamic_cast<juce::TextEditor*> (child) != nullptr ? 1 : 0;
        EXPECT_EQ (editors, static_cast<int> (c.fields.size())) << c.id;
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ (dialog->getTextEditorContents (c.fields[i]), c.texts[i]) << c.id << " " << c.fields[i];
    }
    finish (*graph.getEditDialog(), 0);
    EXPECT_EQ (graph.getEditDialog(), nullptr);
}

TEST (EQGraphDialog, okWritesTheTypedValuesAndUnusableFieldsKeepTheirValues)
{
    GraphFixture f;
    auto& graph = *f.graph;
    // A low shelf allows Q only up to 1, so the typed 5 clamps to 1, just as -30 clamps to the -24
    // dB floor.
    f.setEqBand (0, { 1500.0f, 3.0f, 0.7f, 1 });  // low shelf: Q up to 1

    graph.showEditDialog (0);
    auto* dialog = graph.getEditDialog();
    typeInto (*dialog, "frequency", "10 k");
    typeInto (*dialog, "value", "-30");
    typeInto (*dialog, "q", "5");
    f.recorder.events.clear();
    finish (*dialog, 1);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Freq")), 10000.0f);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Gain")), -24.0f);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Q")), 1.0f);
    // Each field that changes becomes one gesture, in the order of the fields.
    EXPECT_EQ (gestureOrder (f), (std::vector<juce::String> { "EQ 1 Freq", "EQ 1 Gain", "EQ 1 Q" }));
    EXPECT_EQ (graph.getEditDialog(), nullptr);

    // Emptied, unparsable, zero and non-finite entries leave every value where it was.
    for (const auto& [frequency, value, q] : { std::tuple { "", "", "" }, std::tuple { "0", "abc", "  " },
                                               std::tuple { "nan", "inf", "-inf" }, std::tuple { "k", "dB", "1e999" } })
    {
        graph.showEditDialog (0);
        dialog = graph.getEditDialog();
        typeInto (*dialog, "frequency", frequency);
        typeInto (*dialog, "value", value);
        typeInto (*dialog, "q", q);
        f.recorder.events.clear();
        finish (*dialog, 1);
        EXPECT_TRUE (f.recorder.events.empty()) << frequency << "|" << value << "|" << q;
        EXPECT_FLOAT_EQ (f.get (eq (0, "Freq")), 10000.0f);
        EXPECT_FLOAT_EQ (f.get (eq (0, "Gain")), -24.0f);
    }

    // Cancel writes nothing.
    graph.showEditDialog (0);
    typeInto (*graph.getEditDialog(), "frequency", "100");
    f.recorder.events.clear();
    finish (*graph.getEditDialog(), 0);
    EXPECT_TRUE (f.recorder.events.empty());
}

TEST (EQGraphDialog, writesOnlyTheFieldsItShowedWhenTheTypeChangesWhileOpen)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 5.0f, 2.0f, 5 });  // Notch: no gain field
    graph.showEditDialog (0);
    auto* dialog = graph.getEditDialog();
    ASSERT_EQ (dialog->getTextEditor ("value"), nullptr);

    // The set of fields is fixed when the dialog opens, and at OK a field is written only if the
    // band's current type still uses it.
    f.set (eq (0, "Type"), 0.0f);  // automation turns it into a Bell meanwhile
    typeInto (*dialog, "q", "3");
    finish (*dialog, 1);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Gain")), 5.0f);  // no field was shown, so the gain stays
    EXPECT_FLOAT_EQ (f.get (eq (0, "Q")), 3.0f);

    // A gain field shown for a Bell is not written once the band became a High Cut.
    graph.showEditDialog (0);
    dialog = graph.getEditDialog();
    typeInto (*dialog, "value", "-7");
    f.set (eq (0, "Type"), 4.0f);
    finish (*dialog, 1);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Gain")), 5.0f);
}

TEST (EQGraphDialog, aReplacedDialogsLateAnswerLeavesTheNewOneOpen)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 5.0f, 2.0f, 0 });
    f.setEqBand (1, { 3000.0f, 1.0f, 1.0f, 0 });
    graph.showEditDialog (0);
    // The first dialog's answer arrives only once messages are pumped, and it must not close or
    // replace the second.
    graph.showEditDialog (1);  // closes the first; its callback arrives later
    auto* second = graph.getEditDialog();
    test::pumpMessages (50);
    EXPECT_EQ (graph.getEditDialog(), second);
    typeInto (*second, "frequency", "2k");
    finish (*second, 1);
    EXPECT_FLOAT_EQ (f.get (eq (1, "Freq")), 2000.0f);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Freq")), 1000.0f);

    // A dialog whose graph is gone answers into nothing.
    graph.showEditDialog (0);
    auto* orphan = graph.getEditDialog();
    (void) orphan;
    // Destroying the graph while its dialog is open leaves the late answer with no band to write,
    // so the frequency stays at 1000 Hz.
    f.graph.reset();
    test::pumpMessages (50);
    EXPECT_FLOAT_EQ (f.get (eq (0, "Freq")), 1000.0f);
}
