// EQGraphComponent's pointer gestures: hit-testing, the value bubble's fields, handle drags with
// their parameter gestures, the rubber band, double-clicks and the wheel.
#include "EQGraphComponent.h"

#include "GraphItems.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
using namespace graphitems;

// A handle answers within this distance of its target.
constexpr float grabRadius = 14.0f;
// A press this close to the decay curve adds a decay band instead of starting a rubber band.
constexpr float decayCurveReach = 9.0f;
// Movement before an Alt-drag picks its axis.
constexpr float axisLockThreshold = 5.0f;
// Shift scales movement to a fifth for fine handle drags, bubble drags and wheel steps. Example:
// 10 px moved with Shift adds 2 px of offset.
constexpr float fineFactor = 0.2f;
// The EQ gain parameter's step.
constexpr float gainInterval = 0.1f;

// A wheel notch moves an EQ gain by at least one stored step: a finer one would round back to
// the gain it started from and the fine wheel would do nothing.
float gainAfterWheel (float gain, float step)
{
    // Example: gain 3.0 with a step of −0.04 moves by −0.1 to 2.9. A zero step stays zero, and the
    // result is held within ±24 dB.
    if (step != 0.0f && std::abs (step) < gainInterval)
        step = std::copysign (gainInterval, step);
    return juce::jlimit (-24.0f, 24.0f, gain + step);
}

// The bubble regions that hitTestBubble reports and bubbleDragPart stores. Frequency, value and Q
// are consecutive (2–4), so the range tests in the double-click and wheel handlers pick out
// exactly the draggable fields.
enum BubblePart
{
    noPart = 0,
    bypassPart = 1,
    frequencyPart = 2,
    valuePart = 3,
    qPart = 4,
    typePart = 5,
    channelPart = 6,
    deletePart = 7
};

// Left and top edges inside, right and bottom outside.
bool inside (juce::Rectangle<float> r, juce::Point<float> p) noexcept
{
    return p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom();
}

// Header buttons hit-tested on a left press. shapesButton must match the copy that anchors the
// shapes menu in EQGraphEditing.cpp.
const juce::Rectangle<float> shapesButton { 92.0f, 5.0f, 68.0f, 18.0f };
const juce::Rectangle<float> flatButton { 164.0f, 5.0f, 42.0f, 18.0f };
} // namespace

//==============================================================================
int EQGraphComponent::hitTestHandle (juce::Point<float> pos) const noexcept
{
    // The nearest shown handle strictly within grabRadius wins, and ties keep the earlier one in
    // scan order: EQ, decay, low cut, high cut. Example: handles at 6 and 9 px give the first; a
    // handle at exactly 14 px is missed.
    float best = grabRadius;
    int result = noItem;
    const auto consider = [&] (int id) {
        if (! isShownItem (id))
            return;
        if (const float d = pos.getDistanceFrom (handleTarget (id)); d < best)
        {
            best = d;
            result = id;
        }
    };
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        consider (i);
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
        consider (firstDecay + i);
    consider (lowCutId);
    consider (highCutId);
    return result;
}

int EQGraphComponent::hitTestBubble (juce::Point<float> pos, int& id) const noexcept
{
    // The held handle's bubble takes precedence over the hovered one. The chosen id is returned
    // through the reference even when no part is hit.
    id = draggedId >= 0 ? draggedId : hoveredId;
    if (id < 0)
        return noPart;
    const auto layout = bubbleLayout (id);
    if (! inside (layout.panel, pos))
        return noPart;

    // Delete is tested first, so it wins wherever it overlaps another field. Cuts offer only
    // delete and frequency, and only EQ bands have a channel field.
    if (inside (layout.deleteButton, pos))
        return deletePart;
    if (! isCut (id) && inside (layout.bypassToggle, pos))
        return bypassPart;
    if (inside (layout.frequencyField, pos))
        return frequencyPart;
    if (isBand (id))
    {
        if (hasValueField (id) && inside (layout.valueField, pos))
            return valuePart;
        if (inside (layout.qField, pos))
            return qPart;
        if (inside (layout.typeField, pos))
            return typePart;
        if (isEqBand (id) && inside (layout.channelField, pos))
            return channelPart;
    }
    return noPart;
}

