/*
 * Checks a pair of reverb engines in which one voice is active and, with tail lock on, a large
 * enough settings change makes the other voice active while the previous one rings out as a tail
 * for a planned number of samples. The helpers feed stereo noise or silence through the pair in
 * blocks and call setParameters before each block, so settings change only at block boundaries.
 * The first setParameters after prepare only records the settings. The tests cover the hand-off
 * rule, the planned tail length, a hand-off while a tail is running, convergence to a lone voice
 * once the tail ends, independence from the block size, freeze, mix changes reaching the tail, a
 * slow fade-out without a step, pass-through when unprepared, and finite output at the range
 * edges.
 */
#include "engine/ReverbEnginePair.h"

#include "engine/BiquadDesign.h"
#include "engine/TankMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

using namespace vantrel;
using testing_support::noise;
using testing_support::Stereo;

namespace
{
constexpr double rate = 48000.0;

// Converts seconds to samples at 48 kHz, truncating.
int samples (double seconds) { return static_cast<int> (seconds * rate); }

Stereo silence (int n)
{
    return { std::vector<float> (static_cast<std::size_t> (n), 0.0f), std::vector<float> (static_cast<std::size_t> (n), 0.0f) };
}

// The right channel uses seed + 17, so the two channels carry different noise.
Stereo noiseBlock (int n, std::uint32_t seed, float amplitude = 0.25f)
{
    return { noise (static_cast<std::size_t> (n), amplitude, seed), noise (static_cast<std::size_t> (n), amplitude, seed + 17) };
}

// Feeds io through the pair in blocks, asking for the settings of each block first.
void run (ReverbEnginePair& pair, Stereo& io, int block, const std::function<ReverbParameters (int)>& settingsAt,
          bool tailLock = true)
{
    const int n = static_cast<int> (io.left.size());
    // The last block is shorter when the length is not a multiple of block, as with m = 32 for 800
    // samples in blocks of 256.
    for (int start = 0; start < n; start += block)
    {
        const int m = std::min (block, n - start);
        // The block's start index goes to settingsAt, so a caller can switch settings at a chosen
        // time; the new settings apply from this block onward.
        pair.setParameters (settingsAt (start), tailLock);
        pair.process (io.left.data() + start, io.right.data() + start, m, nullptr, nullptr);
    }
}

// Gives every block the same settings.
void run (ReverbEnginePair& pair, Stereo& io, int block, const ReverbParameters& p, bool tailLock = true)
{
    run (pair, io, block, [&] (int) { return p; }, tailLock);
}

// Returns the largest step between neighbouring samples from index from+1 up to to−1, and 0 when
// the range holds fewer than two samples.
float largestJump (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float jump = 0.0f;
    for (std::size_t n = from + 1; n < to; ++n)
        jump = std::max (jump, std::fabs (x[n] - x[n - 1]));
    return jump;
}

// Index one past the last sample that is not exactly zero in either channel.
std::size_t endOfSound (const Stereo& s)
{
    // Counts down with n-- > 0 so that an unsigned index never wraps below zero; all-silent input
    // returns 0.
    for (std::size_t n = s.left.size(); n-- > 0;)
        if (s.left[n] != 0.0f || s.right[n] != 0.0f)
            return n + 1;
    return 0;
}

// RMS level in dB of the 20 ms starting at from.
double windowDb (const Stereo& s, std::size_t from)
{
    // Stops the window at the end of the signal when fewer than 20 ms remain.
    const auto to = std::min (s.left.size(), from + static_cast<std::size_t> (samples (0.02)));
    return testing_support::rmsDb (s.left, s.right, from, to);
}
} // namespace

// One hand-off case: a change applied to default settings and whether it must start a tail.
struct HandOffCase
{
    const char* name;
    std::function<void (ReverbParameters&)> change;
    bool handsOff;
    friend void PrintTo (const HandOffCase& c, std::ostream* os) { *os << c.name; }
};

class TailHandOff : public ::testing::TestWithParam<HandOffCase>
{
};

