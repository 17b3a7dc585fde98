/*
 * Runs the interactive frequency graph. Every EQ band, decay band and cut parameter is bound to a
 * ParamSlot whose attachment raises eqDirty or decayDirty. The class maps between frequency, gain,
 * decay multiplier and plot coordinates, and owns the stacked layers that paint the spectra,
 * curves, handles, overlay and value bubble. A 16 ms timer pulls the spectrum feeds into analyzers
 * and pauses while the window is not seen on screen. Each tick repaints either the whole component
 * or only the strips of the plot the spectra moved through. Display settings are kept as
 * properties of the parameter state's tree.
 */
#include "EQGraphComponent.h"

#include "BandText.h"
#include "GraphItems.h"
#include "ResponseCurves.h"
#include "theme/Theme.h"
#include "editor/OnScreen.h"
#include "engine/BiquadDesign.h"
#include "plugin/ParamIDs.h"

#include <cmath>

namespace vantrel
{
namespace
{
// Insets of the plot inside the component: left, top, right, bottom.
constexpr float plotLeft = 58.0f;
constexpr float plotTop = 28.0f;
// The right and bottom insets include the left and top ones: 86 - 58 leaves 28 pixels right of the
// plot, and 54 - 28 leaves 26 below it.
constexpr float plotWidthInset = 86.0f;
constexpr float plotHeightInset = 54.0f;
// Handles stay this far inside the plot so that they can always be grabbed.
constexpr float handleMargin = 9.0f;
// The gain shown across half the plot's height for each range setting: eqRange 0, 1 and 2 show ±9,
// ±18 and ±30 dB.
constexpr float rangeTable[] = { 9.0f, 18.0f, 30.0f };
// A cut at its neutral frequency counts as off and is not shown (see isCutActive).
constexpr float lowCutNeutralHz = 20.0f;
constexpr float highCutNeutralHz = 16000.0f;

// Property names for the display settings, read by loadUiState and written by saveUiState on the
// parameter state's tree.
const juce::Identifier uiAnalyzerSpeed ("uiAnalyzerSpeed");
const juce::Identifier uiAnalyzerOpacity ("uiAnalyzerOpacity");
const juce::Identifier uiAnalyzerPeakHold ("uiAnalyzerPeakHold");
const juce::Identifier uiAnalyzerTrail ("uiAnalyzerTrail");
const juce::Identifier uiAnalyzerPreOverlay ("uiAnalyzerPreOverlay");
const juce::Identifier uiEqRange ("uiEqRange");

// 0..1, with a value that is not a number at 0.
float clamp01 (float v) noexcept
{
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}

// A stored display setting as a whole number in lo..hi: text without a number reads 0, as the
// framework's conversion would, and a number that is not finite reads as the default.
int readClampedInt (const juce::var& value, int fallback, int lo, int hi)
{
    // Strings go through readLeadingNumber, so "2" and " 2 px" give 2 and "fast" gives 0. Other
    // values use var's numeric conversion. A stored 7 with range 0..2 reads 2.
    const double d = value.isString() ? readLeadingNumber (value.toString()).value_or (0.0) : static_cast<double> (value);
    if (! std::isfinite (d))
        return fallback;
    return static_cast<int> (juce::jlimit (static_cast<double> (lo), static_cast<double> (hi), d));
}

// Empties a feed without analysing it.
void discardWaiting (SpectrumFifo& fifo) noexcept
{
    // Pops in chunks of 1024 floats until a pop returns nothing. The scratch contents are never
    // used.
    std::array<float, 1024> scratch;
    while (fifo.pop (scratch.data(), static_cast<int> (scratch.size())) > 0)
    {
    }
}

using graphitems::isDecayBand;
using graphitems::isEqBand;
using graphitems::isGainBearingEqType;
} // namespace

//==============================================================================
float EQGraphComponent::ParamSlot::get() const noexcept
{
    if (parameter == nullptr)
        return 0.0f;
    const float normalised = parameter->getValue();
    // A host may hand a parameter a value that is not a number; the graph then shows the default.
    const float safe = std::isfinite (normalised) ? normalised : parameter->getDefaultValue();
    // The clamp keeps a host value outside 0..1 from mapping beyond the parameter's range.
    return parameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, safe));
}

void EQGraphComponent::ParamSlot::write (float value)
{
    // Writes are dropped for slots without a parameter and for non-finite values, so a bad number
    // never reaches the host.
    if (attachment == nullptr || ! std::isfinite (value))
        return;
    // Inside an open gesture the value joins that gesture. Otherwise it is sent as a complete
    // gesture of its own.
    if (gestureOpen)
        attachment->setValueAsPartOfGesture (value);
    else
        attachment->setValueAsCompleteGesture (value);
}

void EQGraphComponent::ParamSlot::beginGesture()
{
    // gestureOpen guards both calls, so repeated begins or ends send at most one beginGesture or
    // endGesture to the host.
    if (attachment != nullptr && ! gestureOpen)
    {
        gestureOpen = true;
        attachment->beginGesture();
    }
}

