// EQGraphComponent's edits: adding, deleting, bypassing and retyping items, the selection, the
// menus, the exact-value dialog, the band clipboard and the keys.
#include "EQGraphComponent.h"

#include "BandText.h"
#include "EQGraphMenus.h"
#include "GraphItems.h"
#include "theme/ThemedMenu.h"

#include <algorithm>

namespace vantrel
{
namespace
{
using namespace graphitems;
namespace menus = eqgraphmenus;

constexpr float defaultQ = 0.707f;

struct DecayShapeBand
{
    int type;
    float hz, percent;
};

struct DecayShape
{
    DecayShapeBand first;
    std::optional<DecayShapeBand> second;
};

// Natural, Warm, Bright, Tight Low End, Long Air: written to dq1 and dq2.
const DecayShape decayShapes[] = {
    { { 1, 280.0f, 110.0f }, DecayShapeBand { 2, 5200.0f, 88.0f } },
    { { 1, 320.0f, 128.0f }, DecayShapeBand { 2, 4200.0f, 72.0f } },
    { { 1, 250.0f, 88.0f }, DecayShapeBand { 2, 4800.0f, 122.0f } },
    { { 1, 220.0f, 62.0f }, std::nullopt },
    { { 2, 7000.0f, 138.0f }, std::nullopt },
};

// Anchor rectangle for the decay-shapes menu, in component coordinates. The gestures file
// hit-tests an identical rectangle, so the two must stay equal or the menu opens away from the
// button that was clicked.
const juce::Rectangle<float> shapesButton { 92.0f, 5.0f, 68.0f, 18.0f };
} // namespace

//==============================================================================
EQGraphComponent::ParamSlot* EQGraphComponent::frequencySlot (int id) noexcept
{
    // Maps an id to its frequency parameter. EQ ids index eqBands directly, decay ids are offset
    // by firstDecay, and each cut has a single value slot. Any other id, noItem included, gives
    // nullptr, and callers test for it.
    if (isEqBand (id))
        return &eqBands[static_cast<size_t> (id)].freq;
    if (isDecayBand (id))
        return &decayBands[static_cast<size_t> (id - firstDecay)].freq;
    if (id == lowCutId)
        return &lowCut.value;
    if (id == highCutId)
        return &highCut.value;
    return nullptr;
}

EQGraphComponent::ParamSlot* EQGraphComponent::valueSlot (int id) noexcept
{
    // Gain for EQ bands and the decay multiplier in percent for decay bands. Cuts have no value
    // slot and give nullptr.
    if (isEqBand (id))
        return &eqBands[static_cast<size_t> (id)].gain;
    if (isDecayBand (id))
        return &decayBands[static_cast<size_t> (id - firstDecay)].mult;
    return nullptr;
}

EQGraphComponent::ParamSlot* EQGraphComponent::qSlot (int id) noexcept
{
    // Cuts have no Q, so every Q edit that goes through this slot skips them.
    if (isEqBand (id))
        return &eqBands[static_cast<size_t> (id)].q;
    if (isDecayBand (id))
        return &decayBands[static_cast<size_t> (id - firstDecay)].q;
    return nullptr;
}

float EQGraphComponent::qLimit (int id) const noexcept
{
    // The upper Q bound follows the band's current type. Cuts and unknown ids fall back to 20, and
    // nothing reads Q for them anyway.
    if (isEqBand (id))
        return qLimitForType (eqBands[static_cast<size_t> (id)].type.index());
    if (isDecayBand (id))
        return qLimitForType (decayBands[static_cast<size_t> (id - firstDecay)].type.index());
    return 20.0f;
}

bool EQGraphComponent::hasValueField (int id) const noexcept
{
    // Decides whether a band's value can be edited. For decay notches and for EQ types without
    // gain, the dialog, bubble, drag and wheel all leave the value alone.
    if (isEqBand (id))
        return isGainBearingEqType (eqBands[static_cast<size_t> (id)].type.index());
    if (isDecayBand (id))
        return decayBands[static_cast<size_t> (id - firstDecay)].type.index() != decayNotchType;
    return false;
}

//==============================================================================
int EQGraphComponent::defaultEqTypeAt (juce::Point<float> pos) const noexcept
{
    const auto plot = getPlotArea();
    // Clamps to 0–1 and returns 0 for an empty plot, so the zones below still give a type before
    // layout. Example: plot x 100, width 1000, click at x 150 gives u 0.05, under 0.08, so Low
    // Cut.
    const auto fraction = [] (float v, float start, float size) { return size > 0.0f ? juce::jlimit (0.0f, 1.0f, (v - start) / size) : 0.0f; };
    const float u = fraction (pos.x, plot.getX(), plot.getWidth());
    const float v = fraction (pos.y, plot.getY(), plot.getHeight());
    // Order matters. The outer horizontal edges win over the notch strip, and the notch strip wins
    // over the shelves. A click at u 0.9, v 0.9 is a Notch, not a High Shelf.
    if (u < 0.08f) return 3;  // Low Cut
    if (u > 0.92f) return 4;  // High Cut
    if (v > 0.82f) return 5;  // Notch
    if (u < 0.2f) return 1;   // Low Shelf
    if (u > 0.8f) return 2;   // High Shelf
    return 0;                 // Bell
}

int EQGraphComponent::addEqBandAt (juce::Point<float> pos)
{
    // Takes the first EQ slot whose on flag is clear. When every slot is on, nothing is written
    // and noItem is returned.
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
    {
        auto& band = eqBands[static_cast<size_t> (i)];
        if (band.on.isSet())
            continue;
        // A drag may still hold this free slot. Releasing it first stops that drag from writing
        // its own values over the ones set below.
        releaseFromDrag (i);
        band.freq.write (xToFreq (pos.x));
        band.gain.write (yToGain (pos.y));
        band.q.write (defaultQ);
        band.type.write (static_cast<float> (defaultEqTypeAt (pos)));
        band.bypass.write (0.0f);
        band.on.write (1.0f);
        band.displayPos = pos;
        return i;
    }
    return noItem;
}

int EQGraphComponent::addDecayBandAt (juce::Point<float> pos, int type)
{
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
    {
        auto& band = decayBands[static_cast<size_t> (i)];
        if (band.active.isSet())
            continue;
        releaseFromDrag (firstDecay + i);
        band.freq.write (xToFreq (pos.x));
        // A notch keeps its multiplier at 100 %. Other types take the click height as a multiplier
        // in percent. Example: yToMult giving 0.5 writes 50, and 3.0 would give 300, clamped to
        // 200.
        band.mult.write (type == decayNotchType ? 100.0f : juce::jlimit (12.5f, 200.0f, yToMult (pos.y) * 100.0f));
        band.q.write (defaultQ);
        band.type.write (static_cast<float> (type));
        band.bypass.write (0.0f);
        band.active.write (1.0f);
        band.displayPos = pos;
        // The id is returned in the shared id space, firstDecay plus the slot index, so callers
        // can pass it straight to selectOnly and startDrag.
        return firstDecay + i;
    }
    return noItem;
}

void EQGraphComponent::deleteItem (int id)
{
    // A deleted item stops following the pointer; a drag writing on would bring a cut back.
    releaseFromDrag (id);
    // Cuts cannot be switched off. Deleting one writes 20 Hz or 16 kHz back into its single value.
    if (id == lowCutId)
        lowCut.value.write (20.0f);
    else if (id == highCutId)
        highCut.value.write (16000.0f);
    else if (isDecayBand (id))
    {
        auto& band = decayBands[static_cast<size_t> (id - firstDecay)];
        // The slot keeps its frequency, value, Q and type. Add and paste overwrite them before
        // setting the flag again.
        band.active.write (0.0f);
        band.bypass.write (0.0f);
    }
    else if (isEqBand (id))
    {
        auto& band = eqBands[static_cast<size_t> (id)];
        band.on.write (0.0f);
        band.bypass.write (0.0f);
    }

    // Drops every copy of the id from the selection and clears the hover, so no bubble stays up
    // for an item that is gone.
    selection.erase (std::remove (selection.begin(), selection.end(), id), selection.end());
    if (hoveredId == id)
        hoveredId = noItem;
    repaint();
}

void EQGraphComponent::toggleBypass (int id)
{
    // Cuts have no bypass parameter, so for them this does nothing.
    ParamSlot* bypass = isEqBand (id) ? &eqBands[static_cast<size_t> (id)].bypass
                      : isDecayBand (id) ? &decayBands[static_cast<size_t> (id - firstDecay)].bypass
                                         : nullptr;
    if (bypass != nullptr)
        bypass->write (bypass->isSet() ? 0.0f : 1.0f);
}

void EQGraphComponent::cycleType (int id)
{
    if (isEqBand (id))
    {
        auto& type = eqBands[static_cast<size_t> (id)].type;
        // Steps through 10 EQ types and wraps from 9 back to 0. The range matches the 10 type
        // entries handleBandMenuResult accepts.
        type.write (static_cast<float> ((type.index() + 1) % 10));
    }
    else if (isDecayBand (id))
    {
        auto& type = decayBands[static_cast<size_t> (id - firstDecay)].type;
        // Decay bands have 4 types, 0–3. Example: type 3 wraps to 0.
        type.write (static_cast<float> ((type.index() + 1) % 4));
    }
}

void EQGraphComponent::cycleChannel (int id)
{
    if (isEqBand (id))
    {
        auto& channel = eqBands[static_cast<size_t> (id)].channel;
        // Five channel settings, 0–4. Decay bands and cuts have no channel and are left unchanged.
        channel.write (static_cast<float> ((channel.index() + 1) % 5));
    }
}

//==============================================================================
void EQGraphComponent::selectOnly (int id)
{
    // Passing a cut or noItem just empties the selection. The selection only ever holds band ids.
    selection.clear();
    if (! isCut (id))
        selection.push_back (id);
}

void EQGraphComponent::toggleSelected (int id)
{
    // Only bands can join the selection. Cuts and noItem are ignored.
    if (! isBand (id))
        return;
    if (const auto found = std::find (selection.begin(), selection.end(), id); found != selection.end())
        selection.erase (found);
    else
        selection.push_back (id);
}

bool EQGraphComponent::isSelected (int id) const noexcept
{
    return std::find (selection.begin(), selection.end(), id) != selection.end();
}

void EQGraphComponent::clearSelection()
{
    selection.clear();
}

void EQGraphComponent::selectAllShown()
{
    // The selection is rebuilt in id order from shown items: EQ bands first, then decay bands.
    // Cuts are never included.
    selection.clear();
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        if (isShownItem (i))
            selection.push_back (i);
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
        if (isShownItem (firstDecay + i))
            selection.push_back (firstDecay + i);
}

void EQGraphComponent::selectRange (int id)
{
    // A shift-click on a cut drops the selection entirely.
    if (isCut (id))
    {
        selection.clear();
        return;
    }
    if (selection.empty())
    {
        selection.push_back (id);
        return;
    }
    const int last = selection.back();
    // The range only spans one kind. Example: selection ends at 2 and band 5 is shift-clicked, so
    // the selection becomes 2, 3, 4, 5 minus hidden ones. Since the rebuild is ascending, the next
    // range anchors on the highest id, not the one clicked. Mixed kinds fall back to selecting
    // just the clicked band.
    if ((isEqBand (id) && isEqBand (last)) || (isDecayBand (id) && isDecayBand (last)))
    {
        selection.clear();
        for (int i = std::min (id, last); i <= std::max (id, last); ++i)
            if (isShownItem (i))
                selection.push_back (i);
        return;
    }
    selectOnly (id);
}

//==============================================================================
juce::Rectangle<int> EQGraphComponent::handleScreenArea (int id) const
{
    const auto target = handleTarget (id);
    // A 10 × 10 px square centred on the handle, in screen coordinates, used to anchor popups next
    // to it.
    return localAreaToGlobal (juce::Rectangle<int> (juce::roundToInt (target.x) - 5, juce::roundToInt (target.y) - 5, 10, 10));
}

void EQGraphComponent::showMenuAt (juce::PopupMenu menu, juce::Rectangle<int> screenArea, std::function<void (int)> onResult)
{
    // The component may be deleted while the menu is open. SafePointer turns that into a no-op,
    // and a dismissed menu (result 0) never reaches onResult.
    juce::Component::SafePointer<EQGraphComponent> safe (this);
    showThemedMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (screenArea),
                    [safe, onResult = std::move (onResult)] (int result) {
                        if (safe != nullptr && result != 0)
                            onResult (result);
                    });
}