// Checks both the static rule and what the pair does: a hand-off must start a tail and switch the
// active voice, and no hand-off must do neither.
TEST_P (TailHandOff, StartsOnlyForALargeChangeOfTheRoom)
{
    const ReverbParameters before;
    auto after = before;
    GetParam().change (after);
    EXPECT_EQ (ReverbEnginePair::needsTailHandOff (before, after), GetParam().handsOff);

    ReverbEnginePair pair;
    // 512 samples of the defaults make the first setParameters call, which only records settings,
    // happen before the change under test.
    pair.prepare (rate, 256);
    auto io = noiseBlock (512, 3);
    run (pair, io, 256, before);
    ASSERT_FALSE (pair.isTailRunning());
    const int activeBefore = pair.active;

    pair.setParameters (after, true);
    EXPECT_EQ (pair.isTailRunning(), GetParam().handsOff);
    EXPECT_EQ (pair.active != activeBefore, GetParam().handsOff);
}

// Space from the default 0.35 hands off at +0.10 but not at +0.05. Pre-delay hands off at +25.5 ms
// but not at exactly +25. Decay scale hands off at 1.7 and 0.6 but not at 1.5 or exactly 0.625. A
// new style and distance +0.31 hand off, distance +0.25 does not, and wet gain or width alone
// never do.
INSTANTIATE_TEST_SUITE_P (
    ReverbEnginePair, TailHandOff,
    ::testing::Values (HandOffCase { "nothing changes", [] (ReverbParameters&) {}, false },
                       HandOffCase { "space up 0.10", [] (ReverbParameters& p) { p.space = 0.45f; }, true },
                       HandOffCase { "space up 0.05", [] (ReverbParameters& p) { p.space = 0.40f; }, false },
                       HandOffCase { "pre-delay up exactly 25 ms", [] (ReverbParameters& p) { p.preDelayMs = 35.0f; }, false },
                       HandOffCase { "pre-delay up 25.5 ms", [] (ReverbParameters& p) { p.preDelayMs = 35.5f; }, true },
                       HandOffCase { "decay times 1.7", [] (ReverbParameters& p) { p.decayScale = 1.7f; }, true },
                       HandOffCase { "decay times 1.5", [] (ReverbParameters& p) { p.decayScale = 1.5f; }, false },
                       HandOffCase { "decay times exactly 0.625", [] (ReverbParameters& p) { p.decayScale = 0.625f; }, false },
                       HandOffCase { "decay times 0.6", [] (ReverbParameters& p) { p.decayScale = 0.6f; }, true },
                       HandOffCase { "style Plate", [] (ReverbParameters& p) { p.algorithm = 2; }, true },
                       HandOffCase { "distance up 0.31", [] (ReverbParameters& p) { p.distance = 0.56f; }, true },
                       HandOffCase { "distance up 0.25", [] (ReverbParameters& p) { p.distance = 0.5f; }, false },
                       HandOffCase { "only the mix", [] (ReverbParameters& p) { p.wetGain = 0.1f; p.width = 2.0f; }, false }));

// Even settings far from the defaults give no tail on the first update after prepare; going back
// to the defaults afterwards does hand off.
TEST (ReverbEnginePair, FirstUpdateAfterPrepareNeverHandsOff)
{
    ReverbParameters far;
    far.algorithm = 2;
    far.space = 1.0f;
    far.preDelayMs = 200.0f;

    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    pair.setParameters (far, true);
    EXPECT_FALSE (pair.isTailRunning());

    // A new prepare drops a running tail and forgets the last settings.
    pair.setParameters (ReverbParameters {}, true);
    ASSERT_TRUE (pair.isTailRunning());
    // A new prepare drops the tail and sets the active voice back to 0, so the next update is
    // again a first one.
    pair.prepare (rate, 256);
    EXPECT_FALSE (pair.isTailRunning());
    EXPECT_EQ (pair.active, 0);
    pair.setParameters (far, true);
    EXPECT_FALSE (pair.isTailRunning());
}

