// The engine pair's renders pinned to the samples it made before any work on its speed: a change
// made to run faster must not change the sound, on the portable path or on the wide one.
//
// The hashes were recorded from the engine as of commit 4785236 by building this file there and
// running it with VANTREL_GOLDEN_PRINT=1, which prints the table below. Two more variables help
// when a render moves: VANTREL_GOLDEN_WRITE=<folder> writes every render there as raw 32-bit
// floats (left block, then right), and VANTREL_GOLDEN_COMPARE=<folder> reports how far each
// render lies from the one written there, in dB below its peak.
#include "engine/ReverbEnginePair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace vantrel;

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int numRates = 4;

// Noise in 0.3 s bursts with gaps, so tails ring out and restart; the same in seconds at every rate.
std::vector<float> burstNoise (double rate, double seconds, std::uint32_t seed, double period = 0.7)
{
    std::vector<float> x (static_cast<std::size_t> (seconds * rate));
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        seed = seed * 1664525u + 1013904223u;
        const double t = static_cast<double> (n) / rate;
        const bool sounding = std::fmod (t, period) < 0.3;
        x[n] = sounding ? 0.5f * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f) : 0.0f;
    }
    return x;
}

ReverbParameters quietEq()
{
    ReverbParameters p;
    for (auto& band : p.eqBands)
        band.enabled = false;
    return p;
}

ReverbParameters everyBandOn (ReverbParameters p)
{
    for (std::size_t b = 0; b < p.eqBands.size(); ++b)
    {
        auto& band = p.eqBands[b];
        band.enabled = true;
        band.type = static_cast<int> (b % 10);
        band.channel = static_cast<int> (b % 5);
        band.gainDb = b % 2 ? 5.0f : -4.0f;
        band.q = 0.5f + 0.3f * static_cast<float> (b % 4);
        band.frequencyHz = 50.0f * std::pow (2.0f, static_cast<float> (b) * 0.8f);
    }
    for (std::size_t b = 0; b < p.decayBands.size(); ++b)
    {
        auto& band = p.decayBands[b];
        band.enabled = true;
        band.type = static_cast<int> (b % 4);
        band.decayPercent = 40.0f + 22.0f * static_cast<float> (b);
        band.q = 0.7f + 0.2f * static_cast<float> (b % 3);
        band.frequencyHz = 110.0f * std::pow (2.0f, static_cast<float> (b) * 0.85f);
    }
    return p;
}

struct Scenario
{
    const char* name;
    double seconds;
    // Block lengths in turn; the largest is what the pair is prepared for.
    std::vector<int> blocks;
    // Settings of the block that starts at t seconds, and whether Tail Lock is on.
    std::function<ReverbParameters (double t)> settingsAt;
    std::function<bool (double t)> tailLockAt;  // none: always on
    bool sidechain = false;
    double burstPeriod = 0.7;  // seconds from one burst of input to the next

    friend void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name; }
};