void EQGraphComponent::ParamSlot::endGesture()
{
    if (attachment != nullptr && gestureOpen)
    {
        gestureOpen = false;
        attachment->endGesture();
    }
}

//==============================================================================
EQGraphComponent::EQGraphComponent (juce::AudioProcessorValueTreeState& parameters, SpectrumFifo& input,
                                    SpectrumFifo& output, std::function<double()> tempo)
    : apvts (parameters), inputFifo (input), outputFifo (output), bpmProvider (std::move (tempo))
{
    // currentDecaySeconds reads these raw atomics directly. Either one stays null when its
    // parameter does not exist.
    spaceValue = apvts.getRawParameterValue (ParamIDs::space.getParamID());
    decayRateValue = apvts.getRawParameterValue (ParamIDs::decayRate.getParamID());

    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
    {
        auto& band = eqBands[static_cast<size_t> (i)];
        const auto id = [i] (const char* suffix) { return eqBandParameterId (i, suffix); };
        // Every EQ-band and cut parameter marks eqDirty, and every decay-band parameter marks
        // decayDirty. CurveLayer::paint consumes these flags by rebuilding that family's curves.
        bind (band.freq, id ("Freq"), &eqDirty);
        bind (band.gain, id ("Gain"), &eqDirty);
        bind (band.q, id ("Q"), &eqDirty);
        bind (band.type, id ("Type"), &eqDirty);
        bind (band.channel, id ("Chan"), &eqDirty);
        bind (band.on, id ("On"), &eqDirty);
        bind (band.bypass, id ("Bypass"), &eqDirty);
    }
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
    {
        auto& band = decayBands[static_cast<size_t> (i)];
        const auto id = [i] (const char* suffix) { return decayBandParameterId (i, suffix); };
        bind (band.freq, id ("Freq"), &decayDirty);
        bind (band.mult, id ("Mult"), &decayDirty);
        bind (band.q, id ("Q"), &decayDirty);
        bind (band.type, id ("Type"), &decayDirty);
        bind (band.active, id ("Active"), &decayDirty);
        bind (band.bypass, id ("Bypass"), &decayDirty);
    }
    bind (lowCut.value, ParamIDs::lowCut.getParamID(), &eqDirty);
    bind (highCut.value, ParamIDs::highCut.getParamID(), &eqDirty);

    // A starting rate only: each timer tick replaces it with the rate the feed reports.
    inputAnalyzer.setSampleRate (48000.0);
    outputAnalyzer.setSampleRate (48000.0);
    // Loading the settings here applies the stored analyzer speed before the first tick.
    loadUiState();
    setWantsKeyboardFocus (true);

    // Layers are stacked bottom to top in this order and take no clicks, so mouse events go to
    // this component rather than to a layer.
    for (auto* layer : std::initializer_list<juce::Component*> { &spectrumLayer, &curveLayer, &handleLayer, &overlay, &bubble })
    {
        layer->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*layer);
    }
}

EQGraphComponent::~EQGraphComponent()
{
    // Closing the editor mid-drag must not leave the host waiting for gesture ends.
    endDrag();
    stopTimer();
}

void EQGraphComponent::bind (ParamSlot& slot, const juce::String& parameterId, bool* dirtyFlag)
{
    // The old attachment goes first, so rebinding never leaves a callback for the previous
    // parameter. An unknown id leaves the slot with no parameter and no attachment; get() then
    // reads 0 and write() does nothing.
    slot.attachment.reset();
    slot.parameter = apvts.getParameter (parameterId);
    if (slot.parameter == nullptr)
        return;
    slot.attachment = std::make_unique<juce::ParameterAttachment> (
        *slot.parameter, [dirtyFlag] (float) {
            if (dirtyFlag != nullptr)
                *dirtyFlag = true;
        },
        nullptr);
}

//==============================================================================
juce::Rectangle<float> EQGraphComponent::getPlotArea() const noexcept
{
    // Width and height stop at zero rather than going negative when the component is smaller than
    // the insets. A 600 by 300 component gives a plot at (58, 28) sized 514 by 246.
    return { plotLeft, plotTop, std::max (0.0f, static_cast<float> (getWidth()) - plotWidthInset),
             std::max (0.0f, static_cast<float> (getHeight()) - plotHeightInset) };
}

float EQGraphComponent::freqToX (float hz) const noexcept
{
    const float pw = getPlotArea().getWidth();
    if (pw <= 0.0f || ! (hz > 0.0f) || ! std::isfinite (hz))
        return plotLeft;
    // The axis is logarithmic over three decades from 20 Hz: 200 Hz sits a third of the way
    // across, about 632 Hz halfway, and 20 kHz at the right edge.
    return plotLeft + std::log (hz / 20.0f) / std::log (1000.0f) * pw;
}

float EQGraphComponent::xToFreq (float x) const noexcept
{
    const float pw = getPlotArea().getWidth();
    if (pw <= 0.0f)
        return 20.0f;
    // Clamping the fraction to 0..1 makes any x outside the plot read as 20 Hz or 20 kHz.
    return 20.0f * std::pow (1000.0f, clamp01 ((x - plotLeft) / pw));
}