// With tail lock off, voice 0 takes even a style change directly, and no tail starts.
TEST (ReverbEnginePair, WithoutTailLockTheActiveVoiceFollowsEveryChange)
{
    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    pair.setParameters (ReverbParameters {}, false);
    ReverbParameters plate;
    plate.algorithm = 2;
    plate.space = 0.9f;
    pair.setParameters (plate, false);
    EXPECT_FALSE (pair.isTailRunning());
    EXPECT_EQ (pair.active, 0);
    EXPECT_EQ (pair.engines[0].tank.algorithm, 2);
}

// The tail is planned from the settings being left: with T = 1.692 s, 1.5 T + 0.01 s + 0.3 s is
// about 2.848 s, and at 48 kHz the exact count expected is 136702 samples.
TEST (ReverbEnginePair, TailLastsOneAndAHalfDecayTimesPlusPreDelayAndEchoes)
{
    // Space 0.35, decay 1: T = 1.692 s; 1.5 T + 0.01 s + 0.3 s = 2.848 s.
    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    pair.setParameters (ReverbParameters {}, true);
    ReverbParameters next;
    next.space = 0.6f;
    pair.setParameters (next, true);
    EXPECT_EQ (pair.tailSamplesLeft, 136702);

    // T = 40 s would ring 60.3 s: at most 60 s are planned.
    ReverbParameters huge;
    huge.space = 1.0f;
    huge.decayScale = 4.0f;
    // After prepare, huge only sets the baseline; handing off from it plans 60.3 s, which is cut
    // to 60 × 48000 samples.
    pair.prepare (rate, 256);
    pair.setParameters (huge, true);
    pair.setParameters (next, true);
    EXPECT_EQ (pair.tailSamplesLeft, 60 * 48000);
}

// a→b makes voice 1 active while voice 0 rings out a. The next hand-off to c makes voice 0 active
// again and restarts it, so voice 1, holding b, becomes the tail. With dry gain 0, all output is
// reverb.
TEST (ReverbEnginePair, HandOffDuringATailMakesTheLastActiveVoiceTheNewTail)
{
    ReverbParameters a, b, c;
    b.space = 0.6f;
    c.space = 0.9f;
    c.dryGain = b.dryGain = 0.0f;
    a.dryGain = 0.0f;

    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    auto io = noiseBlock (samples (0.5), 79);
    run (pair, io, 256, a);
    io = noiseBlock (samples (0.5), 83);
    run (pair, io, 256, b);  // voice 0 rings out a, voice 1 plays b
    ASSERT_EQ (pair.active, 1);

    pair.setParameters (c, true);
    EXPECT_EQ (pair.active, 0);
    EXPECT_TRUE (pair.isTailRunning());
    // The tail planned now is b's: T = 0.65 * (10 / 0.65)^0.6 = 3.350 s, so 1.5 T + 0.31 s.
    EXPECT_NEAR (pair.tailSamplesLeft / rate, 1.5 * 3.350 + 0.31, 0.01);

    // Silence in: the reset voice is empty, so what sounds is b's tail from the other voice.
    auto out = silence (256);
    pair.process (out.left.data(), out.right.data(), 256, nullptr, nullptr);
    // The first 20 ms of silence must still be above −50 dB, which only b's tail can supply.
    EXPECT_GT (windowDb (out, 0), -50.0);
}