//==============================================================================
void EQGraphComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto pos = e.position;
    const int h = hitTestHandle (pos);
    if (h == noItem && hoveredId != noItem)
    {
        // The hover holds while the pointer travels from the handle into its bubble.
        const auto panel = bubbleLayout (hoveredId).panel;
        const auto handle = handleTarget (hoveredId);
        // Bridge example: handle at (300, 230), panel bottom 200, panel wide enough. The strip
        // runs x 290–310, y 200–237, covering the gap the pointer crosses.
        const float left = std::max (handle.x - 10.0f, panel.getX());
        const float right = std::min (handle.x + 10.0f, panel.getRight());
        const auto bridge = handle.y > panel.getBottom()
                              ? juce::Rectangle<float>::leftTopRightBottom (left, panel.getBottom(), right, handle.y + 7.0f)
                              : juce::Rectangle<float>::leftTopRightBottom (left, handle.y - 7.0f, right, panel.getY());
        if (inside (panel, pos) || inside (bridge, pos))
            return;
    }
    if (h != hoveredId)
    {
        hoveredId = h;
        // The pointing-hand cursor shows only while a handle is under the pointer.
        setMouseCursor (h != noItem ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void EQGraphComponent::mouseExit (const juce::MouseEvent&)
{
    // While a bubble field is being dragged, leaving the component keeps the bubble up.
    if (bubbleDragPart != noPart)
        return;
    if (hoveredId != noItem)
    {
        hoveredId = noItem;
        repaint();
    }
}

void EQGraphComponent::mouseDown (const juce::MouseEvent& e)
{
    repaint();
    const auto pos = e.position;
    const bool rightButton = e.mods.isRightButtonDown();

    // Against the bubble shown now, which may be a held handle's.
    int bubbleId = noItem;
    // The hit test comes before endPress, because endPress clears draggedId, and hitTestBubble
    // needs it to find a held handle's bubble.
    const int part = hitTestBubble (pos, bubbleId);
    // A second button or finger: the press before it ends here, or its gestures would stay open
    // under the new one.
    endPress();

    // Any left press inside the panel is consumed, even off every field, so it never reaches a
    // handle, button or the plot behind it.
    if (bubbleId >= 0 && ! rightButton && inside (bubbleLayout (bubbleId).panel, pos))
    {
        if (e.getNumberOfClicks() >= 2)
            return;  // the double-click handler acts instead
        hoveredId = bubbleId;  // the bubble stays up once the drag that showed it has ended
        switch (part)
        {
            case bypassPart: toggleBypass (bubbleId); break;
            case deletePart: deleteItem (bubbleId); break;
            case typePart: cycleType (bubbleId); break;
            case channelPart: cycleChannel (bubbleId); break;
            case frequencyPart:
            case valuePart:
            case qPart:
            {
                bubbleDragId = bubbleId;
                bubbleDragPart = part;
                bubbleDragStartPos = pos;
                auto* slot = bubbleFieldSlot (bubbleId, part);
                // applyBubbleDrag measures from this start value and position, not step by step,
                // so the value follows the pointer without drift.
                bubbleDragStartValue = slot != nullptr ? slot->get() : 0.0f;
                break;
            }
            default: break;
        }
        repaint();
        return;
    }

    if (! rightButton)
    {
        if (inside (shapesButton, pos))
            return showDecayToneMenu();
        if (inside (flatButton, pos))
            return flattenDecayTone();
        // The range button is placed relative to the right edge: 165 px in from it, 135 px wide.
        if (inside ({ static_cast<float> (getWidth()) - 165.0f, 6.0f, 135.0f, 16.0f }, pos))
            return cycleRange();
    }

    const int h = hitTestHandle (pos);
    // Per-press state is reset here, so flags from an earlier press cannot act on this one.
    dragMoved = false;
    pendingBypassToggle = false;
    axisLock = 0;
    lassoActive = false;

    if (rightButton)
    {
        // Right-click opens the cut menu on a cut, the analyzer menu on empty space, and the band
        // menu on a band.
        if (isCut (h))
            showCutMenu (h);
        else if (h == noItem)
            showAnalyzerMenu();
        else
            showTypeMenu (h);
        return;
    }

    const bool ctrl = e.mods.isCommandDown();
    const bool alt = e.mods.isAltDown();
    const bool shift = e.mods.isShiftDown();

    if (h == noItem)
    {
        const auto plot = getPlotArea();
        if (! plot.contains (pos))
            return;
        int added = noItem;
        // A Ctrl-press in the plot's lowest quarter adds a decay notch. Example: a plot with top
        // 100 and height 400 needs y above 400.
        if (ctrl && pos.y > plot.getBottom() - 0.25f * plot.getHeight())
        {
            added = addDecayBandAt (pos, decayNotchType);
        }
        else
        {
            const float curveY = multToY (decayMultiplierAt (xToFreq (pos.x)));
            // A press 9 px or more from the decay curve starts a rubber band instead of adding a
            // band.
            if (std::abs (pos.y - curveY) >= decayCurveReach)
            {
                lassoActive = true;
                lassoStart = pos;
                lassoRect = {};
                return;
            }
            // An empty plot counts as the middle. The outer 12 % on each side pick decay types 1
            // and 2, and the rest pick type 0.
            const float u = plot.getWidth() > 0.0f ? (pos.x - plot.getX()) / plot.getWidth() : 0.5f;
            added = addDecayBandAt (pos, u < 0.12f ? 1 : (u > 0.88f ? 2 : 0));
        }
        // With every decay slot in use, nothing is added and no drag starts.
        if (added >= 0)
        {
            selectOnly (added);
            startDrag (added, pos);
        }
        return;
    }

    // Ctrl+Alt on a band only changes its type and starts no drag.
    if (ctrl && alt && ! isCut (h))
        return cycleType (h);
    // Shift extends the selection and then falls through, so the whole range is dragged at once.
    if (shift && ! alt)
        selectRange (h);
    // Ctrl toggles membership and starts no drag. On a cut it does nothing.
    if (ctrl)
    {
        if (! isCut (h))
            toggleSelected (h);
        return;
    }
    // Alt arms a bypass toggle. mouseUp applies it only if the pointer never moved.
    if (alt)
        pendingBypassToggle = true;
    // Pressing an already selected band keeps the group, so every selected band moves together.
    if (! isCut (h) && ! isSelected (h))
        selectOnly (h);
    startDrag (h, pos);
}

//==============================================================================
void EQGraphComponent::startDrag (int id, juce::Point<float> pos)
{
    // Closes any earlier drag's gestures before opening new ones, so gestures never nest.
    endDrag();
    draggedId = id;
    dragOffset = {};
    lastDragPos = pos;

    if (isCut (id))
    {
        // A cut drags alone, whatever is selected. Q is stored only because DragItem needs one.
        auto& cut = (id == lowCutId ? lowCut : highCut).value;
        cut.beginGesture();
        dragItems.push_back ({ id, cut.get(), 0.0f, 0.707f });
        return;
    }
    // Only selected bands join the drag. applyDrag needs the pressed id among them and moves
    // nothing otherwise. Q opens no gesture here, because its writes are complete gestures of
    // their own.
    for (const int selected : selection)
    {
        if (isEqBand (selected))
        {
            auto& band = eqBands[static_cast<size_t> (selected)];
            dragItems.push_back ({ selected, band.freq.get(), band.gain.get(), band.q.get() });
            band.freq.beginGesture();
            band.gain.beginGesture();
        }
        else if (isDecayBand (selected))
        {
            auto& band = decayBands[static_cast<size_t> (selected - firstDecay)];
            dragItems.push_back ({ selected, band.freq.get(), band.mult.get(), band.q.get() });
            band.freq.beginGesture();
            band.mult.beginGesture();
        }
    }
}

void EQGraphComponent::endDrag()
{
    // Ends exactly the gestures startDrag opened for each item.
    for (const auto& item : dragItems)
    {
        if (isCut (item.id))
        {
            (item.id == lowCutId ? lowCut : highCut).value.endGesture();
        }
        else if (isEqBand (item.id))
        {
            eqBands[static_cast<size_t> (item.id)].freq.endGesture();
            eqBands[static_cast<size_t> (item.id)].gain.endGesture();
        }
        else if (isDecayBand (item.id))
        {
            decayBands[static_cast<size_t> (item.id - firstDecay)].freq.endGesture();
            decayBands[static_cast<size_t> (item.id - firstDecay)].mult.endGesture();
        }
    }
    dragItems.clear();
    draggedId = noItem;
}

void EQGraphComponent::endPress()
{
    endDrag();
    pendingBypassToggle = false;
    lassoActive = false;
    lassoRect = {};
    bubbleDragPart = noPart;
    bubbleDragId = noItem;
}

void EQGraphComponent::releaseFromDrag (int id)
{
    const auto held = std::find_if (dragItems.begin(), dragItems.end(), [id] (const DragItem& item) { return item.id == id; });
    if (held == dragItems.end())
        return;
    // The pressed handle is the reference for every offset, so releasing it ends the whole drag.
    // Any other item just leaves it.
    if (id == draggedId)
        return endDrag();
    if (auto* frequency = frequencySlot (id))
        frequency->endGesture();
    if (auto* value = valueSlot (id))
        value->endGesture();
    dragItems.erase (held);
}

void EQGraphComponent::restartDragFromCurrentValues()
{
    // Rebases each item on its current values and zeroes the offset, so later moves are measured
    // from now and do not undo outside edits.
    for (auto& item : dragItems)
    {
        if (auto* frequency = frequencySlot (item.id))
            item.startFreq = frequency->get();
        if (auto* value = valueSlot (item.id))
            item.startGainOrMult = value->get();
        if (auto* q = qSlot (item.id))
            item.startQ = q->get();
    }
    dragOffset = {};
}

void EQGraphComponent::mouseDrag (const juce::MouseEvent& e)
{
    const auto pos = e.position;
    // A bubble drag takes priority over handle drags and the rubber band.
    if (bubbleDragPart != noPart)
        return applyBubbleDrag (pos, e.mods.isShiftDown());

    if (lassoActive)
    {
        dragMoved = true;
        // The rectangle is normalised, so dragging up or left works the same as down or right.
        lassoRect = juce::Rectangle<float>::leftTopRightBottom (std::min (lassoStart.x, pos.x), std::min (lassoStart.y, pos.y),
                                                               std::max (lassoStart.x, pos.x), std::max (lassoStart.y, pos.y));
        return;
    }

    if (draggedId >= 0)
    {
        const auto d = pos - lastDragPos;
        lastDragPos = pos;
        // Any movement cancels a pending Alt bypass toggle.
        if (std::abs (d.x) + std::abs (d.y) > 0.0f)
        {
            dragMoved = true;
            pendingBypassToggle = false;
        }
        // Shift applies per event, so switching it mid-drag affects only the movement that
        // follows.
        dragOffset += d * (e.mods.isShiftDown() ? fineFactor : 1.0f);
        applyDrag (e);
    }
}

void EQGraphComponent::applyDrag (const juce::MouseEvent& e)
{
    const auto found = std::find_if (dragItems.rbegin(), dragItems.rend(), [this] (const DragItem& item) { return item.id == draggedId; });
    if (found == dragItems.rend())
        return;
    float dx = dragOffset.x, dy = dragOffset.y;

    if (e.mods.isAltDown() && ! pendingBypassToggle)
    {
        // The axis is picked once per press, as soon as either offset passes 5 px, and x wins
        // ties. Until the first move the pending toggle holds the axis off.
        if (axisLock == 0 && (std::abs (dx) > axisLockThreshold || std::abs (dy) > axisLockThreshold))
            axisLock = std::abs (dx) >= std::abs (dy) ? 1 : 2;
        if (axisLock == 1)
            dy = 0.0f;
        else if (axisLock == 2)
            dx = 0.0f;
    }

    if (e.mods.isCommandDown())
    {
        // Up raises Q: 100 px multiply it by e. Complete gestures of their own, while the
        // frequency and gain gestures of the drag stay open.
        const float k = std::exp (-dy * 0.01f);
        for (const auto& item : dragItems)
            if (auto* q = qSlot (item.id))
                q->write (juce::jlimit (0.1f, qLimit (item.id), item.startQ * k));
        return;
    }

    // Every item moves by the pressed handle's frequency ratio. Example: pressed at 1 kHz and
    // moved to where 2 kHz lies, every band's frequency doubles.
    const float ratio = xToFreq (freqToX (found->startFreq) + dx) / found->startFreq;
    // Gain moves by an equal offset in dB, while decay multipliers scale by a ratio.
    const float gainDelta = yToGain (gainToY (0.0f) + dy);
    const float multRatio = yToMult (multToY (1.0f) + dy);
    for (const auto& item : dragItems)
    {
        if (auto* frequency = frequencySlot (item.id))
            frequency->write (item.startFreq * ratio);
        if (isEqBand (item.id) && hasValueField (item.id))
            valueSlot (item.id)->write (juce::jlimit (-24.0f, 24.0f, item.startGainOrMult + gainDelta));
        else if (isDecayBand (item.id) && hasValueField (item.id))
            valueSlot (item.id)->write (juce::jlimit (12.5f, 200.0f, item.startGainOrMult * multRatio));
    }
}

void EQGraphComponent::mouseUp (const juce::MouseEvent& e)
{
    repaint();
    if (bubbleDragPart != noPart)
    {
        bubbleDragPart = noPart;
        bubbleDragId = noItem;
        return;
    }

    if (lassoActive)
    {
        if (dragMoved)
        {
            // Without Ctrl the rubber band replaces the selection, and with Ctrl it adds to it. A
            // press without movement clears the selection.
            if (! e.mods.isCommandDown())
                selection.clear();
            const auto take = [this] (int id) {
                // Cuts are never taken, and duplicates are skipped.
                if (isShownItem (id) && lassoRect.contains (handleTarget (id)) && ! isSelected (id))
                    selection.push_back (id);
            };
            for (int i = 0; i < ReverbParameters::numEQBands; ++i)
                take (i);
            for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
                take (firstDecay + i);
        }
        else
        {
            selection.clear();
        }
        lassoActive = false;
        lassoRect = {};
        return;
    }

    if (draggedId >= 0)
    {
        const int released = draggedId;
        // The gestures close before the bypass write, so the toggle is not folded into the drag.
        const bool toggle = pendingBypassToggle && ! dragMoved;
        endDrag();
        if (toggle)
            toggleBypass (released);
    }
}

void EQGraphComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto pos = e.position;
    int bubbleId = noItem;
    const int part = hitTestBubble (pos, bubbleId);
    // Double-clicking a value field opens the dialog and cancels the field drag that the first
    // click started.
    if (part >= frequencyPart && part <= qPart)
    {
        bubbleDragPart = noPart;
        bubbleDragId = noItem;
        showEditDialog (bubbleId);
        return;
    }
    // Elsewhere on the bubble panel a double-click does nothing.
    if (bubbleId >= 0 && inside (bubbleLayout (bubbleId).panel, pos))
        return;

    if (const int h = hitTestHandle (pos); h >= 0)
        return showEditDialog (h);

    // A double-click on empty plot adds an EQ band; single presses there add decay bands or start
    // a rubber band.
    if (getPlotArea().contains (pos))
        if (const int added = addEqBandAt (pos); added >= 0)
            selectOnly (added);
}

//==============================================================================
EQGraphComponent::ParamSlot* EQGraphComponent::bubbleFieldSlot (int id, int part) noexcept
{
    if (part == frequencyPart)
        return frequencySlot (id);
    if (part == valuePart)
        return hasValueField (id) ? valueSlot (id) : nullptr;
    if (part == qPart)
        return qSlot (id);
    return nullptr;
}

void EQGraphComponent::applyBubbleDrag (juce::Point<float> pos, bool fine)
{
    if (bubbleDragId < 0 || bubbleDragPart == noPart)
        return;
    // Moving right or up raises the value. Example: 60 px right and 60 px up give d = 120, which
    // doubles the frequency. The value changes 0.55 % per px for decay and 0.1 dB per px for gain,
    // and Q is multiplied by e about every 83 px.
    const float d = ((pos.x - bubbleDragStartPos.x) - (pos.y - bubbleDragStartPos.y)) * (fine ? fineFactor : 1.0f);
    const float s = bubbleDragStartValue;
    const int id = bubbleDragId;

    if (bubbleDragPart == frequencyPart)
    {
        if (auto* frequency = frequencySlot (id))
            frequency->write (juce::jlimit (20.0f, 20000.0f, s * std::pow (2.0f, d / 120.0f)));  // 120 px an octave
    }
    else if (bubbleDragPart == valuePart && hasValueField (id))
    {
        valueSlot (id)->write (isDecayBand (id) ? juce::jlimit (12.5f, 200.0f, s + d * 0.55f)
                                                : juce::jlimit (-24.0f, 24.0f, s + d * 0.1f));
    }
    else if (bubbleDragPart == qPart)
    {
        if (auto* q = qSlot (id))
            q->write (juce::jlimit (0.1f, qLimit (id), s * std::exp (d * 0.012f)));
    }
    repaint();
}

void EQGraphComponent::applyBubbleWheel (int id, int part, float delta, bool fine)
{
    // Per unit of wheel delta: frequency changes by ×1.08, decay by 5 %, gain by 0.5 dB and Q by
    // ×1.12, each scaled by the fine factor with Shift.
    const float f = fine ? fineFactor : 1.0f;
    if (part == frequencyPart)
    {
        if (auto* frequency = frequencySlot (id))
            frequency->write (juce::jlimit (20.0f, 20000.0f, frequency->get() * std::pow (1.08f, f * delta)));
    }
    else if (part == valuePart && hasValueField (id))
    {
        auto* value = valueSlot (id);
        value->write (isDecayBand (id) ? juce::jlimit (12.5f, 200.0f, value->get() + delta * 5.0f * f)
                                       : gainAfterWheel (value->get(), delta * 0.5f * f));
    }
    else if (part == qPart)
    {
        if (auto* q = qSlot (id))
            q->write (juce::jlimit (0.1f, qLimit (id), q->get() * std::pow (1.12f, f * delta)));
    }
    repaint();
}

void EQGraphComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Never handed on to the parent: the wheel over the graph edits, it does not scroll.
    const auto pos = e.position;
    const float delta = wheel.deltaY;
    const bool shift = e.mods.isShiftDown();
    const bool ctrl = e.mods.isCommandDown();
    const bool alt = e.mods.isAltDown();

    // A turn during a press joins it: the drag's gestures take the changes, and the press goes on
    // from the values the wheel left, so the next move does not undo the turn.
    const auto carryOnPress = [this, pos] {
        restartDragFromCurrentValues();
        if (auto* field = bubbleFieldSlot (bubbleDragId, bubbleDragPart))
        {
            bubbleDragStartValue = field->get();
            bubbleDragStartPos = pos;
        }
    };

    int bubbleId = noItem;
    if (const int part = hitTestBubble (pos, bubbleId); part >= frequencyPart && part <= qPart)
    {
        applyBubbleWheel (bubbleId, part, delta, shift);
        return carryOnPress();
    }

    const int h = hitTestHandle (pos);
    std::vector<int> targets;
    // An unselected band under the pointer is the only target. Otherwise the whole selection is
    // used, including when nothing is under the pointer.
    if (isBand (h) && ! isSelected (h))
        targets.push_back (h);
    else
        targets = selection;
    if (targets.empty())
        return;

    const double now = wheelClock();
    const double dt = now - lastWheelTimeMs;
    lastWheelTimeMs = now;
    // Steps closer than 150 ms speed up, up to six times at 25 ms or less.
    const float base = shift ? 1.06f : 1.3f;
    // Example: steps 50 ms apart give k = 150 / 50 = 3, so one unit of delta scales by 1.3³. Shift
    // uses 1.06 with no acceleration.
    const float k = shift ? 1.0f : static_cast<float> (juce::jlimit (1.0, 6.0, 150.0 / std::max (dt, 25.0)));
    const float factor = std::pow (base, k * delta);

    for (const int id : targets)
    {
        if (isCut (id))
            continue;
        // Ctrl moves an EQ gain by delta in dB, ignoring the acceleration. Alt or Ctrl scales a
        // decay multiplier. Anything else, including Alt on an EQ band, scales Q.
        if (ctrl && isEqBand (id))
        {
            if (hasValueField (id))
                valueSlot (id)->write (gainAfterWheel (valueSlot (id)->get(), delta * (shift ? fineFactor : 1.0f)));
        }
        else if ((alt || ctrl) && isDecayBand (id))
        {
            valueSlot (id)->write (juce::jlimit (12.5f, 200.0f, valueSlot (id)->get() * factor));
        }
        else if (auto* q = qSlot (id))
        {
            q->write (juce::jlimit (0.1f, qLimit (id), q->get() * factor));
        }
    }
    // With no press active, dragItems is empty and bubbleFieldSlot gets noPart and returns
    // nullptr. Only dragOffset is then reset.
    carryOnPress();
}

} // namespace vantrel
