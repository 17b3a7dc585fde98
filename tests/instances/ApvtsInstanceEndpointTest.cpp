// Remote gestures on a real processor's parameter tree through its endpoint.
#include "instances/ApvtsInstanceEndpoint.h"
#include "plugin/VantrelReverbProcessor.h"
#include "support/GestureRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace vantrel::instances;

class Endpoint : public testing::Test
{
protected:
    vantrel::VantrelReverbProcessor processor;
    ApvtsInstanceEndpoint endpoint { processor.apvts, createInstanceDescriptor() };

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
    int indexOf (const char* id) { return parameter (id).getParameterIndex(); }
};

// A second endpoint on the same tree must draw its own identifier: 32 characters, each a lowercase
// hex digit, and different from this fixture's endpoint.
TEST_F (Endpoint, drawsA32DigitLowerCaseHexIdentifierThatNoOtherEndpointShares)
{
    ApvtsInstanceEndpoint other (processor.apvts, createInstanceDescriptor());
    const auto id = endpoint.getInfo().instanceId;
    EXPECT_EQ (id.length(), 32);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
    EXPECT_NE (id, other.getInfo().instanceId);
}

// A full remote drag: begin gives a nonzero token, and the recorder must see begin, one change to
// 0.25, then end, in that order and for the parameter's index. getValue reads the same normalised
// value back.
TEST_F (Endpoint, aRemoteDragReachesTheHostAsBeginSetEnd)
{
    GestureRecorder recorder (processor);
    const auto token = endpoint.beginGesture ("space");
    ASSERT_TRUE (token.has_value());
    EXPECT_NE (*token, 0u);
    EXPECT_TRUE (endpoint.setValue ("space", *token, 0.25f));
    EXPECT_TRUE (endpoint.endGesture ("space", *token));

    const int i = indexOf ("space");
    const std::vector<GestureEvent> expected { { GestureEvent::begin, i }, { GestureEvent::change, i, 0.25f }, { GestureEvent::end, i } };
    EXPECT_EQ (recorder.events, expected);
    EXPECT_FLOAT_EQ (*endpoint.getValue ("space"), 0.25f);
}

// While a gesture is open, a second begin on that parameter gets no token. The first token still
// writes and ends, and after the end the parameter can be begun again.
TEST_F (Endpoint, refusesASecondGestureOnTheSameParameterAndKeepsTheFirst)
{
    const auto first = endpoint.beginGesture ("wetLevel");
    ASSERT_TRUE (first.has_value());
    EXPECT_FALSE (endpoint.beginGesture ("wetLevel").has_value());

    EXPECT_TRUE (endpoint.setValue ("wetLevel", *first, 0.5f));
    EXPECT_TRUE (endpoint.endGesture ("wetLevel", *first));
    EXPECT_TRUE (endpoint.beginGesture ("wetLevel").has_value());  // free again
}

// Each wrong credential is refused: the token plus one, token zero, and the right token on another
// parameter. None may move the value or report an end, and the gesture stays open so the right
// token can still close it exactly once.
TEST_F (Endpoint, refusesAWrongTokenAndKeepsTheGestureOpenForTheRightOne)
{
    GestureRecorder recorder (processor);
    const auto token = endpoint.beginGesture ("space");
    ASSERT_TRUE (token.has_value());
    const auto before = parameter ("space").getValue();

    EXPECT_FALSE (endpoint.setValue ("space", *token + 1, 0.9f));
    EXPECT_FALSE (endpoint.endGesture ("space", *token + 1));
    EXPECT_FALSE (endpoint.setValue ("space", 0, 0.9f));
    EXPECT_FALSE (endpoint.setValue ("decayRate", *token, 0.9f));  // a token belongs to its parameter
    EXPECT_EQ (parameter ("space").getValue(), before);
    EXPECT_EQ (recorder.count (GestureEvent::end, indexOf ("space")), 0);

    EXPECT_TRUE (endpoint.endGesture ("space", *token));
    EXPECT_EQ (recorder.count (GestureEvent::end, indexOf ("space")), 1);
    EXPECT_FALSE (endpoint.endGesture ("space", *token));  // already ended
}