juce::PopupMenu EQGraphComponent::buildTypeMenu (int id) const
{
    const bool decay = isDecayBand (id);
    // Cuts never reach here, because showTypeMenu only accepts bands. Type and channel default to
    // 0 for safety of the call.
    const int type = decay ? decayBands[static_cast<size_t> (id - firstDecay)].type.index()
                           : (isEqBand (id) ? eqBands[static_cast<size_t> (id)].type.index() : 0);
    const int channel = isEqBand (id) ? eqBands[static_cast<size_t> (id)].channel.index() : 0;
    return menus::makeBandMenu (decay, type, channel, isBypassed (id));
}

juce::PopupMenu EQGraphComponent::buildAnalyzerMenu() const
{
    return menus::makeAnalyzerMenu (analyzerSpeed, analyzerOpacity, analyzerPeakHold, analyzerTrail, analyzerPreOverlay,
                                    hasBandClipboardPrefix (clipboard->getText()));
}

void EQGraphComponent::showTypeMenu (int id)
{
    if (! isBand (id))
        return;
    juce::Component::SafePointer<EQGraphComponent> safe (this);
    showMenuAt (buildTypeMenu (id), handleScreenArea (id), [safe, id] (int result) { safe->handleBandMenuResult (id, result); });
}

void EQGraphComponent::handleBandMenuResult (int id, int result)
{
    // Fixed action ids are handled first. Any other result is read as a type or channel pick
    // below.
    switch (result)
    {
        case menus::deleteBand: deleteItem (id); return;
        case menus::editExactValues: showEditDialog (id); return;
        case menus::toggleBypass: toggleBypass (id); return;
        case menus::copyBand: copyBand (id); return;
        default: break;
    }
    // Decay types come in as 1–4 and are stored as 0–3. EQ types and channels are offsets from
    // firstEqType and firstChannel; for example, firstEqType + 3 writes type 3. Ids outside these
    // ranges are ignored.
    if (isDecayBand (id) && result >= 1 && result <= 4)
        decayBands[static_cast<size_t> (id - firstDecay)].type.write (static_cast<float> (result - 1));
    else if (isEqBand (id) && result >= menus::firstEqType && result < menus::firstEqType + 10)
        eqBands[static_cast<size_t> (id)].type.write (static_cast<float> (result - menus::firstEqType));
    else if (isEqBand (id) && result >= menus::firstChannel && result < menus::firstChannel + 5)
        eqBands[static_cast<size_t> (id)].channel.write (static_cast<float> (result - menus::firstChannel));
}