float EQGraphComponent::gainToY (float db) const noexcept
{
    const float half = getPlotArea().getHeight() * 0.5f;
    // 0 dB sits on the plot's middle line and ±rangeDb on its top and bottom edges. With ±18 dB
    // and a half-height of 123, +9 dB lies 61.5 pixels above the middle. Gains beyond the range
    // fall outside the plot.
    return plotTop + half - (std::isfinite (db) ? db : 0.0f) / rangeDb() * half;
}

float EQGraphComponent::yToGain (float y) const noexcept
{
    const float half = getPlotArea().getHeight() * 0.5f;
    if (half <= 0.0f)
        return 0.0f;
    const float db = (plotTop + half - y) / half * rangeDb();
    // The ±24 dB clamp does not depend on the range shown. With ±9 dB, a y two half-heights above
    // the middle reads 18 dB. With ±30 dB, the top edge reads only 24 dB.
    return std::isfinite (db) ? juce::jlimit (-24.0f, 24.0f, db) : 0.0f;
}

float EQGraphComponent::multToY (float mult) const noexcept
{
    const float ph = getPlotArea().getHeight();
    const float m = std::isfinite (mult) ? juce::jlimit (0.125f, 2.0f, mult) : 1.0f;
    // A logarithmic axis over the four octaves from 0.125 to 2: 0.125 sits at the bottom, 2 at the
    // top, and unity three quarters of the way up, since log 8 / log 16 = 0.75. Multipliers out of
    // range pin to the edges, and a non-finite one reads as unity.
    return plotTop + ph - std::log (m * 8.0f) / std::log (16.0f) * ph;
}

float EQGraphComponent::yToMult (float y) const noexcept
{
    const float ph = getPlotArea().getHeight();
    if (ph <= 0.0f)
        return 1.0f;
    // The inverse of multToY, clamped so that a y outside the plot reads 0.125 or 2.
    return 0.125f * std::pow (16.0f, clamp01 ((plotTop + ph - y) / ph));
}

float EQGraphComponent::rangeDb() const noexcept
{
    // A negative index reads the narrowest range and one above 2 the widest, so a bad stored value
    // still gives a valid span.
    return eqRange < 0 ? rangeTable[0] : rangeTable[std::min (eqRange, 2)];
}

//==============================================================================
juce::Point<float> EQGraphComponent::handleTarget (int id) const noexcept
{
    juce::Point<float> p;
    if (isEqBand (id))
    {
        const auto& band = eqBands[static_cast<size_t> (id)];
        // Band types without gain, as isGainBearingEqType judges them, put their handle at -3 dB
        // whatever the gain parameter holds.
        p = { freqToX (band.freq.get()), gainToY (isGainBearingEqType (band.type.index()) ? band.gain.get() : -3.0f) };
    }
    else if (isDecayBand (id))
    {
        const auto& band = decayBands[static_cast<size_t> (id - firstDecayId)];
        // Decay multipliers are stored in percent, so 100 maps to unity. Type 3 puts its handle on
        // the 0.125 floor whatever its multiplier.
        p = { freqToX (band.freq.get()), multToY (band.type.index() == 3 ? 0.125f : band.mult.get() * 0.01f) };
    }
    else if (id == lowCutId || id == highCutId)
    {
        p = { freqToX ((id == lowCutId ? lowCut : highCut).value.get()), gainToY (-3.0f) };
    }
    else
    {
        // An id that names no item returns (0, 0), without the margin clamp.
        return {};
    }

    const auto plot = getPlotArea();
    const float minX = plotLeft + handleMargin, minY = plotTop + handleMargin;
    // The margin clamp keeps handles on the plot's edges within reach. When the plot is narrower
    // than two margins, the lower bound wins.
    p.x = p.x < minX ? minX : std::min (p.x, plot.getRight() - handleMargin);
    p.y = p.y < minY ? minY : std::min (p.y, plot.getBottom() - handleMargin);
    return p;
}

EQGraphComponent::BubbleLayout EQGraphComponent::bubbleLayout (int id) const noexcept
{
    const auto target = handleTarget (id);
    // The 150 by 58 bubble is centred on the handle, 75 pixels to each side. It is held at least 4
    // pixels from the left edge and, where the width allows, 4 from the right. It sits 70 pixels
    // above the handle, or 12 below when above would come within 4 pixels of the top.
    const float x = target.x - 75.0f < 4.0f ? 4.0f : std::min (std::max (static_cast<float> (getWidth()) - 154.0f, 4.0f), target.x - 75.0f);
    const float y = target.y - 70.0f < 4.0f ? target.y + 12.0f : target.y - 70.0f;
    const auto cell = [x, y] (float cx, float cy, float w, float h) { return juce::Rectangle<float> (x + cx, y + cy, w, h); };
    // Each cell is an offset and size within the bubble, and the first cell is the bubble itself.
    return { cell (0, 0, 150, 58),   cell (4, 3, 18, 17),   cell (24, 3, 98, 17),  cell (24, 21, 122, 17),
             cell (54, 39, 52, 16), cell (4, 39, 48, 16), cell (108, 39, 38, 16), cell (126, 3, 20, 17) };
}