// space 0.0 → 0.6 hands off on the first block of the loop. Once the tail ends, the pair's output
// must equal that of a lone engine that started empty with its smoothers snapped, bit for bit in
// both channels.
TEST (ReverbEnginePair, AfterTheTailEndsTheOutputIsTheActiveVoiceAlone)
{
    ReverbParameters small;
    small.space = 0.0f;  // T = 0.65 s: a tail of about 1.3 s
    ReverbParameters large;
    large.space = 0.6f;

    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    auto warm = noiseBlock (samples (1.0), 41);
    run (pair, warm, 256, small);

    // A lone voice in the state the fresh one starts from: empty, with the room snapped.
    ReverbEngine alone;
    alone.prepare (rate);
    alone.setParameters (large);
    alone.snapSmoothers();

    const int n = samples (4.0);
    auto withTail = noiseBlock (n, 43);
    auto single = withTail;
    bool tailSeen = false;
    std::size_t tailEnd = 0;
    for (int start = 0; start < n; start += 256)
    {
        pair.setParameters (large, true);
        tailSeen = tailSeen || pair.isTailRunning();
        pair.process (withTail.left.data() + start, withTail.right.data() + start, 256, nullptr, nullptr);
        alone.setParameters (large);
        alone.process (single.left.data() + start, single.right.data() + start, 256, nullptr, nullptr);
        // tailEnd records the end of the first block after which the tail is no longer running; it
        // must fall between 1 and 3 s.
        if (tailEnd == 0 && ! pair.isTailRunning())
            tailEnd = static_cast<std::size_t> (start + 256);
    }
    ASSERT_TRUE (tailSeen);
    ASSERT_GT (tailEnd, static_cast<std::size_t> (samples (1.0)));
    ASSERT_LT (tailEnd, static_cast<std::size_t> (samples (3.0)));

    // Early on, the tail makes the pair differ from the lone engine, so the exact match later
    // shows that the tail really stopped contributing.
    EXPECT_NE (withTail.left[100], single.left[100]);  // the tail was audible before
    int mismatches = 0;
    for (std::size_t k = tailEnd; k < static_cast<std::size_t> (n); ++k)
        mismatches += (withTail.left[k] != single.left[k]) + (withTail.right[k] != single.right[k]);
    EXPECT_EQ (mismatches, 0);
}

// The first settings add a decay band, an EQ band and ducking. The second change style, which
// hands off, as well as space and width. The output rendered in blocks of 256 and 600 must match
// blocks of 64 within 1e-6.
TEST (ReverbEnginePair, OutputDoesNotDependOnTheBlockSizeEvenBeyondThePreparedOne)
{
    // Settle, hand off at a boundary every block size shares, then 1.5 s of noise with the tail
    // ringing. 600 exceeds the prepared 256, so voice and tail both run in pieces.
    const int settleLength = 153600;  // 2400 * 64 = 600 * 256 = 256 * 600
    ReverbParameters first;
    first.space = 0.8f;
    first.decayBands[2] = { 800.0f, 160.0f, 1.0f, 0, true };
    first.eqBands[1] = { 3000.0f, 6.0f, 1.0f, 2, 1, true };
    first.duckAmount = 0.5f;
    ReverbParameters second = first;
    second.algorithm = 1;
    second.space = 0.3f;
    second.width = 1.5f;

    auto render = [&] (int block)
    {
        ReverbEnginePair pair;
        pair.prepare (rate, 256);
        // Noise only once the room has stopped gliding, so the tail handed over is the same.
        auto io = silence (settleLength);
        const auto excite = noiseBlock (samples (0.3), 47);
        // The noise fills only the last 0.3 s of the settling signal.
        std::copy (excite.left.begin(), excite.left.end(), io.left.end() - samples (0.3));
        std::copy (excite.right.begin(), excite.right.end(), io.right.end() - samples (0.3));
        run (pair, io, block, first);
        auto tail = noiseBlock (samples (1.5), 53);
        run (pair, tail, block, second);
        EXPECT_TRUE (pair.isTailRunning());
        return tail;
    };

    const auto reference = render (64);
    for (const int block : { 256, 600 })
    {
        const auto other = render (block);
        float worst = 0.0f;
        for (std::size_t n = 0; n < reference.left.size(); ++n)
            worst = std::max ({ worst, std::fabs (other.left[n] - reference.left[n]), std::fabs (other.right[n] - reference.right[n]) });
        EXPECT_LT (worst, 1e-6f) << "blocks of " << block;
    }
}