void EQGraphComponent::showCutMenu (int id)
{
    if (! isCut (id))
        return;
    juce::Component::SafePointer<EQGraphComponent> safe (this);
    showMenuAt (menus::makeCutMenu(), handleScreenArea (id), [safe, id] (int result) { safe->handleCutMenuResult (id, result); });
}

void EQGraphComponent::handleCutMenuResult (int id, int result)
{
    // Any other result is ignored.
    if (result == menus::editCutFrequency)
        showEditDialog (id);
    else if (result == menus::deleteCut)
        deleteItem (id);
}

void EQGraphComponent::showAnalyzerMenu()
{
    juce::Component::SafePointer<EQGraphComponent> safe (this);
    showMenuAt (buildAnalyzerMenu(), getScreenBounds(), [safe] (int result) { safe->handleAnalyzerMenuResult (result); });
}

void EQGraphComponent::handleAnalyzerMenuResult (int result)
{
    if (result == 0)
        return;
    // Pasting changes parameters, not analyzer settings, so it returns before saveUiState.
    if (result == menus::pasteBand)
    {
        pasteBand();
        repaint();
        return;
    }

    if (result == menus::peakHold)
    {
        // Turning peak hold on clears old peaks, so held levels start from now. Both cases mark
        // the output spectrum for rebuilding.
        analyzerPeakHold = ! analyzerPeakHold;
        if (analyzerPeakHold)
            outputAnalyzer.resetPeakHold();
        outputSpectrumDirty = true;
    }
    else if (result == menus::decayTrail)
    {
        analyzerTrail = ! analyzerTrail;
        outputSpectrumDirty = true;
    }
    else if (result == menus::preOverlay)
    {
        analyzerPreOverlay = ! analyzerPreOverlay;
        // The input path is rebuilt only while the overlay is on. Turning it off empties the path,
        // so nothing stale is drawn.
        inputSpectrumDirty = analyzerPreOverlay;
        if (! analyzerPreOverlay)
            inputSpectrumPath.clear();
    }
    else if (result >= menus::firstSpeed && result <= menus::firstSpeed + 2)
    {
        // Three speeds: ids firstSpeed to firstSpeed + 2 are stored as 0–2 and applied at once.
        analyzerSpeed = result - menus::firstSpeed;
        applyAnalyzerSpeed();
    }
    else if (result > menus::opacityBase)
    {
        // Only the offered steps: an id from elsewhere must not make the analyzer invisible.
        analyzerOpacity = juce::jlimit (25, 100, result - menus::opacityBase);
    }
    // Only analyzer and display settings are persisted here. Parameter values are not.
    saveUiState();
    repaint();
}