// Token 1 is the one a first begin would hand out, as tokensCountUpAcrossParameters shows. Without
// an open gesture it is still refused, so a token that merely looks right is not enough.
TEST_F (Endpoint, writesNothingWithoutAnOpenGesture)
{
    const auto before = parameter ("space").getValue();
    EXPECT_FALSE (endpoint.setValue ("space", 1, 0.9f));
    EXPECT_EQ (parameter ("space").getValue(), before);
}

// Out-of-range writes are clamped, not refused. 1.7 stores 1.0, -0.2 stores 0.0 and 0.4 stays 0.4.
// getValueText clamps the same way and must match the parameter's own text at 48 characters.
TEST_F (Endpoint, clampsValuesIntoTheNormalisedRange)
{
    const std::pair<float, float> cases[] = { { 1.7f, 1.0f }, { -0.2f, 0.0f }, { 0.4f, 0.4f } };
    const auto token = endpoint.beginGesture ("space");
    ASSERT_TRUE (token.has_value());
    for (const auto& [written, stored] : cases)
    {
        EXPECT_TRUE (endpoint.setValue ("space", *token, written));
        EXPECT_NEAR (parameter ("space").getValue(), stored, 1.0e-6f) << written;
    }
    EXPECT_EQ (endpoint.getValueText ("space", 1.7f), parameter ("space").getText (1.0f, 48));
    EXPECT_EQ (endpoint.getValueText ("space", -3.0f), parameter ("space").getText (0.0f, 48));
}

// NaN and both infinities are refused. The stored value stays 0.3, the raw atomic the audio side
// reads stays finite and the text is empty. The gesture survives every refusal, so the final end
// still succeeds.
TEST_F (Endpoint, refusesValuesThatAreNotNumbers)
{
    const auto token = endpoint.beginGesture ("outputGain");
    ASSERT_TRUE (token.has_value());
    ASSERT_TRUE (endpoint.setValue ("outputGain", *token, 0.3f));

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        EXPECT_FALSE (endpoint.setValue ("outputGain", *token, bad)) << bad;
        EXPECT_NEAR (parameter ("outputGain").getValue(), 0.3f, 1.0e-6f) << bad;
        EXPECT_TRUE (std::isfinite (processor.apvts.getRawParameterValue ("outputGain")->load()));
        EXPECT_TRUE (endpoint.getValueText ("outputGain", bad).isEmpty()) << bad;
    }
    EXPECT_TRUE (endpoint.endGesture ("outputGain", *token));
}

// "brightness" is on the tree but not a quick control, so getValue, beginGesture and getValueText
// all refuse it. Every control the descriptor lists must be readable.
TEST_F (Endpoint, operatesOnlyTheQuickControls)
{
    EXPECT_FALSE (endpoint.getValue ("brightness").has_value());
    EXPECT_FALSE (endpoint.beginGesture ("brightness").has_value());
    EXPECT_TRUE (endpoint.getValueText ("brightness", 0.5f).isEmpty());
    for (const auto& control : createInstanceDescriptor().quickControls)
        EXPECT_TRUE (endpoint.getValue (control.parameterId).has_value()) << control.parameterId;
}

// "shimmer" is added to the descriptor but has no parameter on the tree. The endpoint will not
// operate it, yet getInfo still publishes the descriptor unchanged: the seven built-in controls
// plus this one make 8.
TEST_F (Endpoint, skipsQuickControlsWhoseParameterTheTreeLacks)
{
    auto descriptor = createInstanceDescriptor();
    descriptor.quickControls.push_back ({ "shimmer", "Shimmer", QuickControlKind::Continuous, {} });
    ApvtsInstanceEndpoint withMissing (processor.apvts, std::move (descriptor));

    EXPECT_FALSE (withMissing.getValue ("shimmer").has_value());
    EXPECT_FALSE (withMissing.beginGesture ("shimmer").has_value());
    EXPECT_EQ (withMissing.getInfo().descriptor.quickControls.size(), 8u);  // published as given
}