// Prepared for blocks of 16, the pair is warmed with 4 s of silence and then given one 4096-sample
// block of noise with dry gain 0. A changed sample at 4000 and a level above −60 dB over samples
// 3000 to 4095 show that the end of the long block was processed.
TEST (ReverbEnginePair, BlocksLongerThanPreparedAreProcessedWhole)
{
    ReverbEnginePair pair;
    pair.prepare (rate, 16);
    ReverbParameters p;
    p.dryGain = 0.0f;
    auto warm = silence (samples (4.0));
    run (pair, warm, 16, p);

    auto io = noiseBlock (4096, 59);
    const auto input = io;
    pair.setParameters (p, true);
    pair.process (io.left.data(), io.right.data(), 4096, nullptr, nullptr);
    // Dry is off, so anything equal to the input at the end was never processed.
    EXPECT_NE (io.left[4000], input.left[4000]);
    EXPECT_GT (testing_support::rmsDb (io.left, io.right, 3000, 4096), -60.0);
}

// With freeze held, building for 1 s and then moving space to 0.8 hands off. The new voice must
// start fully frozen (freezeCurrent 1) and so hold nothing, while the old voice's freezeTarget
// drops to 0 so its tail can decay.
TEST (ReverbEnginePair, HandOffWhileFrozenStartsFrozenAndEmptyAndReleasesTheOldTail)
{
    ReverbParameters held;
    held.freeze = true;
    held.dryGain = 0.0f;
    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    auto build = noiseBlock (samples (1.0), 61);
    run (pair, build, 256, held);

    auto moved = held;
    moved.space = 0.8f;
    pair.setParameters (moved, true);
    ASSERT_TRUE (pair.isTailRunning());
    const auto& fresh = pair.engines[static_cast<std::size_t> (pair.active)];
    const auto& old = pair.engines[static_cast<std::size_t> (1 - pair.active)];
    EXPECT_EQ (fresh.tank.freezeCurrent, 1.0);
    EXPECT_EQ (old.tank.freezeTarget, 0.0f);

    // Silence in: the frozen new voice holds nothing, so all that sounds is the old tail, decaying.
    auto out = silence (samples (3.0));
    run (pair, out, 256, moved);
    const double start = windowDb (out, 0);
    EXPECT_GT (start, -40.0);
    // The tail must fall more than 40 dB between the first 20 ms and the 20 ms starting at 2 s,
    // while the active voice is still fully frozen.
    EXPECT_LT (windowDb (out, static_cast<std::size_t> (samples (2.0))), start - 40.0);
    EXPECT_EQ (pair.engines[static_cast<std::size_t> (pair.active)].tank.freezeCurrent, 1.0);
}

// One mix case: a change to the late settings and the gain the whole output must then show against
// the unchanged render.
struct MixCase
{
    const char* name;
    std::function<void (ReverbParameters&)> change;
    float gain;  // of the whole output against the unchanged pair
    friend void PrintTo (const MixCase& c, std::ostream* os) { *os << c.name; }
};

class TailFollowsTheMix : public ::testing::TestWithParam<MixCase>
{
};

// Going from space 0.9 to the defaults hands off into 1.5 s of silence, and the mix changes 0.5 s
// later. From 1.0 s onward the output must equal gain × the reference within 0.1 % of the
// reference's peak, so the ringing tail follows bypass, wet gain and output gain.
TEST_P (TailFollowsTheMix, WetLevelOutputGainAndBypassReachTheRingingTail)
{
    ReverbParameters before;
    before.space = 0.9f;  // a long tail
    ReverbParameters after;
    auto changed = after;
    GetParam().change (changed);

    auto render = [&] (const ReverbParameters& late)
    {
        ReverbEnginePair pair;
        pair.prepare (rate, 256);
        auto warm = noiseBlock (samples (1.0), 67, 0.5f);
        run (pair, warm, 256, before);
        // Hand off, then change the mix after a while; the input falls silent so the tail dominates.
        auto out = silence (samples (1.5));
        // Blocks that start before 0.5 s get the hand-off settings; later blocks get the changed
        // mix.
        run (pair, out, 256, [&] (int start) { return start < samples (0.5) ? after : late; });
        EXPECT_TRUE (pair.isTailRunning());
        return out;
    };

    const auto reference = render (after);
    const auto out = render (changed);
    const auto from = static_cast<std::size_t> (samples (1.0));
    float peak = 0.0f, error = 0.0f;
    for (std::size_t n = from; n < out.left.size(); ++n)
    {
        peak = std::max (peak, std::fabs (reference.left[n]));
        error = std::max ({ error, std::fabs (out.left[n] - GetParam().gain * reference.left[n]),
                            std::fabs (out.right[n] - GetParam().gain * reference.right[n]) });
    }
    // Makes sure the reference still rings after 1 s, so the error bound is measured against real
    // signal.
    ASSERT_GT (peak, 1e-3f);
    EXPECT_LT (error, 1e-3f * peak);
}