void EQGraphComponent::showDecayToneMenu()
{
    juce::Component::SafePointer<EQGraphComponent> safe (this);
    showMenuAt (menus::makeDecayToneMenu(), localAreaToGlobal (shapesButton.toNearestInt()),
                [safe] (int result) { safe->applyDecayShape (result); });
}

void EQGraphComponent::applyDecayShape (int shape)
{
    // Every shape starts from flat: all decay bands off at 100 % and the selection cleared. A
    // result outside 1 to the number of shapes therefore just leaves the tone flat.
    flattenDecayTone();
    if (shape >= 1 && shape <= static_cast<int> (std::size (decayShapes)))
    {
        // Shapes are numbered from 1 in the menu. Example: result 3 writes decayShapes[2] into
        // decay slot 0 only, since it has no second band.
        const auto& chosen = decayShapes[shape - 1];
        const auto write = [] (DecayBandGroup& band, const DecayShapeBand& values) {
            band.freq.write (values.hz);
            band.mult.write (values.percent);
            band.type.write (static_cast<float> (values.type));
            band.q.write (defaultQ);
            band.active.write (1.0f);
        };
        write (decayBands[0], chosen.first);
        if (chosen.second.has_value())
            write (decayBands[1], *chosen.second);
    }
    // The curve and the handle positions are refreshed from the values just written.
    decayDirty = true;
    layoutHandles();
    repaint();
}