// Disconnecting ends each of the two open gestures once, even when called twice. Afterwards every
// read, write and begin is refused and the parameter keeps its value, but getInfo still answers.
TEST_F (Endpoint, disconnectEndsEachOpenGestureOnceAndThenRefusesEverything)
{
    GestureRecorder recorder (processor);
    const auto freezeToken = endpoint.beginGesture ("freeze");
    const auto spaceToken = endpoint.beginGesture ("space");
    ASSERT_TRUE (freezeToken.has_value() && spaceToken.has_value());
    const auto info = endpoint.getInfo();
    const auto spaceBefore = parameter ("space").getValue();

    // The second call must add no further end events, which the counts after the calls check.
    endpoint.disconnect();
    endpoint.disconnect();

    EXPECT_EQ (recorder.count (GestureEvent::end, indexOf ("freeze")), 1);
    EXPECT_EQ (recorder.count (GestureEvent::end, indexOf ("space")), 1);
    EXPECT_FALSE (endpoint.endGesture ("freeze", *freezeToken));
    EXPECT_FALSE (endpoint.setValue ("space", *spaceToken, 0.9f));
    EXPECT_FALSE (endpoint.isConnected());
    EXPECT_FALSE (endpoint.getValue ("space").has_value());
    EXPECT_TRUE (endpoint.getValueText ("space", 0.5f).isEmpty());
    EXPECT_FALSE (endpoint.beginGesture ("wetLevel").has_value());
    EXPECT_EQ (parameter ("space").getValue(), spaceBefore);
    EXPECT_EQ (recorder.count (GestureEvent::end, indexOf ("freeze")), 1);

    // The record stays readable for lists that still show the instance.
    EXPECT_EQ (endpoint.getInfo().instanceId, info.instanceId);
    EXPECT_EQ (endpoint.getInfo().descriptor.productName, "Vantrel Reverb");
}

// The gestures are begun as wetLevel, freeze, space but must end as freeze, space, wetLevel. That
// is sorted by identifier, not by opening order. Clearing the recorder drops the begin events so
// only the ends are compared.
TEST_F (Endpoint, endsGesturesInAscendingIdentifierOrderOnDisconnect)
{
    GestureRecorder recorder (processor);
    for (const char* id : { "wetLevel", "freeze", "space" })
        ASSERT_TRUE (endpoint.beginGesture (id).has_value());
    recorder.events.clear();

    endpoint.disconnect();

    const std::vector<GestureEvent> expected { { GestureEvent::end, indexOf ("freeze") },
                                               { GestureEvent::end, indexOf ("space") },
                                               { GestureEvent::end, indexOf ("wetLevel") } };
    EXPECT_EQ (recorder.events, expected);
}

// tokenAfter skips zero when it wraps: the largest value is followed by 1, the value below it by
// the largest, and 1 by 2.
TEST (GestureTokens, wrapFromTheLargestTokenToOneAndNeverGiveZero)
{
    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ (ApvtsInstanceEndpoint::tokenAfter (largest), 1u);
    EXPECT_EQ (ApvtsInstanceEndpoint::tokenAfter (largest - 1), largest);
    EXPECT_EQ (ApvtsInstanceEndpoint::tokenAfter (1), 2u);
}

// On a fresh endpoint one counter serves every parameter, so the first token is 1 and the second
// is 2 even though they are on different parameters.
TEST_F (Endpoint, tokensCountUpAcrossParameters)
{
    const auto a = endpoint.beginGesture ("space");
    const auto b = endpoint.beginGesture ("freeze");
    ASSERT_TRUE (a.has_value() && b.has_value());
    EXPECT_EQ (*a, 1u);
    EXPECT_EQ (*b, 2u);
}

// setTrackInfo returns true only when the data changes. The same value twice gives false the
// second time, while dropping the colour or adding the third field each give true, and getInfo
// holds the last one set.
TEST_F (Endpoint, reportsWhetherNewTrackDataDiffersFromTheOld)
{
    TrackInfo vox { "Vox", juce::Colour (0xff336699), {} };
    EXPECT_TRUE (endpoint.setTrackInfo (vox));
    EXPECT_FALSE (endpoint.setTrackInfo (vox));
    EXPECT_TRUE (endpoint.setTrackInfo ({ "Vox", std::nullopt, {} }));
    EXPECT_TRUE (endpoint.setTrackInfo ({ "Vox", std::nullopt, "track-7" }));
    EXPECT_EQ (endpoint.getInfo().track, (TrackInfo { "Vox", std::nullopt, "track-7" }));
}
} // namespace