EQBandSettings EQGraphComponent::readEqBand (int index) const noexcept
{
    if (! isEqBand (index))
        return {};
    const auto& band = eqBands[static_cast<size_t> (index)];
    EQBandSettings s;
    s.frequencyHz = band.freq.get();
    s.gainDb = band.gain.get();
    s.q = band.q.get();
    s.type = band.type.index();
    s.channel = band.channel.index();
    // A band counts as enabled only when it is switched on and its bypass reads below one half.
    s.enabled = band.on.isSet() && band.bypass.get() < 0.5f;
    return s;
}

DecayBandSettings EQGraphComponent::readDecayBand (int index) const noexcept
{
    if (index < 0 || index >= ReverbParameters::numDecayBands)
        return {};
    const auto& band = decayBands[static_cast<size_t> (index)];
    DecayBandSettings s;
    s.frequencyHz = band.freq.get();
    s.decayPercent = band.mult.get();
    s.q = band.q.get();
    s.type = band.type.index();
    s.enabled = band.active.isSet() && band.bypass.get() < 0.5f;
    return s;
}

std::array<EQBandSettings, ReverbParameters::numEQBands> EQGraphComponent::readEqBands() const noexcept
{
    std::array<EQBandSettings, ReverbParameters::numEQBands> bands;
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        bands[static_cast<size_t> (i)] = readEqBand (i);
    return bands;
}

std::array<DecayBandSettings, ReverbParameters::numDecayBands> EQGraphComponent::readDecayBands() const noexcept
{
    std::array<DecayBandSettings, ReverbParameters::numDecayBands> bands;
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
        bands[static_cast<size_t> (i)] = readDecayBand (i);
    return bands;
}

bool EQGraphComponent::isCutActive (int id) const noexcept
{
    // A cut without its parameter is never shown: it could not be edited.
    if (id == lowCutId)
        return lowCut.value.parameter != nullptr && ! juce::approximatelyEqual (lowCut.value.get(), lowCutNeutralHz);
    if (id == highCutId)
        return highCut.value.parameter != nullptr && ! juce::approximatelyEqual (highCut.value.get(), highCutNeutralHz);
    return false;
}

bool EQGraphComponent::isBypassed (int id) const noexcept
{
    if (isEqBand (id))
        return eqBands[static_cast<size_t> (id)].bypass.isSet();
    if (isDecayBand (id))
        return decayBands[static_cast<size_t> (id - firstDecayId)].bypass.isSet();
    return false;
}

bool EQGraphComponent::isEqBandOn (int index) const noexcept
{
    return isEqBand (index) && eqBands[static_cast<size_t> (index)].on.isSet();
}

bool EQGraphComponent::isDecayBandActive (int index) const noexcept
{
    return index >= 0 && index < ReverbParameters::numDecayBands && decayBands[static_cast<size_t> (index)].active.isSet();
}

bool EQGraphComponent::isShownItem (int id) const noexcept
{
    if (isEqBand (id))
        return isEqBandOn (id);
    if (isDecayBand (id))
        return isDecayBandActive (id - firstDecayId);
    return isCutActive (id);
}

bool EQGraphComponent::isDecayFocused() const noexcept
{
    // Hovering, dragging or having any decay band selected puts the decay family in focus.
    return isDecayBand (hoveredId) || isDecayBand (draggedId) || std::any_of (selection.begin(), selection.end(), isDecayBand);
}

EQGraphComponent::FocusStyle EQGraphComponent::focusStyle() const noexcept
{
    FocusStyle style;
    // A drag outranks hover, so the dragged item stays emphasised while the pointer passes over
    // another.
    style.focused = draggedId >= 0 ? draggedId : hoveredId;
    const bool eqFocus = isEqBand (style.focused) || style.focused == lowCutId || style.focused == highCutId;
    const bool decayFocus = isDecayBand (style.focused);
    style.eqDim = eqFocus ? 0.18f : 1.0f;
    style.decayDim = decayFocus ? 0.18f : 1.0f;
    // The EQ sum dims to 0.22 only for a focused EQ band. With a cut focused it stays at full
    // strength, and with a decay band focused it takes decayDim.
    style.sumAlpha = isEqBand (style.focused) ? 0.22f : style.decayDim;
    // In the same way, the decay curve dims to 0.22 for a focused decay band, and to eqDim (0.18)
    // for a focused EQ band or cut.
    style.decayCurveAlpha = decayFocus ? 0.22f : style.eqDim;
    style.decayInvolved = isDecayFocused();
    return style;
}

//==============================================================================
juce::Point<float>* EQGraphComponent::displayPosOf (int id) noexcept
{
    if (isEqBand (id))
        return &eqBands[static_cast<size_t> (id)].displayPos;
    if (isDecayBand (id))
        return &decayBands[static_cast<size_t> (id - firstDecayId)].displayPos;
    if (id == lowCutId)
        return &lowCut.displayPos;
    if (id == highCutId)
        return &highCut.displayPos;
    return nullptr;
}

juce::Point<float> EQGraphComponent::getDisplayPos (int id) const noexcept
{
    // The const_cast only lets the const reader reuse displayPosOf. An unknown id reads (0, 0).
    auto* pos = const_cast<EQGraphComponent*> (this)->displayPosOf (id);
    return pos != nullptr ? *pos : juce::Point<float>();
}