void EQGraphComponent::flattenDecayTone()
{
    // Open drags are released first, so none of them writes its old multipliers back over the
    // reset.
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
        releaseFromDrag (firstDecay + i);
    for (auto& band : decayBands)
    {
        // Only the multiplier and the active flag change. Frequency, type, Q and bypass keep their
        // last values.
        band.mult.write (100.0f);
        band.active.write (0.0f);
    }
    selection.clear();
    decayDirty = true;
    repaint();
}

void EQGraphComponent::cycleRange()
{
    // The clamp folds a stored value outside 0–2 back in before stepping. Example: 7 becomes 2,
    // then wraps to 0. Normally the value cycles 0, 1, 2, 0.
    eqRange = (std::clamp (eqRange, 0, 2) + 1) % 3;
    saveUiState();
    eqDirty = true;
    layoutHandles();
    repaint();
}

//==============================================================================
void EQGraphComponent::showEditDialog (int id)
{
    // Only bands and cuts have a frequency slot, so any other id opens no dialog.
    auto* frequency = frequencySlot (id);
    if (id < 0 || frequency == nullptr)
        return;

    // Replacing the dialog closes the old one; its late callback finds itself replaced.
    editDialog = std::make_unique<juce::AlertWindow> ("Edit EQ Band", "Enter exact values", juce::MessageBoxIconType::NoIcon, this);
    auto& dialog = *editDialog;
    dialog.addTextEditor ("frequency", formatFrequencyText (frequency->get()), "Frequency");
    if (hasValueField (id))
    {
        const bool decay = isDecayBand (id);
        // Decay percent is shown with one decimal and gain with two.
        dialog.addTextEditor ("value", juce::String (valueSlot (id)->get(), decay ? 1 : 2), decay ? "Decay (%)" : "Gain (dB)");
    }
    // Cuts get only the frequency field, which applyEditDialog relies on.
    if (isBand (id))
        dialog.addTextEditor ("q", juce::String (qSlot (id)->get(), 3), "Q");
    // OK returns 1 and Cancel returns 0. Return and Escape trigger them.
    dialog.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<EQGraphComponent> safe (this);
    const auto* shown = editDialog.get();
    // The last argument false keeps the window alive on dismissal. editDialog owns it, and the
    // callback reads its editors before resetting it.
    dialog.enterModalState (true, juce::ModalCallbackFunction::create ([safe, id, shown] (int result) {
                                if (safe == nullptr || safe->editDialog.get() != shown)
                                    return;
                                if (result == 1)
                                    safe->applyEditDialog (id, *shown);
                                safe->editDialog.reset();
                            }),
                            false);
}