const std::vector<Scenario>& scenarios()
{
    static const std::vector<Scenario> all {
        { "Modern", 1.2, { 512 }, [] (double) { return quietEq(); },
          nullptr, false },
        { "Vintage wide and far, ducked", 1.2, { 256 },
          [] (double) {
              auto p = quietEq();
              p.algorithm = 1;
              p.width = 1.6f;
              p.distance = 0.7f;
              p.preDelayMs = 40.0f;
              p.brightness = 0.3f;
              p.duckMode = 3;
              p.duckAmount = 0.8f;
              p.duckThresholdDb = -30.0f;
              return p;
          },
          nullptr, false },
        { "Plate cut, frozen and held", 1.5, { 128 },
          [] (double t) {
              auto p = quietEq();
              p.algorithm = 2;
              p.lowCutHz = 200.0f;
              p.highCutHz = 5000.0f;
              p.diffusion = 0.4f;
              p.freeze = t > 0.4 && t < 1.0;
              p.infiniteHold = t > 0.6;
              p.freezeFadeInSeconds = 0.1f;
              p.freezeFadeOutSeconds = 0.3f;
              return p;
          },
          nullptr, false },
        { "every band on", 1.2, { 64 }, [] (double) { return everyBandOn (quietEq()); },
          nullptr, false },
        { "every setting moving every block, keyed", 1.5, { 64 },
          [] (double t) {
              auto p = everyBandOn (quietEq());
              const auto wobble = [t] (double hz) { return static_cast<float> (std::sin (6.2831853 * hz * t)); };
              p.space = 0.4f + 0.03f * wobble (0.9);
              p.decayScale = 1.0f + 0.2f * wobble (0.7);
              p.brightness = 0.5f + 0.3f * wobble (1.3);
              p.diffusion = 0.7f + 0.2f * wobble (2.1);
              p.distance = 0.4f + 0.1f * wobble (0.5);
              p.preDelayMs = 20.0f + 10.0f * wobble (0.8);
              p.width = 1.0f + 0.8f * wobble (1.7);
              p.eqBands[0].gainDb = 12.0f * wobble (3.0);
              p.eqBands[5].frequencyHz = 1000.0f + 700.0f * wobble (2.0);
              p.decayBands[2].decayPercent = 100.0f + 80.0f * wobble (1.1);
              p.wetGain = 0.3f + 0.1f * wobble (2.9);
              p.dryGain = 0.8f + 0.2f * wobble (0.6);
              p.outputGain = 1.0f + 0.5f * wobble (1.9);
              p.duckMode = 5;
              p.duckAmount = 0.5f + 0.5f * wobble (0.4);
              p.bypass = t > 1.0 && t < 1.2;
              return p;
          },
          nullptr, true },
        // A hand-off, two more while the tails still ring, one right after the last tail has
        // ended, and one long after.
        { "hand-offs", 3.0, { 64 },
          [] (double t) {
              auto p = quietEq();
              p.space = 0.2f;
              p.decayScale = 0.25f;
              if (t >= 0.25)
                  p.algorithm = 2;
              if (t >= 0.27)
                  p.algorithm = 1;
              if (t >= 0.29)
                  p.algorithm = 0, p.space = 0.4f;
              if (t >= 1.04)
                  p = everyBandOn (p), p.space = 0.5f;
              if (t >= 2.2)
                  p.algorithm = 2, p.space = 0.1f, p.freeze = t < 2.5;
              return p;
          },
          nullptr, false },
        // Single samples to more than the pair was prepared for; Tail Lock off for a while.
        { "odd block lengths", 2.5, { 1, 3, 64, 500, 17, 4096, 9000, 7 },
          [] (double t) {
              auto p = quietEq();
              p.decayScale = 0.3f;
              p.space = static_cast<int> (t / 0.4) % 2 ? 0.6f : 0.2f;
              p.decayBands[1].enabled = t > 1.0;
              return p;
          },
          [] (double t) { return t < 1.3 || t > 1.7; }, false },
        // Long silences in the input, with the pre-delay and the room moving while it is silent.
        { "sound after long silences", 4.5, { 64, 512, 5 },
          [] (double t) {
              auto p = quietEq();
              p.preDelayMs = t < 1.2 ? 10.0f : 30.0f;
              p.space = t < 1.5 ? 0.35f : 0.41f;
              p.decayScale = 0.3f;
              return p;
          },
          nullptr, false, 2.0 },
    };
    return all;
}

// The expected hashes, in the order of scenarios() and rates.
constexpr std::uint64_t expectedHashes[][numRates] = {
    { 0xae55224762f3effcull, 0xce5450d218fefe4bull, 0xad7d796697a9ae91ull, 0x4324639e3b5801b1ull },
    { 0x5a8b59bb97255c8cull, 0xc0d0fd1bcd7f3e36ull, 0xb6243d33a9fbe27cull, 0xa7e998c03ac2b755ull },
    { 0xa7fcbc38107ec6f2ull, 0xe5c735438112b14full, 0x10aa4d5fa8792a86ull, 0x19b979a779e15e10ull },
    { 0xdbebd8fbeb59c38dull, 0x54e4c36afc9d4e66ull, 0x3a2ee4e352a98606ull, 0xda15b6e3537c1114ull },
    { 0x7637624e7dbabb39ull, 0x4a7527a954fc4257ull, 0x74a529342602f221ull, 0x242063bda29c14d3ull },
    { 0x0f2f2eb4ee24798bull, 0x1f25dcb2b7341094ull, 0xaa96c3f478849639ull, 0xe31bbb6f0598e643ull },
    { 0xa7723a84df442c04ull, 0xe0eccbe0291209e0ull, 0x33c33f3e3c0da040ull, 0xb7ec7cf808d594f4ull },
    { 0xf9211d778a9026d4ull, 0x68b08129a897edeaull, 0x6d53761c59ecf530ull, 0x3ebc397ed4c2b649ull },
};

struct Render
{
    std::vector<float> left, right;
};

void usePath (ReverbEnginePair& pair, bool wide)
{
    for (auto& engine : pair.engines)
    {
        engine.tank.useWideVectors = wide;
        engine.earlyReflections.useWideVectors = wide;
        engine.diffuserLeft.useWideVectors = wide;
        engine.diffuserRight.useWideVectors = wide;
    }
}

Render render (const Scenario& s, double rate, bool wide)
{
    Render out { burstNoise (rate, s.seconds, 11, s.burstPeriod), burstNoise (rate, s.seconds, 12, s.burstPeriod) };
    const auto keyLeft = burstNoise (rate * 0.5, s.seconds * 2.0, 13);  // bursts at other times
    const auto keyRight = burstNoise (rate * 0.5, s.seconds * 2.0, 14);

    ReverbEnginePair pair;
    pair.prepare (rate, *std::max_element (s.blocks.begin(), s.blocks.end()));
    usePath (pair, wide);

    const int total = static_cast<int> (out.left.size());
    for (int start = 0, b = 0; start < total; ++b)
    {
        const int n = std::min (s.blocks[static_cast<std::size_t> (b) % s.blocks.size()], total - start);
        const double t = static_cast<double> (start) / rate;
        pair.setParameters (s.settingsAt (t), s.tailLockAt == nullptr || s.tailLockAt (t));
        const float* kl = s.sidechain ? keyLeft.data() + start : nullptr;
        const float* kr = s.sidechain ? keyRight.data() + start : nullptr;
        pair.process (out.left.data() + start, out.right.data() + start, n, kl, kr);
        start += n;
    }
    return out;
}