void EQGraphComponent::layoutHandles()
{
    // Puts every handle, shown or not, exactly on its target.
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        eqBands[static_cast<size_t> (i)].displayPos = handleTarget (i);
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
        decayBands[static_cast<size_t> (i)].displayPos = handleTarget (firstDecayId + i);
    lowCut.displayPos = handleTarget (lowCutId);
    highCut.displayPos = handleTarget (highCutId);
}

bool EQGraphComponent::handlesSettled() const noexcept
{
    // Hidden items never hold up settling. Shown ones count as settled within half a pixel of
    // their target.
    const auto settled = [this] (int id) { return ! isShownItem (id) || getDisplayPos (id).getDistanceFrom (handleTarget (id)) <= 0.5f; };
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        if (! settled (i))
            return false;
    for (int i = 0; i < ReverbParameters::numDecayBands; ++i)
        if (! settled (firstDecayId + i))
            return false;
    return settled (lowCutId) && settled (highCutId);
}

//==============================================================================
void EQGraphComponent::loadUiState()
{
    const auto& state = apvts.state;
    // Missing properties read as speed 1, opacity 100 and range 1. A stored opacity is held within
    // 25..100.
    analyzerSpeed = readClampedInt (state.getProperty (uiAnalyzerSpeed, 1), 1, 0, 2);
    analyzerOpacity = readClampedInt (state.getProperty (uiAnalyzerOpacity, 100), 100, 25, 100);
    // The flags use var's bool conversion. When the property is absent, peak hold and trail are on
    // and the pre overlay is off.
    analyzerPeakHold = static_cast<bool> (state.getProperty (uiAnalyzerPeakHold, true));
    analyzerTrail = static_cast<bool> (state.getProperty (uiAnalyzerTrail, true));
    analyzerPreOverlay = static_cast<bool> (state.getProperty (uiAnalyzerPreOverlay, false));
    eqRange = readClampedInt (state.getProperty (uiEqRange, 1), 1, 0, 2);
    applyAnalyzerSpeed();
}

void EQGraphComponent::saveUiState()
{
    auto& state = apvts.state;
    // Properties are set without an undo manager, so display changes do not enter the undo
    // history.
    state.setProperty (uiAnalyzerSpeed, analyzerSpeed, nullptr);
    state.setProperty (uiAnalyzerOpacity, analyzerOpacity, nullptr);
    state.setProperty (uiAnalyzerPeakHold, analyzerPeakHold, nullptr);
    state.setProperty (uiAnalyzerTrail, analyzerTrail, nullptr);
    state.setProperty (uiAnalyzerPreOverlay, analyzerPreOverlay, nullptr);
    state.setProperty (uiEqRange, eqRange, nullptr);
}

void EQGraphComponent::applyAnalyzerSpeed()
{
    // Any value other than 0 or 2 is applied as 1.
    const int speed = analyzerSpeed == 0 || analyzerSpeed == 2 ? analyzerSpeed : 1;
    inputAnalyzer.setSpeed (speed);
    outputAnalyzer.setSpeed (speed);
}

juce::String EQGraphComponent::formatFrequencyText (float hz)
{
    return vantrel::formatFrequencyText (hz);
}

float EQGraphComponent::parseFrequencyText (const juce::String& text, float fallback)
{
    return vantrel::parseFrequencyText (text, fallback);
}

juce::Colour EQGraphComponent::bandColour (int index) noexcept
{
    static constexpr juce::uint32 colours[] = { 0xFFE08F4F, 0xFF53C7F0, 0xFF7EE06A, 0xFFC07EF0 };
    // index & 3 cycles through four colours, so bands 0, 4 and 8 share one.
    return juce::Colour (colours[index & 3]);
}

std::optional<float> EQGraphComponent::currentDecaySeconds() const noexcept
{
    if (spaceValue == nullptr || decayRateValue == nullptr)
        return std::nullopt;
    // Both parameters are percentages and reach decayTimeSeconds as fractions: 50 becomes 0.5.
    const float seconds = decayTimeSeconds (spaceValue->load() * 0.01f, decayRateValue->load() * 0.01f);
    // A non-finite time gives nothing. frameRepaintArea compares this result with the value last
    // shown, so a change of decay time repaints the whole graph.
    return std::isfinite (seconds) ? std::optional<float> (seconds) : std::nullopt;
}

//==============================================================================
void EQGraphComponent::buildEqBandCurves (juce::Rectangle<float> plot)
{
    const AxisMapping toFreq = [this] (float x) { return xToFreq (x); };
    const AxisMapping toY = [this] (float db) { return gainToY (db); };
    // Each band path is rebuilt from the band's current settings through the same axis mappings
    // the handles use.
    for (int i = 0; i < ReverbParameters::numEQBands; ++i)
        buildEqBandCurve (eqBandPaths[static_cast<size_t> (i)], readEqBand (i), plot, toFreq, toY);
}