INSTANTIATE_TEST_SUITE_P (
    ReverbEnginePair, TailFollowsTheMix,
    ::testing::Values (MixCase { "bypass", [] (ReverbParameters& p) { p.bypass = true; }, 0.0f },
                       MixCase { "wet off", [] (ReverbParameters& p) { p.wetGain = 0.0f; }, 0.0f },
                       MixCase { "output -6 dB", [] (ReverbParameters& p) { p.outputGain = 0.5f; }, 0.5f }));

struct LongTailCase
{
    const char* name;
    std::function<void (ReverbParameters&)> setUp;
    friend void PrintTo (const LongTailCase& c, std::ostream* os) { *os << c.name; }
};

class LongTail : public ::testing::TestWithParam<LongTailCase>
{
};

// Releasing freeze and raising space by 0.2 hands off, and then only silence goes in, so
// everything heard is the old tail. Within 20 s the tail must stop, must last longer than 0.5 s,
// must end at least 60 dB below its start, and its last 20 ms, through the first zero sample after
// it, must hold no step larger than 0.1 % of the early peak.
TEST_P (LongTail, IsNotCutWhileAudibleAndEndsWithoutAStep)
{
    ReverbParameters before;
    before.dryGain = 0.0f;
    GetParam().setUp (before);
    auto after = before;
    after.freeze = false;
    after.space = before.space + 0.2f;

    ReverbEnginePair pair;
    pair.prepare (rate, 256);
    auto warm = noiseBlock (samples (1.0), 71);
    run (pair, warm, 256, before);
    pair.setParameters (after, true);
    ASSERT_TRUE (pair.isTailRunning());

    // Silence in: the new voice stays silent, so everything that sounds is the old tail.
    auto out = silence (samples (20.0));
    run (pair, out, 256, after);
    EXPECT_FALSE (pair.isTailRunning());

    const auto end = endOfSound (out);
    const double start = windowDb (out, 0);
    const auto lastWindow = end - static_cast<std::size_t> (samples (0.02));
    ASSERT_GT (end, static_cast<std::size_t> (samples (0.5)));
    EXPECT_LT (windowDb (out, lastWindow), start - 60.0) << "ended at " << end / rate << " s";

    // The reference peak is the largest signed left sample in the first 0.1 s.
    const float startPeak = *std::max_element (out.left.begin(), out.left.begin() + samples (0.1));
    EXPECT_LT (largestJump (out.left, lastWindow, end + 1), 1e-3f * startPeak);
    EXPECT_LT (largestJump (out.right, lastWindow, end + 1), 1e-3f * startPeak);
}

// Both cases plan long tails: a low shelf cornered at 20 kHz that doubles the decay, and a held
// state released with a 4 s fade-out.
INSTANTIATE_TEST_SUITE_P (
    ReverbEnginePair, LongTail,
    ::testing::Values (LongTailCase { "decay band at 200 %",
                                      // A low shelf cornered near the top doubles the decay almost everywhere.
                                      [] (ReverbParameters& p) { p.decayBands[0] = { 20000.0f, 200.0f, 0.707f, 1, true }; } },
                       LongTailCase { "held with a 4 s fade-out",
                                      [] (ReverbParameters& p)
                                      {
                                          p.freeze = true;
                                          p.freezeFadeOutSeconds = 4.0f;
                                      } }));