std::uint64_t hashOf (const Render& r)
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over every sample's bits
    for (const auto* channel : { &r.left, &r.right })
        for (const float x : *channel)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &x, sizeof bits);
            for (int k = 0; k < 4; ++k)
            {
                h ^= (bits >> (8 * k)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// A name that is safe as a file name and as a test name.
std::string plainName (std::string name)
{
    std::replace_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum (static_cast<unsigned char> (c)); }, '_');
    return name;
}

std::string fileFor (const char* folder, const Scenario& s, double rate)
{
    return std::string (folder) + "/" + plainName (s.name) + "-" + std::to_string (static_cast<int> (rate)) + ".f32";
}

void write (const std::string& path, const Render& r)
{
    std::ofstream file (path, std::ios::binary);
    for (const auto* channel : { &r.left, &r.right })
        file.write (reinterpret_cast<const char*> (channel->data()),
                    static_cast<std::streamsize> (channel->size() * sizeof (float)));
}

// Largest difference from the stored render in dB below the stored render's peak.
void compare (const std::string& path, const Render& r)
{
    std::ifstream file (path, std::ios::binary);
    std::vector<float> stored (r.left.size() + r.right.size());
    file.read (reinterpret_cast<char*> (stored.data()), static_cast<std::streamsize> (stored.size() * sizeof (float)));
    ASSERT_TRUE (file) << "no stored render in " << path;
    double peak = 0.0, difference = 0.0;
    for (std::size_t n = 0; n < r.left.size(); ++n)
        for (const auto& [mine, theirs] :
             { std::pair { r.left[n], stored[n] }, std::pair { r.right[n], stored[r.left.size() + n] } })
        {
            peak = std::max (peak, std::fabs (static_cast<double> (theirs)));
            difference = std::max (difference, std::fabs (static_cast<double> (mine) - static_cast<double> (theirs)));
        }
    std::printf ("%s: largest difference %.1f dB below the peak\n", path.c_str(),
                 difference > 0.0 ? 20.0 * std::log10 (difference / peak) : -999.0);
}

struct Case
{
    std::size_t scenario;
    int rate;
    bool wide;

    friend void PrintTo (const Case& c, std::ostream* os)
    {
        *os << scenarios()[c.scenario].name << " at " << rates[c.rate] << (c.wide ? " Hz, wide" : " Hz, portable");
    }
};

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    return plainName (scenarios()[info.param.scenario].name) + "_" + std::to_string (static_cast<int> (rates[info.param.rate]))
           + (info.param.wide ? "_wide" : "_portable");
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (std::size_t s = 0; s < std::size (expectedHashes); ++s)
        for (int r = 0; r < numRates; ++r)
            for (const bool wide : { false, true })
                cases.push_back ({ s, r, wide });
    return cases;
}

class GoldenRenders : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (GoldenRenders, matchTheRecordedSamplesBitForBit)
{
    const auto [index, r, wide] = GetParam();
    if (wide && ! ReverbTank::wideVectorsAvailable())
        GTEST_SKIP() << "no wide path on this processor";
    ASSERT_EQ (scenarios().size(), std::size (expectedHashes));

    const auto& s = scenarios()[index];
    const auto out = render (s, rates[r], wide);

    float peak = 0.0f;
    for (const auto* channel : { &out.left, &out.right })
        for (const float x : *channel)
        {
            ASSERT_TRUE (std::isfinite (x));
            peak = std::max (peak, std::fabs (x));
        }
    ASSERT_GT (peak, 0.01f) << "a silent render pins nothing";

    if (const char* folder = std::getenv ("VANTREL_GOLDEN_WRITE"))
        write (fileFor (folder, s, rates[r]), out);
    if (const char* folder = std::getenv ("VANTREL_GOLDEN_COMPARE"))
        compare (fileFor (folder, s, rates[r]), out);

    const auto hash = hashOf (out);
    if (std::getenv ("VANTREL_GOLDEN_PRINT") != nullptr)
        std::printf ("golden %zu %d 0x%016llxull\n", index, r, static_cast<unsigned long long> (hash));
    EXPECT_EQ (hash, expectedHashes[index][r]) << s.name << " at " << rates[r] << " Hz";
}

INSTANTIATE_TEST_SUITE_P (ReverbEnginePair, GoldenRenders, ::testing::ValuesIn (allCases()), caseName);