void EQGraphComponent::buildDecayCurves (juce::Rectangle<float> plot)
{
    vantrel::buildDecayCurves ({ decayBandPaths, decaySumPath, decayLimitedPath, decayLimited }, readDecayBands(), plot,
                               [this] (float x) { return xToFreq (x); }, [this] (float m) { return multToY (m); });
}

float EQGraphComponent::decayMultiplierAt (float hz) const
{
    return vantrel::decayMultiplierAt (readDecayBands(), hz);
}

//==============================================================================
bool EQGraphComponent::needsRedraw() const noexcept
{
    // A drag, an open lasso or a handle away from its target keeps frames coming even when no
    // parameter or spectrum changed.
    return outputSpectrumDirty || inputSpectrumDirty || eqDirty || decayDirty || draggedId >= 0 || lassoActive
        || ! handlesSettled();
}

void EQGraphComponent::timerCallback()
{
    // A host may hide or minimise the window, or the instance list may cover the graph, without
    // the graph being told: it asks before any work. A tick called while the timer is stopped
    // (an image being painted off screen) is a frame by request.
    if (isTimerRunning())
    {
        // Asking costs a message to the window system: every fourth tick while drawing, every
        // other one while paused, so that drawing resumes within a few frames.
        if (++ticksSinceAsked >= (drawingPaused ? 2 : 4))
        {
            // With the 16 ms timer, the check runs about every 64 ms while drawing and every 32 ms
            // while paused.
            ticksSinceAsked = 0;
            seenOnScreen = isOnScreen (*this);
        }
        if (! seenOnScreen)
        {
            // Not seen on screen: the feeds are emptied and the tick does nothing more.
            pauseDrawing();
            return;
        }
    }
    if (drawingPaused)
        resumeDrawing();

    // A frame that moved no level (steady silence) would paint the same picture again.
    const auto take = [] (SpectrumAnalyzer& analyzer, SpectrumFifo& fifo) {
        const double rate = analyzer.getSampleRate();
        // The analyzer adopts the rate the feed last reported. A change forces a redraw even when
        // no new levels arrived.
        analyzer.setSampleRate (fifo.sampleRate.load());
        const bool rateChanged = ! juce::exactlyEqual (rate, analyzer.getSampleRate());
        return (analyzer.pull (fifo) && analyzer.lastPullMovedLevels()) || rateChanged;
    };
    if (take (outputAnalyzer, outputFifo))
        outputSpectrumDirty = true;

    // The input feed is pulled only while its overlay is on.
    if (analyzerPreOverlay && take (inputAnalyzer, inputFifo))
        inputSpectrumDirty = true;

    lastTickRegion.clear();
    // frameRepaintArea fills lastTickRegion only for frames that change nothing but the spectra.
    // In every other case the region is the single rectangle it returns.
    lastTickArea = frameRepaintArea();
    if (lastTickRegion.isEmpty())
        lastTickRegion = lastTickArea;
    if (! lastTickArea.isEmpty())
    {
        // Counts once per tick that repaints anything, however many rectangles that tick covers.
        ++tickRepaintCount;
        for (const auto& r : lastTickRegion)
            repaint (r);
    }
}

juce::Rectangle<int> EQGraphComponent::frameRepaintArea()
{
    // The decay-time comparison catches changes to the space and decay-rate parameters, which
    // raise no dirty flag here.
    if (! needsRedraw() && decaySecondsShown == currentDecaySeconds())
        return {};
    // New spectra alone change nothing outside the plot: the labels, the header and the settled
    // handles stay as they were painted.
    const bool onlySpectra = ! eqDirty && ! decayDirty && draggedId < 0 && ! lassoActive && handlesSettled()
                          && decaySecondsShown == currentDecaySeconds();
    if (onlySpectra)
    {
        lastTickRegion = spectrumRepaintRegion();
        return lastTickRegion.getBounds();
    }
    // The time is recorded only on a full repaint, and the next tick compares against it.
    decaySecondsShown = currentDecaySeconds();
    return getLocalBounds();
}

void EQGraphComponent::pauseDrawing()
{
    lastTickArea = {};
    lastTickRegion.clear();
    // Emptied unread, so that what played while nobody looked is not drawn as a burst later.
    discardWaiting (outputFifo);
    // Only a feed that timerCallback reads is drained.
    if (analyzerPreOverlay)
        discardWaiting (inputFifo);
    if (! drawingPaused)
    {
        drawingPaused = true;
        // The first pause also ends any press, since a hidden window may never deliver its
        // mouse-up.
        endPress();
    }
}

void EQGraphComponent::resumeDrawing()
{
    drawingPaused = false;
    discardWaiting (outputFifo);
    if (analyzerPreOverlay)
        discardWaiting (inputFifo);
    // Both analyzers are reset and both spectra marked dirty, so the first frame after a pause
    // builds them from fresh data. The handles are placed straight on their targets.
    outputAnalyzer.reset();
    inputAnalyzer.reset();
    outputSpectrumDirty = inputSpectrumDirty = true;
    layoutHandles();
    repaint();
}