// With no prepare, even a first setParameters leaves the audio bit-exact, and no tail starts.
TEST (ReverbEnginePair, UnpreparedPairPassesAudioThrough)
{
    ReverbEnginePair pair;
    pair.setParameters (ReverbParameters {}, true);
    auto io = noiseBlock (512, 73);
    const auto input = io;
    pair.process (io.left.data(), io.right.data(), 512, nullptr, nullptr);
    EXPECT_EQ (io.left, input.left);
    EXPECT_EQ (io.right, input.right);
    EXPECT_FALSE (pair.isTailRunning());
}

TEST (ReverbEnginePair, EveryRangeEdgeGivesFiniteOutput)
{
    // A fixed seed picks each setting's lowest or highest value; every block of settings hands off
    // to the next, so both voices meet the extremes.
    std::uint32_t seed = 12345;
    // Advances a linear congruential state and uses bit 16 to choose the low or the high end, so
    // the sequence is the same on every run.
    auto pick = [&seed] (float lo, float hi)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) & 1u ? hi : lo;
    };
    auto extreme = [&] (int style)
    {
        ReverbParameters p;
        p.algorithm = style;
        p.space = pick (0.0f, 1.0f);
        p.decayScale = pick (0.25f, 4.0f);
        p.brightness = pick (0.0f, 1.0f);
        p.diffusion = pick (0.0f, 1.0f);
        p.distance = pick (0.0f, 1.0f);
        p.preDelayMs = pick (0.0f, 250.0f);
        p.width = pick (0.0f, 2.0f);
        p.lowCutHz = pick (20.0f, 500.0f);
        p.highCutHz = pick (2000.0f, 20000.0f);
        p.duckAmount = pick (0.0f, 1.0f);
        // Casting the picked float gives integer settings only their two end values, such as duck
        // mode 0 or 5.
        p.duckMode = static_cast<int> (pick (0.0f, 5.0f));
        p.duckThresholdDb = pick (-60.0f, 0.0f);
        p.duckAttackScale = pick (0.25f, 4.0f);
        p.duckReleaseScale = pick (0.25f, 4.0f);
        p.duckSyncReleaseMs = pick (0.0f, 2000.0f);
        p.dryGain = pick (0.0f, 1.0f);
        p.wetGain = pick (0.0f, 0.4243f);
        p.outputGain = pick (0.0631f, 3.981f);
        p.freeze = pick (0.0f, 1.0f) > 0.5f;
        p.infiniteHold = pick (0.0f, 1.0f) > 0.5f;
        p.freezeFadeInSeconds = pick (0.05f, 4.0f);
        p.freezeFadeOutSeconds = pick (0.05f, 4.0f);
        p.bypass = pick (0.0f, 1.0f) > 0.5f;
        for (auto& band : p.decayBands)
            band = { pick (20.0f, 20000.0f), pick (12.5f, 200.0f), pick (0.1f, 20.0f), static_cast<int> (pick (0.0f, 3.0f)), true };
        for (auto& band : p.eqBands)
            band = { pick (20.0f, 20000.0f), pick (-24.0f, 24.0f), pick (0.1f, 20.0f), static_cast<int> (pick (0.0f, 9.0f)),
                     static_cast<int> (pick (0.0f, 4.0f)), true };
        return p;
    };

    for (const double sampleRate : { 44100.0, 96000.0 })
    {
        ReverbEnginePair pair;
        pair.prepare (sampleRate, 512);
        // The style cycles through 0, 1 and 2, so every round changes style and hands off to the
        // next extreme. Each round runs 0.4 s of full-scale noise in blocks of 512 and asserts
        // that all output is finite.
        for (int round = 0; round < 12; ++round)
        {
            const auto p = extreme (round % 3);
            auto io = noiseBlock (static_cast<int> (0.4 * sampleRate), static_cast<std::uint32_t> (round), 1.0f);
            run (pair, io, 512, p);
            ASSERT_TRUE (testing_support::allFinite (io.left) && testing_support::allFinite (io.right))
                << "round " << round << " at " << sampleRate << " Hz";
        }
    }
}
