// Typed frequencies and the band clipboard line: what users type and what other programs may
// leave on the clipboard.
#include "editor/eqgraph/BandText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

// The cases fix parseFrequencyText's contract. A number may carry a k, kHz or Hz suffix in any
// case, with spaces around it or before the suffix, and a k multiplies by 1000, so 2.5k gives
// 2500. Results are clamped to 20..20000, so 5 gives 20 and 30 khz gives 20000. Text that does not
// yield a positive finite number returns the fallback instead: zero, negatives, words, a bare
// suffix, nan, inf and exponents that overflow.
TEST (BandText, parsesTypedFrequencies)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // Rejected text returns this value unchanged, which is how the cases tell a refusal apart from
    // a clamp.
    constexpr float fallback = 777.0f;
    for (const auto& c : { Case { "2.5k", 2500.0f }, Case { "2.5 kHz", 2500.0f }, Case { "2.5KHZ", 2500.0f },
                           Case { " 10 k ", 10000.0f }, Case { "800hz", 800.0f }, Case { "800 Hz", 800.0f },
                           Case { "440", 440.0f }, Case { "1.50 kHz", 1500.0f }, Case { "62.5 Hz", 62.5f },
                           Case { "5", 20.0f }, Case { "30 khz", 20000.0f }, Case { "1e6", 20000.0f },
                           Case { "0", fallback }, Case { "-300", fallback }, Case { "", fallback }, Case { "abc", fallback },
                           Case { "k", fallback }, Case { "nan", fallback }, Case { "inf", fallback }, Case { "1e999", fallback },
                           Case { "-inf khz", fallback }, Case { "1e1212222222222222", fallback }, Case { "2e-999", fallback } })
        EXPECT_FLOAT_EQ (parseFrequencyText (c.text, fallback), c.expected) << '"' << c.text << '"';
}

TEST (BandText, readsANumberOnlyWhereTheTextStartsWithOne)
{
    // Leading spaces are skipped and trailing text such as a unit is ignored, so "  -2 dB" reads
    // -2; a bare leading point is accepted.
    EXPECT_EQ (readLeadingNumber ("3.5"), 3.5);
    EXPECT_EQ (readLeadingNumber ("  -2 dB"), -2.0);
    EXPECT_EQ (readLeadingNumber (".5"), 0.5);
    // Nothing is returned for blank text, a lone sign or point, words, and nan, inf or values that
    // overflow a double, so a caller only ever gets a finite number.
    for (const char* bad : { "", "   ", "dB", "-", ".", "nan", "inf", "1e999", "-1e999" })
        EXPECT_FALSE (readLeadingNumber (bad).has_value()) << '"' << bad << '"';
}

TEST (BandText, writesBandsAsOneClipboardLine)
{
    // A default EQBandSettings writes type 0 and channel 0, as the last two fields of this line
    // show.
    EQBandSettings bell;
    bell.frequencyHz = 1000.0f;
    bell.gainDb = 3.0f;
    bell.q = 0.707f;
    // The fields are the prefix, the kind letter, the frequency to five decimals, the gain to four
    // and the Q to five, then type and channel as integers.
    EXPECT_EQ (formatBandClipboardText (bell), juce::String ("VANTREL_REVERB_EQ|E|1000.00000|3.0000|0.70700|0|0"));

    EQBandSettings lowCut;
    lowCut.frequencyHz = 80.0f;
    lowCut.gainDb = -2.5f;
    lowCut.q = 0.5f;
    lowCut.type = 3;
    lowCut.channel = 2;
    EXPECT_EQ (formatBandClipboardText (lowCut), juce::String ("VANTREL_REVERB_EQ|E|80.00000|-2.5000|0.50000|3|2"));

    DecayBandSettings decay;
    decay.frequencyHz = 5200.0f;
    decay.decayPercent = 88.0f;
    decay.q = 0.707f;
    decay.type = 2;
    // A decay line has kind D and ends after the type, with no channel field, so it has six fields
    // against seven for an EQ line.
    EXPECT_EQ (formatBandClipboardText (decay), juce::String ("VANTREL_REVERB_EQ|D|5200.00000|88.0000|0.70700|2"));

    // The line reads back as it was written.
    const auto back = parseBandClipboardText (formatBandClipboardText (lowCut));
    ASSERT_TRUE (back.has_value());
    EXPECT_FALSE (back->isDecayBand);
    EXPECT_FLOAT_EQ (back->frequencyHz, 80.0f);
    EXPECT_FLOAT_EQ (back->value, -2.5f);
    EXPECT_FLOAT_EQ (back->q, 0.5f);
    EXPECT_EQ (back->type, 3);
    EXPECT_EQ (back->channel, 2);
}