void EQGraphComponent::updateTimerForVisibility()
{
    if (isShowing() && ! isTimerRunning())
    {
        // The feeds filled up while the timer stood still: the first tick starts afresh.
        drawingPaused = true;
        seenOnScreen = true;
        ticksSinceAsked = 0;
        layoutHandles();
        // 16 ms gives about 60 ticks a second.
        startTimer (16);
        repaint();
    }
    else if (! isShowing() && isTimerRunning())
    {
        stopTimer();
    }

    // Hidden or taken out of the window mid-press: no mouse-up will come.
    if (! isShowing())
        endPress();
}

void EQGraphComponent::visibilityChanged()
{
    updateTimerForVisibility();
}

void EQGraphComponent::parentHierarchyChanged()
{
    updateTimerForVisibility();
}

void EQGraphComponent::resized()
{
    layoutHandles();
    // A new size changes every coordinate mapping, so both curve families, both spectra and all
    // handles are rebuilt.
    eqDirty = decayDirty = outputSpectrumDirty = inputSpectrumDirty = true;
    // Every child, the spectrum layer included, first gets the full bounds. The spectrum layer is
    // then narrowed to spectrumArea.
    for (auto* layer : getChildren())
        layer->setBounds (getLocalBounds());
    // Opaque over the plot: a frame of new spectra repaints nothing behind it.
    spectrumLayer.setBounds (spectrumArea());
}

void EQGraphComponent::paint (juce::Graphics& g)
{
    // An empty opaque area draws the whole grid.
    drawGrid (g, {});
}

void EQGraphComponent::drawGrid (juce::Graphics& g, juce::Rectangle<int> opaqueArea)
{
    const auto& theme = currentTheme;
    const auto plot = getPlotArea();
    const float unityY = multToY (1.0f);

    // The tints lie on the opaque panel, so drawn into the grid image they give the same pixels as
    // drawn over it on every frame.
    const auto tints = [&theme, plot, unityY] (juce::Graphics& ig) {
        // The accent tint covers the plot above the unity-multiplier line, and the second accent
        // covers the plot below it.
        ig.setColour (theme.accent.withAlpha (0.035f));
        ig.fillRect (juce::Rectangle<float> (plot.getX(), plot.getY(), plot.getWidth(), unityY - plot.getY()));
        ig.setColour (theme.accent2.withAlpha (0.03f));
        ig.fillRect (juce::Rectangle<float> (plot.getX(), unityY, plot.getWidth(), plot.getBottom() - unityY));
    };
    const auto toX = [this] (float hz) { return freqToX (hz); };
    const auto toY = [this] (float db) { return gainToY (db); };
    if (opaqueArea.isEmpty())
        gridCache.draw (g, getLocalBounds(), toX, toY, juce::roundToInt (unityY), rangeDb(), tints);
    else
        gridCache.drawOpaqueArea (g, getLocalBounds(), opaqueArea, toX, toY, juce::roundToInt (unityY), rangeDb(), tints);
}

void EQGraphComponent::buildSpectrumPaths()
{
    const auto plot = getPlotArea();
    // The axis depends on the plot alone: sampled again only when the plot moves.
    for (auto* analyzer : { &inputAnalyzer, &outputAnalyzer })
        if (analyzer->getDisplayArea() != plot)
            analyzer->setDisplayArea (plot, [this] (float x) { return xToFreq (x); });

    if (inputSpectrumDirty)
    {
        if (analyzerPreOverlay)
            inputAnalyzer.buildPath (inputAnalyzer.getSmoothedDb(), inputSpectrumPath, false);
        else
            inputSpectrumPath.clear();
        inputSpectrumDirty = false;
        // Each rebuild advances its generation counter and marks the measured extents as stale.
        ++inputSpectrumGeneration;
        spectrumExtentsKnown = false;
    }

    if (outputSpectrumDirty)
    {
        if (analyzerTrail)
            outputAnalyzer.buildPath (outputAnalyzer.getTrailDb(), trailPath, true);
        outputAnalyzer.buildPath (outputAnalyzer.getSmoothedDb(), outputSpectrumPath, false);
        // Appended rather than copied: the fill keeps its storage from frame to frame.
        outputFillPath.clear();
        outputFillPath.addPath (outputSpectrumPath);
        // The fill is the spectrum line closed along the plot's bottom edge, right corner first,
        // then left.
        outputFillPath.lineTo (plot.getRight(), plot.getBottom());
        outputFillPath.lineTo (plot.getX(), plot.getBottom());
        outputFillPath.closeSubPath();
        if (analyzerPeakHold)
            outputAnalyzer.buildPath (outputAnalyzer.getPeakDb(), peakPath, false);
        outputSpectrumDirty = false;
        ++outputSpectrumGeneration;
        spectrumExtentsKnown = false;
    }
}