void EQGraphComponent::applyEditDialog (int id, const juce::AlertWindow& dialog)
{
    // Only the fields the dialog showed are written, and only when they hold a usable number:
    // an emptied field keeps the current value instead of becoming the range's edge.
    const auto field = [&dialog] (const char* name) -> juce::TextEditor* { return dialog.getTextEditor (name); };

    auto* frequency = frequencySlot (id);
    if (auto* text = field ("frequency"); text != nullptr && frequency != nullptr)
        frequency->write (parseFrequencyText (text->getText(), frequency->get()));

    // For cuts only the frequency is written.
    if (isBand (id))
    {
        // Decay stays within 12.5–200 % and gain within ±24 dB. Example: a typed gain of 30 is
        // stored as 24.
        if (auto* text = field ("value"); text != nullptr && hasValueField (id))
            if (const auto number = readLeadingNumber (text->getText()))
                valueSlot (id)->write (isDecayBand (id) ? juce::jlimit (12.5f, 200.0f, static_cast<float> (*number))
                                                        : juce::jlimit (-24.0f, 24.0f, static_cast<float> (*number)));
        // Q is bounded below by 0.1 and above by the limit of the band's current type.
        if (auto* text = field ("q"); text != nullptr)
            if (const auto number = readLeadingNumber (text->getText()))
                qSlot (id)->write (juce::jlimit (0.1f, qLimit (id), static_cast<float> (*number)));
    }
    // Typed values under an open drag joined its gestures; the drag goes on from them.
    restartDragFromCurrentValues();
}

//==============================================================================
void EQGraphComponent::copyBand (int id)
{
    // Cut ids copy nothing, and the clipboard is left unchanged.
    if (isEqBand (id))
        clipboard->setText (formatBandClipboardText (readEqBand (id)));
    else if (isDecayBand (id))
        clipboard->setText (formatBandClipboardText (readDecayBand (id - firstDecay)));
}

int EQGraphComponent::pasteBand()
{
    // Text that does not parse as a band changes nothing. The band goes into the first free slot
    // of its own kind, and a full bank returns noItem with the selection untouched.
    const auto pasted = parseBandClipboardText (clipboard->getText());
    if (! pasted.has_value())
        return noItem;

    if (! pasted->isDecayBand)
    {
        for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        {
            auto& band = eqBands[static_cast<size_t> (i)];
            if (band.on.isSet())
                continue;
            releaseFromDrag (i);
            band.freq.write (pasted->frequencyHz);
            band.gain.write (pasted->value);
            band.q.write (pasted->q);
            band.type.write (static_cast<float> (pasted->type));
            band.channel.write (static_cast<float> (pasted->channel));
            band.bypass.write (0.0f);
            band.on.write (1.0f);
            // The pasted band becomes the only selection, so a following drag or wheel acts on it
            // alone.
            selectOnly (i);
            return i;
        }
        return noItem;
    }

    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
    {
        auto& band = decayBands[static_cast<size_t> (i)];
        if (band.active.isSet())
            continue;
        releaseFromDrag (firstDecay + i);
        band.freq.write (pasted->frequencyHz);
        band.mult.write (pasted->value);
        band.q.write (pasted->q);
        band.type.write (static_cast<float> (pasted->type));
        band.bypass.write (0.0f);
        band.active.write (1.0f);
        // Decay bands have no channel, so none is written.
        selectOnly (firstDecay + i);
        return firstDecay + i;
    }
    return noItem;
}

//==============================================================================
bool EQGraphComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        clearSelection();
        repaint();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        // Works on a copy, because deleteItem erases each id from selection during the loop. With
        // nothing selected the key is reported unhandled.
        const auto ids = selection;
        for (const int id : ids)
            deleteItem (id);
        return ! ids.empty();
    }

    if (! key.getModifiers().isCommandDown())
        return false;
    // Some platforms report a control character as the text of a Ctrl combination; the key code then names the key.
    const auto text = key.getTextCharacter();
    // The letter is lower-cased, so the shortcuts also work with Shift or Caps Lock.
    const auto letter = juce::CharacterFunctions::toLowerCase (text >= ' ' ? text : static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (letter == 'a')
    {
        selectAllShown();
        repaint();
        return true;
    }
    if (letter == 'c')
    {
        // With nothing selected, Ctrl+C is left to other handlers. With a selection, only its
        // first band is copied.
        if (selection.empty())
            return false;
        copyBand (selection.front());
        return true;
    }
    if (letter == 'v')
    {
        // Reported handled even when the clipboard held no band or no slot was free.
        pasteBand();
        repaint();
        return true;
    }
    return false;
}

} // namespace vantrel
