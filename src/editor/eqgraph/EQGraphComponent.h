#pragma once

#include "BandClipboard.h"
#include "CurveLayer.h"
#include "GraphItems.h"
#include "GraphOverlay.h"
#include "GridImageCache.h"
#include "HandleLayer.h"
#include "SpectrumAnalyzer.h"
#include "SpectrumLayer.h"
#include "ValueBubble.h"
#include "engine/ReverbParameters.h"
#include "engine/SpectrumFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel
{

// The curve editor: output-EQ bands, the wet low and high cut and the decay-tone bands on one
// log-frequency plot, over the analyzers of the processor's output (and optionally input). Keeps
// no copy of a band value: reads the parameters each time and writes through attachments.
// Drawn in layers: grid and tints here, then spectra, curves, handles, overlay and bubble.
class EQGraphComponent : public juce::Component, public juce::Timer
{
public:
    // Item ids shared by the selection, the drag and hover state and every edit.
    static constexpr int noItem = graphitems::none;
    static constexpr int firstDecayId = graphitems::firstDecay;
    static constexpr int lowCutId = graphitems::lowCut;
    static constexpr int highCutId = graphitems::highCut;

    // One parameter; every write goes through the attachment, so the host sees a gesture.
    struct ParamSlot
    {
        juce::RangedAudioParameter* parameter = nullptr;
        std::unique_ptr<juce::ParameterAttachment> attachment;

        // The current denormalised value; 0 for a slot whose parameter does not exist.
        float get() const noexcept;
        bool isSet() const noexcept { return get() > 0.5f; }
        int index() const noexcept { return static_cast<int> (get() + 0.5f); }

        // A change inside this slot's open gesture, else a gesture of its own: a parameter's
        // gestures never nest, which hosts recording by gesture cannot take. Non-finite values
        // and slots without a parameter write nothing.
        void write (float value);
        // Opening an open gesture or ending a closed one does nothing.
        void beginGesture();
        void endGesture();

    private:
        bool gestureOpen = false;
    };

    struct EqBandGroup
    {
        ParamSlot freq, gain, q, type, channel, on, bypass;
        juce::Point<float> displayPos;
    };

    struct DecayBandGroup
    {
        ParamSlot freq, mult, q, type, active, bypass;
        juce::Point<float> displayPos;
    };

    struct CutGroup
    {
        ParamSlot value;
        juce::Point<float> displayPos;
    };

    // The value bubble's panel and its fields, in component coordinates.
    struct BubbleLayout
    {
        juce::Rectangle<float> panel, bypassToggle, frequencyField, valueField, qField, typeField, channelField, deleteButton;
    };

    struct DragItem
    {
        int id = noItem;
        float startFreq = 0.0f;
        float startGainOrMult = 0.0f;
        float startQ = 0.707f;
    };

    // Emphasis of each curve family, from the item under the pointer or being dragged.
    struct FocusStyle
    {
        int focused = noItem;
        float eqDim = 1.0f, decayDim = 1.0f, sumAlpha = 1.0f, decayCurveAlpha = 1.0f;
        bool decayInvolved = false;
    };

    EQGraphComponent (juce::AudioProcessorValueTreeState& parameters, SpectrumFifo& inputFifo, SpectrumFifo& outputFifo,
                      std::function<double()> bpmProvider);
    ~EQGraphComponent() override;

    void bind (ParamSlot& slot, const juce::String& parameterId, bool* dirtyFlag);

    // Plot area and axes; every inverse stays finite for a plot of zero size.
    juce::Rectangle<float> getPlotArea() const noexcept;
    float freqToX (float hz) const noexcept;
    float xToFreq (float x) const noexcept;
    float gainToY (float db) const noexcept;
    float yToGain (float y) const noexcept;
    float multToY (float mult) const noexcept;
    float yToMult (float y) const noexcept;
    float rangeDb() const noexcept;

    juce::Point<float> handleTarget (int id) const noexcept;
    BubbleLayout bubbleLayout (int id) const noexcept;
    EQBandSettings readEqBand (int index) const noexcept;
    DecayBandSettings readDecayBand (int index) const noexcept;
    bool isCutActive (int id) const noexcept;
    bool isBypassed (int id) const noexcept;
    bool isEqBandOn (int index) const noexcept;
    bool isDecayBandActive (int index) const noexcept;
    bool isDecayFocused() const noexcept;
    bool isShownItem (int id) const noexcept;
    FocusStyle focusStyle() const noexcept;

    void layoutHandles();
    bool handlesSettled() const noexcept;
    juce::Point<float> getDisplayPos (int id) const noexcept;

    void loadUiState();
    void saveUiState();
    void applyAnalyzerSpeed();

    static juce::String formatFrequencyText (float hz);
    static float parseFrequencyText (const juce::String& text, float fallback);
    static juce::Colour bandColour (int index) noexcept;

    // Response curves, designed at a fixed 48 kHz whatever the host runs at.
    void buildEqBandCurves (juce::Rectangle<float> plot);
    void buildDecayCurves (juce::Rectangle<float> plot);
    float decayMultiplierAt (float hz) const;

    // The current decay time in seconds from "space" and "decayRate"; nothing when either is missing.
    std::optional<float> currentDecaySeconds() const noexcept;

    int getAnalyzerSpeed() const noexcept { return analyzerSpeed; }
    int getAnalyzerOpacity() const noexcept { return analyzerOpacity; }
    bool getAnalyzerPeakHold() const noexcept { return analyzerPeakHold; }
    bool getAnalyzerTrail() const noexcept { return analyzerTrail; }
    bool getAnalyzerPreOverlay() const noexcept { return analyzerPreOverlay; }
    int getEqRange() const noexcept { return eqRange; }

    const SpectrumAnalyzer& getInputAnalyzer() const noexcept { return inputAnalyzer; }
    const SpectrumAnalyzer& getOutputAnalyzer() const noexcept { return outputAnalyzer; }
    const GridImageCache& getGridCache() const noexcept { return gridCache; }
    int getCurveRenderCount() const noexcept { return curveLayer.getRenderCount(); }
    const juce::Path& getEqSumPath() const noexcept { return eqSumPath; }
    const juce::Path& getEqBandPath (int index) const { return eqBandPaths.at (static_cast<size_t> (index)); }
    const juce::Path& getDecaySumPath() const noexcept { return decaySumPath; }
    const juce::Path& getDecayLimitedPath() const noexcept { return decayLimitedPath; }
    const juce::Path& getDecayBandPath (int index) const { return decayBandPaths.at (static_cast<size_t> (index)); }
    bool isDecayLimited() const noexcept { return decayLimited; }
    bool needsRedraw() const noexcept;
    // What the last timer tick repainted: nothing, the bounds of where the spectra moved when only
    // they did, else the whole graph.
    juce::Rectangle<int> getLastTickRepaintArea() const noexcept { return lastTickArea; }
    // The pieces of that area repainted: where the spectra moved, when only they did.
    const juce::RectangleList<int>& getLastTickRepaintRegion() const noexcept { return lastTickRegion; }
    // How many ticks asked for a repaint, and how many times the spectra were painted.
    int getTickRepaintCount() const noexcept { return tickRepaintCount; }
    int getSpectrumPaintCount() const noexcept { return spectrumLayer.getPaintCount(); }

    //==============================================================================
    // Editing: every write is a gesture of its own, or joins the one a drag holds open on that
    // parameter, in the order that hosts record.
    int addEqBandAt (juce::Point<float> pos);
    int addDecayBandAt (juce::Point<float> pos, int type);
    int defaultEqTypeAt (juce::Point<float> pos) const noexcept;
    void deleteItem (int id);
    void toggleBypass (int id);
    void cycleType (int id);
    void cycleChannel (int id);

    void selectOnly (int id);
    void toggleSelected (int id);
    bool isSelected (int id) const noexcept;
    void clearSelection();
    void selectAllShown();
    void selectRange (int id);
    const std::vector<int>& getSelection() const noexcept { return selection; }

    // The menus as they would be shown now, for the item's current type, channel and bypass and
    // the clipboard's current text.
    juce::PopupMenu buildTypeMenu (int id) const;
    juce::PopupMenu buildAnalyzerMenu() const;

    void showTypeMenu (int id);
    void showCutMenu (int id);
    void showAnalyzerMenu();
    void showDecayToneMenu();
    // What choosing an item of each menu does; the menus call these when they close.
    void handleBandMenuResult (int id, int result);
    void handleCutMenuResult (int id, int result);
    void handleAnalyzerMenuResult (int result);

    void showEditDialog (int id);
    juce::AlertWindow* getEditDialog() const noexcept { return editDialog.get(); }

    void copyBand (int id);
    int pasteBand();
    void applyDecayShape (int shape);
    void flattenDecayTone();
    void cycleRange();

    // The system clipboard unless another one is given; it must outlive the graph.
    void setClipboard (BandClipboard& newClipboard) noexcept { clipboard = &newClipboard; }

    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    // Pointer gestures.
    int hitTestHandle (juce::Point<float> pos) const noexcept;
    int hitTestBubble (juce::Point<float> pos, int& id) const noexcept;
    void startDrag (int id, juce::Point<float> pos);
    void applyDrag (const juce::MouseEvent& e);
    void applyBubbleDrag (juce::Point<float> pos, bool fine);
    void applyBubbleWheel (int id, int part, float delta, bool fine);

    // Milliseconds for the wheel's acceleration; the framework's high-resolution counter unless replaced.
    void setWheelClock (std::function<double()> clock) { wheelClock = std::move (clock); }

    int getHoveredId() const noexcept { return hoveredId; }
    int getDraggedId() const noexcept { return draggedId; }
    bool isLassoActive() const noexcept { return lassoActive; }
    juce::Rectangle<float> getLassoRect() const noexcept { return lassoRect; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void timerCallback() override;

private:
    friend class SpectrumLayer;
    friend class CurveLayer;
    friend class HandleLayer;
    friend class GraphOverlay;
    friend class ValueBubble;

    juce::AudioProcessorValueTreeState& apvts;
    SpectrumFifo& inputFifo;
    SpectrumFifo& outputFifo;
    std::function<double()> bpmProvider;
    std::atomic<float>* spaceValue = nullptr;
    std::atomic<float>* decayRateValue = nullptr;

    std::array<EqBandGroup, ReverbParameters::numEQBands> eqBands;
    std::array<DecayBandGroup, ReverbParameters::numDecayBands> decayBands;
    CutGroup lowCut, highCut;

    GridImageCache gridCache;
    SpectrumAnalyzer inputAnalyzer, outputAnalyzer;

    int analyzerSpeed = 1;
    int analyzerOpacity = 100;
    bool analyzerPeakHold = true;
    bool analyzerTrail = true;
    bool analyzerPreOverlay = false;
    int eqRange = 1;

    juce::Path eqSumPath, inputSpectrumPath, outputSpectrumPath, outputFillPath, trailPath, peakPath, decaySumPath,
        decayDashedPath, decayLimitedPath;
    bool decayLimited = false;
    std::array<juce::Path, ReverbParameters::numEQBands> eqBandPaths;
    std::array<juce::Path, ReverbParameters::numDecayBands> decayBandPaths;

    bool eqDirty = true;
    bool decayDirty = true;
    bool outputSpectrumDirty = true;
    bool inputSpectrumDirty = true;
    std::optional<float> decaySecondsShown;  // the decay time the axis labels were last repainted with
    juce::Rectangle<int> lastTickArea;
    juce::RectangleList<int> lastTickRegion;
    bool drawingPaused = false;
    bool seenOnScreen = true;  // the last answer of isOnScreen
    int ticksSinceAsked = 0;
    int outputSpectrumGeneration = 0;  // counts rebuilds of the output spectrum's paths
    int inputSpectrumGeneration = 0;   // and of the input spectrum's
    // Per strip of the plot, the heights the spectra's edges and lines span, now and in the last
    // frame; unknown after paths were rebuilt for a paint the region did not come from.
    static constexpr float spectrumStripWidth = 16.0f;
    struct Span
    {
        float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
        bool holds() const noexcept { return top <= bottom; }
        void add (float a, float b) noexcept { top = std::min ({ top, a, b }); bottom = std::max ({ bottom, a, b }); }
    };
    std::vector<Span> spectrumExtents, previousSpectrumExtents;
    bool spectrumExtentsKnown = false;
    int tickRepaintCount = 0;

    std::vector<int> selection;
    std::unique_ptr<juce::AlertWindow> editDialog;
    int draggedId = noItem;
    int hoveredId = noItem;
    int bubbleDragPart = 0, bubbleDragId = noItem;
    float bubbleDragStartValue = 0.0f;
    juce::Point<float> bubbleDragStartPos;
    std::vector<DragItem> dragItems;
    juce::Point<float> dragOffset, lastDragPos;
    int axisLock = 0;
    bool dragMoved = false, pendingBypassToggle = false;
    bool lassoActive = false;
    juce::Point<float> lassoStart;
    juce::Rectangle<float> lassoRect;
    double lastWheelTimeMs = 0.0;

    SystemBandClipboard systemClipboard;
    BandClipboard* clipboard = &systemClipboard;
    std::function<double()> wheelClock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    SpectrumLayer spectrumLayer { *this };
    CurveLayer curveLayer { *this };
    HandleLayer handleLayer { *this };
    GraphOverlay overlay { *this };
    ValueBubble bubble { *this };

    std::array<EQBandSettings, ReverbParameters::numEQBands> readEqBands() const noexcept;
    std::array<DecayBandSettings, ReverbParameters::numDecayBands> readDecayBands() const noexcept;
    juce::Point<float>* displayPosOf (int id) noexcept;
    void updateTimerForVisibility();
    juce::Rectangle<int> frameRepaintArea();
    // While no one can see the graph, ticks only empty the feeds; drawing resumes from fresh levels.
    void pauseDrawing();
    void resumeDrawing();
    // The grid, or only an area of it inside the panel as an opaque copy.
    void drawGrid (juce::Graphics& g, juce::Rectangle<int> opaqueArea);
    // Where the spectra are drawn: the plot and the width of their lines around it.
    juce::Rectangle<int> spectrumArea() const noexcept;
    // Builds the spectrum paths whose flags are set.
    void buildSpectrumPaths();
    void measureSpectrumExtents (std::vector<Span>& extents) const;
    juce::RectangleList<int> spectrumRepaintRegion();

    // Band, cut and type helpers shared by editing and gestures.
    ParamSlot* frequencySlot (int id) noexcept;
    ParamSlot* valueSlot (int id) noexcept;  // gain or multiplier
    ParamSlot* qSlot (int id) noexcept;
    float qLimit (int id) const noexcept;
    bool hasValueField (int id) const noexcept;
    void showMenuAt (juce::PopupMenu menu, juce::Rectangle<int> screenArea, std::function<void (int)> onResult);
    juce::Rectangle<int> handleScreenArea (int id) const;
    void applyEditDialog (int id, const juce::AlertWindow& dialog);
    // Ends every gesture a handle drag holds open and forgets the drag, on any way out of it.
    void endDrag();
    // Ends whatever press is in progress (handle drag, bubble field drag, rubber band) without its release actions.
    void endPress();
    // Takes an item out of the drag, ending its gestures; the whole drag ends when it is the item under the pointer.
    void releaseFromDrag (int id);
    // An edit joined the drag: it carries on from the values now set, so the next move keeps the edit.
    void restartDragFromCurrentValues();
    ParamSlot* bubbleFieldSlot (int id, int part) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQGraphComponent)
};

} // namespace vantrel