void EQGraphComponent::measureSpectrumExtents (std::vector<Span>& extents) const
{
    const auto plot = getPlotArea();
    // There is one span per strip plus one, so an x on the plot's right edge has a strip even when
    // the width divides evenly. With strips 8 wide, a 512-wide plot gets 65 spans, and the last
    // one holds x = 512.
    extents.assign (static_cast<size_t> (std::ceil (plot.getWidth() / spectrumStripWidth)) + 1, Span {});
    // A filled area's closing edge along the plot's bottom stays put in every frame; a line lying
    // there is still drawn.
    bool filledArea = false;
    const auto addSegment = [&] (juce::Point<float> a, juce::Point<float> b) {
        if (filledArea && a.y >= plot.getBottom() && b.y >= plot.getBottom())
            return;
        const auto stripOf = [&] (float x) {
            return static_cast<size_t> (juce::jlimit (0, static_cast<int> (extents.size()) - 1,
                                                      static_cast<int> ((x - plot.getX()) / spectrumStripWidth)));
        };
        // A segment adds its y values to every strip its x range crosses. An x outside the plot
        // counts in the first or last strip.
        for (auto k = stripOf (std::min (a.x, b.x)); k <= stripOf (std::max (a.x, b.x)); ++k)
            extents[k].add (a.y, b.y);
    };
    const auto addPath = [&] (const juce::Path& path) {
        juce::Point<float> last, subPathStart;
        for (juce::Path::Iterator it (path); it.next();)
        {
            const juce::Point<float> p (it.x1, it.y1);
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                subPathStart = p;
            else if (it.elementType == juce::Path::Iterator::lineTo)
                addSegment (last, p);
            else if (it.elementType == juce::Path::Iterator::closePath)
            {
                // A close adds the edge back to the sub-path's start and carries on from that
                // point.
                addSegment (last, subPathStart);
                last = subPathStart;
                continue;
            }
            last = p;
        }
    };
    // The trail and the output fill count as filled areas. The line, peak and input paths do not,
    // so their stretches along the bottom are measured too.
    filledArea = true;
    if (analyzerTrail)
        addPath (trailPath);
    addPath (outputFillPath);
    filledArea = false;
    addPath (outputSpectrumPath);
    if (analyzerPeakHold)
        addPath (peakPath);
    if (analyzerPreOverlay)
        addPath (inputSpectrumPath);
}

juce::RectangleList<int> EQGraphComponent::spectrumRepaintRegion()
{
    const bool known = spectrumExtentsKnown;
    buildSpectrumPaths();
    // Swapping keeps the previous frame's extents and reuses the storage of both vectors.
    std::swap (spectrumExtents, previousSpectrumExtents);
    measureSpectrumExtents (spectrumExtents);
    spectrumExtentsKnown = true;

    const auto area = spectrumArea();
    // Without earlier extents, or after the strip count changed, the whole spectrum area repaints.
    if (! known || previousSpectrumExtents.size() != spectrumExtents.size())
        return juce::RectangleList<int> (area);

    // A pixel below both the old and the new edge of a fill has the same colour in both frames:
    // only the bands the edges and lines moved through change.
    // Every part of a clip costs each fill of the frame, so neighbouring strips are joined while
    // that adds less than about a strip of the plot's height.
    constexpr float lineMargin = 3.0f;  // half the widest line, its joints and its smoothing
    const auto plot = getPlotArea();
    const int joinSlack = juce::roundToInt (spectrumStripWidth * plot.getHeight());
    juce::RectangleList<int> region;
    juce::Rectangle<int> pending;
    const auto areaOf = [] (juce::Rectangle<int> r) { return r.getWidth() * r.getHeight(); };
    const auto last = spectrumExtents.size() - 1;
    for (size_t k = 0; k <= last; ++k)
    {
        auto ys = spectrumExtents[k];
        const auto& before = previousSpectrumExtents[k];
        if (before.holds())
            ys.add (before.top, before.bottom);
        if (! ys.holds())
            continue;
        // Strips meet edge to edge: a line crossing into the next one counts there too.
        const float left = k == 0 ? area.getX() : plot.getX() + static_cast<float> (k) * spectrumStripWidth;
        const float right = k == last ? area.getRight() : plot.getX() + static_cast<float> (k + 1) * spectrumStripWidth;
        const auto strip = juce::Rectangle<float>::leftTopRightBottom (std::floor (left), ys.top - lineMargin, std::floor (right),
                                                                      ys.bottom + lineMargin)
                               .getSmallestIntegerContainer()
                               .getIntersection (area);
        if (strip.isEmpty())
            continue;
        const auto joined = pending.getUnion (strip);
        // Neighbouring strips join only when they touch and the union adds less than the slack.
        // With 8-wide strips on a 246-tall plot the slack is 1968. Ignoring the line margin, two
        // strips spanning y 100..140 join at no cost. Strips at 10..20 and 200..210 would add 3200
        // - 160 = 3040, so they stay apart.
        if (! pending.isEmpty() && pending.getRight() == strip.getX() && areaOf (joined) - areaOf (pending) - areaOf (strip) < joinSlack)
            pending = joined;
        else
        {
            // On the first strip, pending is empty, and a RectangleList ignores empty rectangles.
            region.add (pending);
            pending = strip;
        }
    }
    region.add (pending);
    return region;
}

juce::Rectangle<int> EQGraphComponent::spectrumArea() const noexcept
{
    // Inside the panel's rounded corners, where the grid has no transparent pixel.
    return getPlotArea().expanded (2.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds().reduced (7));
}

} // namespace vantrel
