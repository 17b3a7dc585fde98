// The graph painted into images: the cached grid's exact rows and colours, when the cache
// re-renders, the layers in every theme, and pictures of each theme for a person to look at.
#include "GraphFixture.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test::GraphFixture;

namespace
{
// The grid alone, as the graph hands it its mappings.
juce::Image paintGrid (GridImageCache& cache, const EQGraphComponent& graph, float scale = 1.0f)
{
    // The image is the graph's size times the scale, rounded to whole pixels, and starts cleared,
    // so any pixel the grid leaves alone stays fully transparent; a graph of 800 by 209 at scale 2
    // gives 1600 by 418.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (graph.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (graph.getHeight()) * scale), true);
    juce::Graphics g (image);
    // With the scale applied as a transform, the cache is handed the graph's own bounds and
    // mappings while its pixels land at the scaled resolution.
    g.addTransform (juce::AffineTransform::scale (scale));
    // The cache gets the frequency and gain mappings as lambdas over the graph, the 100 % decay
    // row rounded to a whole pixel, and the graph's dB range; these decide where each line falls.
    cache.draw (g, graph.getLocalBounds(), [&graph] (float hz) { return graph.freqToX (hz); },
                [&graph] (float db) { return graph.gainToY (db); }, juce::roundToInt (graph.multToY (1.0f)), graph.rangeDb());
    return image;
}

// Every one of the four channels may differ by at most the tolerance, which absorbs blending and
// rounding; with the default of 2, a red of 200 against 202 passes and 200 against 203 fails.
bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected)
{
    // Returning an AssertionResult rather than a bool lets a failing EXPECT print the coordinates
    // and both colours in full, alpha included.
    const auto actual = image.getPixelAt (x, y);
    if (near (actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = test::renderFolder().getChildFile (name);
    // FileOutputStream writes after whatever a file already holds, so the old picture is deleted
    // first; without this, a second run would append a second image to the same file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // A fatal assertion here returns only from this helper; the calling test carries on, marked as
    // failed.
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace

// For each range setting, every gain line must sit on the exact row that gainToY gives, be at most
// two pixels thick, and the range's edge rows must stay bare.
TEST (GraphPainting, drawsGainLinesOnTheirExactRowsForEachRange)
{
    struct Case
    {
        int range;
        // Listed so that the rows two below each line and the two edge rows can be checked as
        // plain panel.
        std::vector<int> lines;  // dB values that get a line; the edges get none
    };
    for (const auto& c : { Case { 0, { -6, -3, 0, 3, 6 } }, Case { 1, { -12, -6, 0, 6, 12 } }, Case { 2, { -20, -10, 0, 10, 20 } } })
    {
        // The graph is made only after the range property is in the state, so it opens with that
        // range.
        GraphFixture f (false);
        f.apvts.state.setProperty ("uiEqRange", c.range, nullptr);
        f.makeGraph();
        const auto& graph = *f.graph;
        // A new cache per case keeps one range's rendering from being reused for the next.
        GridImageCache cache;
        const auto image = paintGrid (cache, graph);
        const auto& theme = currentTheme;

        // Column 300 lies between the 100 Hz and 200 Hz lines. Half-pixel positions round to even.
        const auto rowColour = [&] (int db) {
            // overlaidWith composites the translucent line colour over the panel, giving the
            // opaque pixel expected where a one-pixel line covers it fully.
            return db == 0 ? theme.panel.overlaidWith (theme.accent2.withAlpha (0.55f))
                           : theme.panel.overlaidWith (theme.outline.withAlpha (0.4f));
        };
        for (int db : c.lines)
        {
            // Rounded the same way the cache is handed the decay row, so the expected row and the
            // drawn row agree.
            const int row = juce::roundToInt (graph.gainToY (static_cast<float> (db)));
            EXPECT_TRUE (pixelIs (image, 300, row, rowColour (db))) << db << " dB of " << graph.rangeDb();
            // Plain panel two rows below proves the line is no more than two pixels thick.
            EXPECT_TRUE (pixelIs (image, 300, row + 2, theme.panel)) << db;
        }
        // Both ends of the range are probed, at plus and minus rangeDb.
        for (float edge : { -graph.rangeDb(), graph.rangeDb() })
            EXPECT_TRUE (pixelIs (image, 300, juce::roundToInt (graph.gainToY (edge)), theme.panel)) << edge;

        // The 100 % decay line, and a vertical line at 1 kHz.
        EXPECT_TRUE (pixelIs (image, 300, juce::roundToInt (graph.multToY (1.0f)), theme.panel.overlaidWith (theme.accent.withAlpha (0.5f))));
        // Row 40 is used for the 1 kHz probe, and the column two to its right must be plain panel,
        // so the vertical line is thin too.
        const int x1k = juce::roundToInt (graph.freqToX (1000.0f));
        EXPECT_TRUE (pixelIs (image, x1k, 40, theme.panel.overlaidWith (theme.outline.withAlpha (0.5f))));
        EXPECT_TRUE (pixelIs (image, x1k + 2, 40, theme.panel));
    }
}

// Corner pixels must stay fully transparent at scales 1 and 2, since the panel is rounded and the
// images start cleared.
TEST (GraphPainting, leavesTheCornersOutsideTheRoundedPanelTransparent)
{
    GraphFixture f;
    for (const auto& image : { f.paint(), f.paint (2.0f) })
    {
        const int w = image.getWidth(), h = image.getHeight();
        for (const auto& corner : { juce::Point<int> (0, 0), juce::Point<int> (w - 1, 0), juce::Point<int> (0, h - 1), juce::Point<int> (w - 1, h - 1) })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.x << "," << corner.y;
        // Four rows above the bottom in the middle column the panel is fully opaque, so the clear
        // corners come from the rounding and not from an empty picture.
        EXPECT_EQ (image.getPixelAt (w / 2, h - 4).getAlpha(), 255);
    }
}

// The grid cache counts its renders; only a new size, a new scale, a new range or a different
// theme may raise the count.
TEST (GraphPainting, reRendersTheGridOnlyWhenSizeScaleRangeOrThemeChange)
{
    GraphFixture f;
    auto& graph = *f.graph;
    const auto& cache = graph.getGridCache();
    const auto renders = [&] { return cache.getRenderCount(); };

    // The first paint always renders once, since the cache starts empty.
    f.paint();
    EXPECT_EQ (renders(), 1);
    f.set ("eq1On", 1.0f);  // band edits, spectra and handles leave the grid alone
    f.paint();
    f.paint();
    EXPECT_EQ (renders(), 1);

    // A new size makes the next paint render once again, whatever the scale.
    graph.setSize (800, 209);
    f.paint();
    EXPECT_EQ (renders(), 2);
    // Scale 2 at width 800 needs a 1600-pixel image, hence a third render and the width checked
    // next.
    f.paint (2.0f);  // a screen with another scale, at the new resolution
    EXPECT_EQ (renders(), 3);
    EXPECT_EQ (cache.getImage().getWidth(), 1600);
    // The same scale and size again reuse the cached image.
    f.paint (2.0f);
    EXPECT_EQ (renders(), 3);

    // Switching to theme 1 forces a render; selecting the same theme a second time does not.
    selectTheme (1);
    f.paint (2.0f);
    EXPECT_EQ (renders(), 4);
    selectTheme (1);
    f.paint (2.0f);
    EXPECT_EQ (renders(), 4);
    // currentTheme outlives this fixture, so the test puts theme 0 back for the tests after it.
    selectTheme (0);
}

TEST (GraphPainting, theRangeChangesTheGridAndTheHandleScale)
{
    for (int range : { 0, 2 })
    {
        GraphFixture f (false);
        f.apvts.state.setProperty ("uiEqRange", range, nullptr);
        f.makeGraph();
        f.paint();
        EXPECT_EQ (f.graph->getGridCache().getRenderCount(), 1);
        // The top of the range maps to row 28 under either range, so the range changes the dB per
        // pixel and not where the range's top sits.
        EXPECT_FLOAT_EQ (f.graph->gainToY (f.graph->rangeDb()), 28.0f);
    }
}

TEST (GraphPainting, rendersEveryThemeWithBandsOnForAPersonToLookAt)
{
    GraphFixture f (false);
    f.apvts.state.setProperty ("uiAnalyzerPreOverlay", true, nullptr);
    f.makeGraph();
    // Each brace gives frequency, gain, Q and further fields as the fixture's band setters take
    // them; the trailing comments name what each band is.
    f.setEqBand (0, { 60.0f, 0.0f, 0.707f, 3 });           // low cut
    f.setEqBand (1, { 250.0f, 4.5f, 1.2f, 0, 1 });         // bell on mid
    f.setEqBand (2, { 2500.0f, -6.0f, 2.0f, 0, 0, true }); // bypassed bell
    f.setEqBand (3, { 8000.0f, 3.0f, 0.707f, 2, 2 });      // high shelf on side
    f.setDecayBand (0, { 280.0f, 110.0f, 0.707f, 1 });
    f.setDecayBand (1, { 5200.0f, 70.0f, 0.707f, 2 });
    f.set ("lowCut", 80.0f);

    // Pink-ish noise through the processor so that both spectra show.
    f.processor.prepareToPlay (48000.0, 512);
    // Main and sidechain buses, as a host hands them over.
    juce::AudioBuffer<float> block (f.processor.getTotalNumInputChannels(), 512);
    // Cleared once, so every channel beyond the first two, such as a sidechain, stays silent in
    // every block.
    block.clear();
    juce::MidiBuffer midi;
    juce::Random random (7);
    float state = 0.0f;
    // 200 blocks of 512 samples at 48 kHz are about 2.1 seconds of audio, enough for the smoothed
    // and peak levels to settle.
    for (int b = 0; b < 200; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            // A one-pole low-pass over white noise tilts the spectrum toward the lows; its gain at
            // DC is 0.1 / (1 - 0.97), about 3.3.
            state = 0.97f * state + 0.1f * (random.nextFloat() * 2.0f - 1.0f);
            block.setSample (0, i, state);
            block.setSample (1, i, state);
        }
        // One tick per block, so the graph takes in the analyzer frames as they are produced.
        f.processor.processBlock (block, midi);
        f.graph->timerCallback();
    }

    for (int theme = 0; theme < 4; ++theme)
    {
        selectTheme (theme);
        // Handles are laid out before the 1x paint and again after it, so they sit on their
        // targets in the 2x picture that is checked and saved.
        f.graph->layoutHandles();
        f.paint();
        f.graph->layoutHandles();
        const auto image = f.paint (2.0f);
        // At scale 2 this pixel lies at graph point (20, 195).
        EXPECT_TRUE (pixelIs (image, 40, 390, currentTheme.panel)) << theme;  // below the decay labels, left of the plot
        writePng (image, juce::String ("eqgraph-theme-") + juce::String (theme) + ".png");

        // Hovering a band: its bubble, its highlighted curve, the other family dimmed.
        test::Pointer pointer (*f.graph);
        // The hovered target differs for theme 1; the pointer then presses and releases on target
        // 0, so band 0 becomes part of the selection, and moves back to hover.
        pointer.move (f.graph->handleTarget (theme == 1 ? 101 : 1));
        pointer.down (f.graph->handleTarget (0));  // and a band of the selection being dragged
        pointer.up (f.graph->handleTarget (0));
        pointer.move (f.graph->handleTarget (theme == 1 ? 101 : 1));
        writePng (f.paint (2.0f), juce::String ("eqgraph-theme-") + juce::String (theme) + "-hover.png");
        // Leaving the graph clears the hover, so the next theme's first pictures show no bubble.
        pointer.exit ({});
    }
    // currentTheme is shared beyond this test, so theme 0 is restored.
    selectTheme (0);
}

namespace
{
// Counts pixels that are not exactly equal; it walks the first image's size, so the second must be
// at least as large.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

// A new analyzer frame of noise in the output FIFO, taken in by a tick.
void feedSpectrum (GraphFixture& f, int seed)
{
    // The seed fixes the noise: the same seed pushes the same frame again.
    juce::Random random (seed);
    std::vector<float> block (2048);
    for (auto& s : block)
        s = random.nextFloat() * 0.5f - 0.25f;
    // 2048 samples of noise in ±0.25 go into the output feed, and the tick right after takes them
    // in as a new frame.
    f.processor.getOutputSpectrum().push (block.data(), block.data(), 2048);
    f.graph->timerCallback();
}
} // namespace

// The curve render count is cumulative; each step says what the total must be after one more
// paint.
TEST (GraphPainting, reRendersTheCurvesOnlyWhenTheyOrTheirLookChange)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (1, { 400.0f, 6.0f, 1.0f, 0 });
    f.setDecayBand (0, { 300.0f, 150.0f, 0.707f, 0 });
    test::Pointer pointer (graph);

    struct Step
    {
        const char* what;
        std::function<void()> change;
        int renders;  // after painting once more
    };
    // Spectra alone and plain frames leave the count alone, while a band change, a hover change, a
    // new size or a new theme each add exactly one render.
    const Step steps[] = {
        { "first paint", [] {}, 1 },
        { "plain frame", [] {}, 1 },
        { "new spectrum", [&] { feedSpectrum (f, 1); }, 1 },
        { "gain automated", [&] { f.set ("eq2Gain", -6.0f); }, 2 },
        { "decay band moved", [&] { f.set ("dq1Freq", 900.0f); }, 3 },
        { "handle hovered", [&] { pointer.move (graph.handleTarget (1)); }, 4 },
        { "spectrum under the hover", [&] { feedSpectrum (f, 2); }, 4 },
        { "pointer gone", [&] { pointer.exit ({}); }, 5 },
        { "resized", [&] { graph.setSize (800, 209); }, 6 },
        { "theme", [&] { selectTheme (2); }, 7 },
        { "same theme", [&] { selectTheme (2); }, 7 },
    };
    for (const auto& step : steps)
    {
        // The change comes first, then a single paint, so every step's count reflects exactly one
        // paint.
        step.change();
        f.paint();
        EXPECT_EQ (graph.getCurveRenderCount(), step.renders) << step.what;
    }
    // A new scale renders the curves again even with nothing else changed, taking the total from 7
    // to 8.
    f.paint (2.0f);  // a screen with another scale
    EXPECT_EQ (graph.getCurveRenderCount(), 8);
    // Theme 2 was selected above; theme 0 is restored for later tests.
    selectTheme (0);
}

TEST (GraphPainting, anEditedGraphLooksLikeOneOpenedWithTheEditsMade)
{
    // Two sets of settings: unedited values, or the edited ones with a cut bell, a higher decay
    // band and a lower high cut.
    const auto edit = [] (GraphFixture& f, bool edited) {
        f.setEqBand (0, { 200.0f, edited ? -9.0f : 4.0f, 1.2f, 0 });
        f.setDecayBand (1, { edited ? 6000.0f : 2000.0f, 60.0f, 0.707f, 2 });
        f.set ("highCut", edited ? 9000.0f : 16000.0f);
    };
    GraphFixture before;
    edit (before, false);
    // Painting at both scales first leaves caches built from the old values, which the edit must
    // then replace.
    before.paint();
    before.paint (2.0f);
    edit (before, true);

    GraphFixture fresh;
    edit (fresh, true);
    for (const float scale : { 1.0f, 2.0f })
    {
        // Both graphs lay out their handles right before each paint, so handle positions cannot
        // differ between them.
        before.graph->layoutHandles();
        fresh.graph->layoutHandles();
        // Not a single pixel may differ, at either scale.
        EXPECT_EQ (differingPixels (before.paint (scale), fresh.paint (scale)), 0) << scale;
    }
}

TEST (GraphPainting, aFrameWithNewSpectraAloneRepaintsThePlotAndLooksLikeAWholePaint)
{
    GraphFixture f;
    auto& graph = *f.graph;
    f.setEqBand (0, { 1000.0f, 6.0f, 1.0f, 0, 1 });
    f.setDecayBand (0, { 300.0f, 150.0f, 0.707f, 0 });
    f.graph->timerCallback();
    EXPECT_EQ (graph.getLastTickRepaintArea(), graph.getLocalBounds());  // curves stale, labels never painted
    // Paints until the graph reports nothing more to draw, so the next tick starts from a settled
    // picture.
    while (graph.needsRedraw())
        f.paint();

    // With no new audio and no edit, a tick asks for no repaint at all.
    graph.timerCallback();
    EXPECT_TRUE (graph.getLastTickRepaintArea().isEmpty()) << "nothing changed";

    graph.layoutHandles();  // handles exactly on their targets: no paint moves them
    auto image = f.paint();
    // Only the spectra change, so the repaint area must cover the whole plot but stay under three
    // quarters of the component; for 800 by 209 that is 125400 pixels.
    feedSpectrum (f, 5);
    const auto area = graph.getLastTickRepaintArea();
    EXPECT_TRUE (area.contains (graph.getPlotArea().getSmallestIntegerContainer()));
    EXPECT_LT (area.getWidth() * area.getHeight(), graph.getWidth() * graph.getHeight() * 3 / 4);

    // The same picture as painting everything: nothing outside the plot moved.
    {
        juce::Graphics g (image);
        // Painting only inside the tick's area over the previous picture must give the same image
        // as painting everything anew.
        g.reduceClipRegion (area);
        graph.paintEntireComponent (g, false);
    }
    EXPECT_EQ (differingPixels (image, f.paint()), 0);

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    // Each of these changes makes the next tick, even one with a new spectrum, ask for the whole
    // component.
    const Case wholeRepaints[] = {
        { "band gain", [&] { f.set ("eq1Gain", -3.0f); } },
        { "decay band", [&] { f.set ("dq1Mult", 80.0f); } },
        { "decay time in the axis labels", [&] { f.set ("space", 20.0f); } },
    };
    for (const auto& c : wholeRepaints)
    {
        c.change();
        feedSpectrum (f, 6);
        EXPECT_EQ (graph.getLastTickRepaintArea(), graph.getLocalBounds()) << c.what;
        // Settling and laying out again keeps one case from leaking into the next.
        while (graph.needsRedraw())
            f.paint();
        graph.layoutHandles();
    }
}

// Inside a spectrum's area every pixel keeps its colour from frame to frame (the fills' gradients
// run from the plot's top to its bottom, whatever the level): a frame after the first repaints
// only the bands its lines and edges moved through, and looks like a whole paint.
TEST (GraphPainting, laterSpectrumFramesRepaintOnlyWhereTheSpectraMovedAndLookLikeAWholePaint)
{
    // The input overlay adds a second line that can move, so the partial repaint is checked with
    // and without it.
    for (const bool overlay : { false, true })
    {
        GraphFixture f (false);
        f.apvts.state.setProperty ("uiAnalyzerPreOverlay", overlay, nullptr);
        f.makeGraph();
        auto& graph = *f.graph;
        f.setEqBand (0, { 1000.0f, 6.0f, 1.0f, 0 });
        // Three frames and a settled paint give the analyzer history before the frames that are
        // checked.
        for (int seed = 1; seed <= 3; ++seed)
            feedSpectrum (f, seed);
        while (graph.needsRedraw())
            f.paint();
        graph.layoutHandles();
        auto image = f.paint();

        for (int seed = 10; seed < 16; ++seed)
        {
            // Louder and softer frames in turn, so that every spectrum moves.
            juce::Random random (seed);
            std::vector<float> block (2048);
            // Even seeds give an amplitude of 0.3 and odd ones 0.5, so levels alternate frame to
            // frame.
            const float level = seed % 2 == 0 ? 0.3f : 0.5f;
            for (auto& s : block)
                s = (random.nextFloat() - 0.5f) * level;
            // The same block feeds both the input and the output spectrum, moving the overlay line
            // as well.
            f.processor.getInputSpectrum().push (block.data(), block.data(), 2048);
            f.processor.getOutputSpectrum().push (block.data(), block.data(), 2048);
            graph.timerCallback();

            const auto& region = graph.getLastTickRepaintRegion();
            ASSERT_FALSE (region.isEmpty());
            // Sums the rectangles' areas; it must stay below the plot's area for every frame after
            // the first.
            double repainted = 0.0;
            for (const auto& r : region)
                repainted += r.getWidth() * r.getHeight();
            if (seed > 10)  // the first frame after a whole paint repaints the whole plot
            {
                EXPECT_LT (repainted, graph.getPlotArea().getWidth() * graph.getPlotArea().getHeight()) << seed;
            }
            {
                juce::Graphics g (image);
                // The clip is the region's rectangles, not their bounding box, so only the listed
                // parts are repainted over the old image, which must then match a whole paint.
                g.getInternalContext().clipToRectangleList (region);
                graph.paintEntireComponent (g, false);
            }
            EXPECT_EQ (differingPixels (image, f.paint()), 0) << "overlay " << overlay << ", frame " << seed;
        }
    }
}

TEST (GraphPainting, steadySilenceAsksForNoRepaint)
{
    GraphFixture f;
    auto& graph = *f.graph;
    for (int seed = 1; seed <= 4; ++seed)
        feedSpectrum (f, seed);
    while (graph.needsRedraw())
        f.paint();

    std::vector<float> silence (2048, 0.0f);
    // Silence is pushed until a tick asks for nothing; the cap of 20000 ticks makes a graph that
    // never settles fail instead of hanging.
    int ticks = 0;
    do
    {
        f.processor.getOutputSpectrum().push (silence.data(), silence.data(), 2048);
        graph.timerCallback();
        f.paint();
        ASSERT_LT (++ticks, 20000);
    } while (! graph.getLastTickRepaintArea().isEmpty());
    EXPECT_GT (ticks, 5);  // the spectra fall first

    // A new sample rate moves every bin along the axis, though no level changed.
    f.processor.getOutputSpectrum().sampleRate.store (96000.0);
    // Storing a new rate in the feed alone is enough for the next tick to ask for a repaint.
    graph.timerCallback();
    EXPECT_FALSE (graph.getLastTickRepaintArea().isEmpty());
    f.paint();

    // Noise after the settled silence must again ask for a repaint.
    feedSpectrum (f, 9);
    EXPECT_FALSE (graph.getLastTickRepaintArea().isEmpty());
}

TEST (GraphPainting, tintsThePlotAboveAndBelowTheFullDecayLineInEveryTheme)
{
    GraphFixture f;
    auto& graph = *f.graph;
    const int above = juce::roundToInt (graph.getPlotArea().getY()) + 10;   // between the top gain line and the edge
    const int below = juce::roundToInt (graph.gainToY (-graph.rangeDb() * 0.5f));  // between two gain lines
    // Both probe rows must lie more than two pixels from the full decay line, so the line itself
    // cannot colour them.
    ASSERT_LT (above, graph.multToY (1.0f) - 2.0f);
    ASSERT_GT (below, graph.multToY (1.0f) + 2.0f);
    // The list ends with theme 0, which restores the shared theme for later tests.
    for (int theme : { 0, 1, 2, 3, 0 })
    {
        selectTheme (theme);
        const auto image = f.paint();
        const auto& t = currentTheme;
        // The plot above the full decay line is tinted with accent at 3.5 % and below it with
        // accent2 at 3 %; a tolerance of 1 separates these faint tints from bare panel.
        const auto upper = t.panel.overlaidWith (t.accent.withAlpha (0.035f));
        const auto lower = t.panel.overlaidWith (t.accent2.withAlpha (0.03f));
        EXPECT_TRUE (near (image.getPixelAt (300, above), upper, 1)) << theme << " " << image.getPixelAt (300, above).toDisplayString (true)
                                                                     << " " << upper.toDisplayString (true);
        EXPECT_TRUE (near (image.getPixelAt (300, below), lower, 1)) << theme << " " << image.getPixelAt (300, below).toDisplayString (true)
                                                                     << " " << lower.toDisplayString (true);
    }
}

namespace
{
// The spectra painted the plain way over the grid: each fill's gradient blended where its area
// covers a pixel, then the lines, all in the graph's coordinates.
void paintSpectraPlainly (juce::Graphics& g, EQGraphComponent& graph, float scale)
{
    const auto& theme = currentTheme;
    const auto plot = graph.getPlotArea();
    // The opacity setting is a percentage; 60 gives 0.6, which scales every fill and line alpha
    // below.
    const float op = static_cast<float> (graph.getAnalyzerOpacity()) * 0.01f;
    const std::function<float (float)> xToFreq = [&graph] (float x) { return graph.xToFreq (x); };
    SpectrumAnalyzer paths;  // only its resampling: the levels are the graph's
    const auto build = [&] (const SpectrumAnalyzer& from, const SpectrumAnalyzer::Levels& levels, bool closed) {
        // Copying the rate makes the helper place each bin at the same frequency as the graph's
        // own analyzer does.
        paths.setSampleRate (from.getSampleRate());
        juce::Path p;
        paths.buildPath (levels, p, plot, xToFreq, closed);
        return p;
    };
    const auto& out = graph.getOutputAnalyzer();
    const auto vertical = [&] (juce::Colour c, float top, float bottom) {
        // The gradient always runs from the plot's top to its bottom, whatever the level, as the
        // partial-repaint test relies on.
        g.setGradientFill (juce::ColourGradient::vertical (c.withAlpha (top * op), plot.getY(), c.withAlpha (bottom * op), plot.getBottom()));
    };

    // The grid image is at device resolution while g already carries the scale, so drawing it at 1
    // / scale brings, say, 1600 pixels back to 800 units.
    g.drawImageTransformed (graph.getGridCache().getImage(), juce::AffineTransform::scale (1.0f / scale));
    if (graph.getAnalyzerTrail())
    {
        vertical (theme.accent2, 0.22f, 0.03f);
        // The trail is filled first, so the level fill and lines are drawn over it.
        g.fillPath (build (out, out.getTrailDb(), true));
    }
    auto fill = build (out, out.getSmoothedDb(), false);
    // The open line is copied before the fill is closed along the plot's bottom, so the stroke has
    // no bottom edge.
    const auto line = fill;
    fill.lineTo (plot.getRight(), plot.getBottom());
    fill.lineTo (plot.getX(), plot.getBottom());
    fill.closeSubPath();
    vertical (theme.accent, 0.38f, 0.05f);
    g.fillPath (fill);
    const auto stroke = [&] (const juce::Path& p, juce::Colour c, float thickness, juce::PathStrokeType::JointStyle joint) {
        g.setColour (c);
        g.strokePath (p, juce::PathStrokeType (thickness, joint, juce::PathStrokeType::butt));
    };
    if (graph.getAnalyzerPreOverlay())
        stroke (build (graph.getInputAnalyzer(), graph.getInputAnalyzer().getSmoothedDb(), false), theme.accent2.withAlpha (0.9f * op), 1.35f,
                juce::PathStrokeType::curved);
    stroke (line, theme.accent.withAlpha (0.85f * op), 1.4f, juce::PathStrokeType::curved);
    // Peak hold uses mitered joints and a thinner, fainter stroke than the level line.
    if (graph.getAnalyzerPeakHold())
        stroke (build (out, out.getPeakDb(), false), theme.accent.withAlpha (0.55f * op), 1.0f, juce::PathStrokeType::mitered);
}
} // namespace

// The spectra's layer takes shortcuts (fills copied from cached pictures, one fill where two
// overlap); the picture stays within a few levels of painting them plainly.
TEST (GraphPainting, theSpectrumLayerLooksLikeTheSpectraPaintedPlainly)
{
    struct Case
    {
        float scale;
        bool trail, peakHold, overlay;
        int opacity;
    };
    // The cases vary scale, including a fractional 1.5, the three options and opacity, so the
    // shortcuts are compared in each combination.
    for (const auto& c : { Case { 1.0f, true, true, true, 100 }, Case { 2.0f, true, true, false, 100 }, Case { 1.0f, false, false, true, 60 },
                           Case { 2.0f, false, true, true, 25 }, Case { 1.5f, true, false, false, 80 } })
    {
        GraphFixture f (false);
        f.apvts.state.setProperty ("uiAnalyzerTrail", c.trail, nullptr);
        f.apvts.state.setProperty ("uiAnalyzerPeakHold", c.peakHold, nullptr);
        f.apvts.state.setProperty ("uiAnalyzerPreOverlay", c.overlay, nullptr);
        f.apvts.state.setProperty ("uiAnalyzerOpacity", c.opacity, nullptr);
        f.makeGraph();
        auto& graph = *f.graph;
        // Loud noise, then quieter: the trail stands above the level.
        for (int frame = 0; frame < 12; ++frame)
        {
            juce::Random random (frame);
            std::vector<float> block (2048);
            for (auto& s : block)
                s = (random.nextFloat() - 0.5f) * (frame < 6 ? 1.0f : 0.05f);
            f.processor.getOutputSpectrum().push (block.data(), block.data(), 2048);
            f.processor.getInputSpectrum().push (block.data(), block.data(), 2048);
            graph.timerCallback();
            // A paint after every frame brings the layer's caches to the state real frames leave
            // them in.
            f.paint (c.scale);  // the caches as frames leave them
        }

        juce::Component* layer = nullptr;
        // If the graph holds more than one SpectrumLayer, the last one found is used.
        for (auto* child : graph.getChildren())
            if (dynamic_cast<SpectrumLayer*> (child) != nullptr)
                layer = child;
        ASSERT_NE (layer, nullptr);

        const auto paintInto = [&] (const std::function<void (juce::Graphics&)>& draw) {
            juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (graph.getWidth()) * c.scale),
                               juce::roundToInt (static_cast<float> (graph.getHeight()) * c.scale), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            // Both pictures are clipped to the layer's bounds, so only pixels the layer covers are
            // compared.
            g.reduceClipRegion (layer->getBounds());
            draw (g);
            return image;
        };
        const auto shown = paintInto ([&] (juce::Graphics& g) {
            // Moving the origin to the layer's position puts its pixels where they lie in the
            // graph, matching the plain painting in graph coordinates.
            g.setOrigin (layer->getPosition());
            layer->paintEntireComponent (g, false);
        });
        const auto plain = paintInto ([&] (juce::Graphics& g) { paintSpectraPlainly (g, graph, c.scale); });

        int worst = 0;
        const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly), b (plain, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
            {
                const auto p = a.getPixelColour (x, y), q = b.getPixelColour (x, y);
                // The worst single-channel difference over the whole image must be at most 4
                // levels.
                worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            }
        EXPECT_LE (worst, 4) << "scale " << c.scale << ", trail " << c.trail << ", opacity " << c.opacity;
        // The name records scale and trail, for example spectrum_layer_scale1.5_trail.png for the
        // 1.5 case.
        writePng (shown, "spectrum_layer_scale" + juce::String (c.scale) + (c.trail ? "_trail" : "") + ".png");
    }
}