TEST (BandText, readsClipboardLinesWithinTheParameterRanges)
{
    struct Case
    {
        const char* text;
        bool decay;
        float hz, value, q;
        int type, channel;
    };
    // The cases show the clamps: frequency 20..20000, EQ gain -24..24, Q 0.1..20, EQ type 0..9,
    // channel 0..4, decay type 0..3, and a decay value of at least 12.5. A six-field EQ line takes
    // channel 0, fields past the seventh are ignored, and a number field that cannot be read
    // counts as 0 before clamping. For example, "abc" as the frequency becomes 0 and then 20, and
    // " 3x" as the type reads 3.
    const Case cases[] = {
        { "VANTREL_REVERB_EQ|E|1000|3|0.707|0|0", false, 1000.0f, 3.0f, 0.707f, 0, 0 },
        { "VANTREL_REVERB_EQ|E|1000|3|0.707|4", false, 1000.0f, 3.0f, 0.707f, 4, 0 },      // six fields: Stereo
        { "VANTREL_REVERB_EQ|D|300|150|2|7", true, 300.0f, 150.0f, 2.0f, 3, 0 },            // type 7 is the last decay type
        { "VANTREL_REVERB_EQ|E|5|99|0.001|-4|12", false, 20.0f, 24.0f, 0.1f, 0, 4 },        // everything clamped
        { "VANTREL_REVERB_EQ|E|1e9|-1e30|50|99999999999999999999|-99999999999999", false, 20000.0f, -24.0f, 20.0f, 9, 0 },
        { "VANTREL_REVERB_EQ|D|1000|1|0.5|2", true, 1000.0f, 12.5f, 0.5f, 2, 0 },
        { "VANTREL_REVERB_EQ|E|abc||x| 3x|+2", false, 20.0f, 0.0f, 0.1f, 3, 2 },          // unparsed numbers read 0
        { "VANTREL_REVERB_EQ|E|1000|3|1|2|1|extra|fields", false, 1000.0f, 3.0f, 1.0f, 2, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto band = parseBandClipboardText (c.text);
        ASSERT_TRUE (band.has_value());
        EXPECT_EQ (band->isDecayBand, c.decay);
        EXPECT_FLOAT_EQ (band->frequencyHz, c.hz);
        EXPECT_FLOAT_EQ (band->value, c.value);
        EXPECT_FLOAT_EQ (band->q, c.q);
        EXPECT_EQ (band->type, c.type);
        EXPECT_EQ (band->channel, c.channel);
    }
}

TEST (BandText, refusesClipboardTextThatIsNotABandOrNotFinite)
{
    // Every field here parses, so this case shows that overall length alone is enough to refuse a
    // line.
    const juce::String tooLong = "VANTREL_REVERB_EQ|E|1000|3|0.707|0|0|" + juce::String::repeatedString ("9", 2000);
    // Refused: fewer than six fields, a kind letter other than upper-case E or D, a prefix in
    // another case or not at the very start, and any field that is nan, inf or overflows. Each
    // case yields an empty optional rather than a band with clamped values.
    for (const juce::String& text : { juce::String(), juce::String ("VANTREL_REVERB_EQ"), juce::String ("VANTREL_REVERB_EQ|"),
                                      juce::String ("VANTREL_REVERB_EQ|E|1000|3|0.707"), juce::String ("VANTREL_REVERB_EQ|e|1000|3|0.707|0"),
                                      juce::String ("VANTREL_REVERB_EQ|X|1000|3|0.707|0"), juce::String ("vantrel_reverb_eq|E|1000|3|0.707|0"),
                                      juce::String ("OTHER|E|1000|3|0.707|0"), juce::String (" VANTREL_REVERB_EQ|E|1000|3|0.707|0"),
                                      juce::String ("VANTREL_REVERB_EQ|E|nan|3|0.707|0"), juce::String ("VANTREL_REVERB_EQ|E|1000|inf|0.707|0"),
                                      juce::String ("VANTREL_REVERB_EQ|D|1000|100|1e999|0"),
                                      juce::String ("VANTREL_REVERB_EQ|E|1e27777777777777|3|1|0|0"), tooLong })
        EXPECT_FALSE (parseBandClipboardText (text).has_value()) << text.substring (0, 60);

    // The prefix check wants only the prefix and its bar, so a line that parseBandClipboardText
    // refuses can still pass it.
    EXPECT_TRUE (hasBandClipboardPrefix ("VANTREL_REVERB_EQ|X"));
    EXPECT_FALSE (hasBandClipboardPrefix ("VANTREL_REVERB_EQ"));
}
