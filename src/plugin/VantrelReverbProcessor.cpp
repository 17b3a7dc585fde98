/*
 * Wires a reverb plugin around an engine pair and the parameter tree. The constructor binds every
 * parameter once as a RawValue. From then on, each processBlock snapshots those values into
 * ReverbParameters and hands them to the engine. Host input, sidechain and state blocks are
 * screened before use: non-finite samples become silence, and state text goes through the UTF-8
 * check, the hardened XML reader and the cleaning step before replaceState. An instance endpoint
 * is published to the process-wide registry after all bindings exist, and withdrawn in the
 * destructor.
 */
#include "VantrelReverbProcessor.h"

#include "EditorFactory.h"
#include "ParameterLayout.h"
#include "ParameterState.h"
#include "UntrustedXml.h"
#include "WellFormedUtf8.h"
#include "engine/BiquadDesign.h"
#include "instances/LocalInstanceRegistry.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace vantrel
{
namespace
{
// One NaN or infinity from upstream would stay in the feedback loop for good: such samples enter
// as silence. Tested on the exponent bits, so the loop vectorises and costs next to nothing.
void silenceNonFinite (float* samples, int numSamples) noexcept
{
    // In IEEE 754 single precision, a value whose eight exponent bits are all set is an infinity
    // or a NaN. Every other value, denormals included, passes unchanged.
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = (std::bit_cast<std::uint32_t> (samples[i]) & exponentBits) == exponentBits ? 0.0f : samples[i];
}

// Each channel of the bus is screened over the buffer's full sample count.
void silenceNonFinite (juce::AudioBuffer<float>& bus) noexcept
{
    for (int channel = 0; channel < bus.getNumChannels(); ++channel)
        silenceNonFinite (bus.getWritePointer (channel), bus.getNumSamples());
}

// The XML text of a block that copyXmlToBinary wrote: the magic "VC2!", the text's length in
// bytes, the text. A length past the end of the block ends the text there. Nothing for a block of
// another kind, for text that is not UTF-8, and for text longer than the hardened reader takes.
std::optional<juce::String> stateBlockText (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    // The header is 4 magic bytes plus a 4-byte length, so a block of exactly 8 bytes holds no
    // text and is refused.
    if (data == nullptr || sizeInBytes <= 8)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);
    // The length is read as signed, so a value with the top bit set comes out negative and is
    // refused just below.
    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (juce::ByteOrder::littleEndianInt (bytes) != magic || length <= 0)
        return std::nullopt;

    // For example, a 108-byte block that claims 500 bytes of text yields 100 bytes of text.
    const auto textBytes = static_cast<size_t> (juce::jmin (length, sizeInBytes - 8));
    // The UTF-8 check runs before the String is built, so fromUTF8 only ever sees well-formed
    // bytes.
    if (textBytes > kMaxUntrustedXmlBytes || ! isWellFormedUtf8 (bytes + 8, textBytes))
        return std::nullopt;
    return juce::String::fromUTF8 (bytes + 8, static_cast<int> (textBytes));
}
} // namespace

RawValue bindRawValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* parameter = apvts.getParameter (id);
    // An unknown id leaves raw null, so the RawValue tests false and callers test it before
    // calling get, as getTailLengthSeconds does.
    if (parameter == nullptr)
        return {};
    const auto& range = parameter->getNormalisableRange();
    // The default is stored in plain units through convertFrom0to1, so fallback and clamped values
    // share the raw value's units.
    return { apvts.getRawParameterValue (id), range.start, range.end, range.convertFrom0to1 (parameter->getDefaultValue()) };
}

int roundParameterIndex (float value) noexcept
{
    // For example, 1.6 gives 2.1, which truncates to 2, and 1.4 gives 1.9, which truncates to 1.
    return static_cast<int> (value + 0.5f);
}

EQBandParameterRefs bindEQBand (juce::AudioProcessorValueTreeState& apvts, int bandIndex)
{
    const auto raw = [&] (const char* suffix) { return bindRawValue (apvts, eqBandParameterId (bandIndex, suffix)); };
    // The brace order must follow the field order of EQBandParameterRefs: freq, gain, q, type,
    // chan, on, bypass.
    return { raw ("Freq"), raw ("Gain"), raw ("Q"), raw ("Type"), raw ("Chan"), raw ("On"), raw ("Bypass") };
}

DecayBandParameterRefs bindDecayBand (juce::AudioProcessorValueTreeState& apvts, int bandIndex)
{
    const auto raw = [&] (const char* suffix) { return bindRawValue (apvts, decayBandParameterId (bandIndex, suffix)); };
    // The order here must match DecayBandParameterRefs field by field.
    return { raw ("Freq"), raw ("Mult"), raw ("Q"), raw ("Type"), raw ("Active"), raw ("Bypass") };
}

VantrelReverbProcessor::VantrelReverbProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    namespace id = ParamIDs;
    // Each binding holds the pointer from getRawParameterValue, so the audio thread later reads
    // atomics without looking anything up.
    const auto raw = [this] (const juce::ParameterID& pid) { return bindRawValue (apvts, pid.getParamID()); };

    spaceValue = raw (id::space);
    algorithmValue = raw (id::algorithm);
    decayRateValue = raw (id::decayRate);
    duckingValue = raw (id::ducking);
    duckModeValue = raw (id::duckMode);
    duckThresholdValue = raw (id::duckThreshold);
    duckAttackValue = raw (id::duckAttack);
    duckReleaseValue = raw (id::duckRelease);
    brightnessValue = raw (id::brightness);
    diffusionValue = raw (id::diffusion);
    distanceValue = raw (id::distance);
    preDelayValue = raw (id::preDelay);
    widthValue = raw (id::width);
    lowCutValue = raw (id::lowCut);
    highCutValue = raw (id::highCut);
    dryLevelValue = raw (id::dryLevel);
    wetLevelValue = raw (id::wetLevel);
    outputGainValue = raw (id::outputGain);
    preDelaySyncValue = raw (id::preDelaySync);
    duckSyncValue = raw (id::duckSync);
    freezeValue = raw (id::freeze);
    freezeModeValue = raw (id::freezeMode);
    freezeFadeInValue = raw (id::freezeFadeIn);
    freezeFadeOutValue = raw (id::freezeFadeOut);
    bypassValue = raw (id::bypass);
    tailLockValue = raw (id::tailLock);

    // Every slot of both band arrays is filled, since each loop runs to the array's size constant.
    for (int band = 0; band < numEQBands; ++band)
        eqBandValues[static_cast<size_t> (band)] = bindEQBand (apvts, band);
    for (int band = 0; band < numDecayBands; ++band)
        decayBandValues[static_cast<size_t> (band)] = bindDecayBand (apvts, band);

    // Published last, once every parameter reference exists.
    instanceEndpoint = std::make_shared<instances::ApvtsInstanceEndpoint> (apvts, instances::createInstanceDescriptor());
    instances::LocalInstanceRegistry::getInstance().registerEndpoint (instanceEndpoint);
}

VantrelReverbProcessor::~VantrelReverbProcessor()
{
    // Withdrawn while apvts still exists: other instances' editors may keep the endpoint alive.
    if (instanceEndpoint != nullptr)
    {
        // The instance is withdrawn from the registry first, then the endpoint is disconnected
        // from apvts, and only then is our reference dropped.
        instances::LocalInstanceRegistry::getInstance().unregisterInstance (instanceEndpoint->getInfo().instanceId);
        instanceEndpoint->disconnect();
        instanceEndpoint.reset();
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout VantrelReverbProcessor::createParameterLayout()
{
    ParameterLayout layout;
    addMainParameters (layout);
    addEQBandParameters (layout);
    addDecayBandParameters (layout);
    return layout;
}

juce::AudioProcessorEditor* VantrelReverbProcessor::createEditor()
{
    return createVantrelReverbEditor (*this);
}

double VantrelReverbProcessor::getTailLengthSeconds() const
{
    // While freeze is on, the reported tail is a fixed 60 s.
    if (freezeValue && freezeValue.isOn())
        return 60.0;
    if (spaceValue && decayRateValue)
        return decayTimeSeconds (spaceValue.get() * 0.01f, decayRateValue.get() * 0.01f);
    return 0.0;
}

juce::AudioProcessorParameter* VantrelReverbProcessor::getBypassParameter() const
{
    return apvts.getParameter (ParamIDs::bypass.getParamID());
}

bool VantrelReverbProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto output = layouts.getMainOutputChannelSet();
    if (output != mono && output != stereo)
        return false;
    // The input must equal the output, so mono in with stereo out is refused.
    if (layouts.getMainInputChannelSet() != output)
        return false;

    // The sidechain may be absent, disabled, mono or stereo.
    const auto sidechain = layouts.inputBuses.size() > 1 ? layouts.getChannelSet (true, 1) : juce::AudioChannelSet::disabled();
    return sidechain.isDisabled() || sidechain == mono || sidechain == stereo;
}

void VantrelReverbProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A negative size becomes 0, and a scratch buffer of 0 samples sends processMono to its own
    // fixed buffer.
    const int blockSize = juce::jmax (0, maximumExpectedSamplesPerBlock);
    enginePair.prepare (sampleRate, blockSize);
    // The buffer is resized only when its shape changes, so a repeated prepare with the same size
    // does not reallocate.
    if (monoScratch.getNumChannels() != 1 || monoScratch.getNumSamples() != blockSize)
        monoScratch.setSize (1, blockSize);
    // The rate is stored atomically because the editor reads the analyzer feeds from another
    // thread.
    inputSpectrum.sampleRate.store (sampleRate);
    outputSpectrum.sampleRate.store (sampleRate);
}

ReverbParameters VantrelReverbProcessor::makeReverbParameters() const
{
    constexpr float percent = 0.01f;
    ReverbParameters p;
    p.algorithm = roundParameterIndex (algorithmValue.get());
    p.space = spaceValue.get() * percent;
    p.decayScale = decayRateValue.get() * percent;
    p.duckAmount = duckingValue.get() * percent;
    p.duckMode = roundParameterIndex (duckModeValue.get());
    p.duckThresholdDb = duckThresholdValue.get();
    p.duckAttackScale = duckAttackValue.get() * percent;
    p.duckReleaseScale = duckReleaseValue.get() * percent;
    p.brightness = brightnessValue.get() * percent;
    p.diffusion = diffusionValue.get() * percent;
    p.distance = distanceValue.get() * percent;
    p.preDelayMs = preDelayValue.get();
    p.width = widthValue.get() * percent;
    p.lowCutHz = lowCutValue.get();
    p.highCutHz = highCutValue.get();
    p.dryGain = dryLevelValue.get() * percent;

    // A gentle curve: fine control at low wet levels, -3 dB of the dry level at 100 %.
    const float wet = wetLevelValue.get() * percent;
    // For example, a wet level of 50 % gives 0.8 × (0.7071 × 0.25) ≈ 0.141.
    p.wetGain = (1.0f - 0.4f * wet) * (0.70710677f * wet * wet);

    const float outputDb = outputGainValue.get();
    // For example, -6 dB gives 10^-0.3 ≈ 0.501, and -100 dB or below gives exact silence.
    p.outputGain = outputDb > -100.0f ? std::pow (10.0f, outputDb * 0.05f) : 0.0f;
    p.freeze = freezeValue.isOn();
    // Freeze mode index 2 selects infinite hold.
    p.infiniteHold = roundParameterIndex (freezeModeValue.get()) == 2;
    p.freezeFadeInSeconds = freezeFadeInValue.get();
    p.freezeFadeOutSeconds = freezeFadeOutValue.get();
    p.bypass = bypassValue.isOn();

    if (const auto ms = syncDivisionMilliseconds (roundParameterIndex (duckSyncValue.get()), hostTempoBpm.load());
        ms && *ms > 0.0f)
        p.duckSyncReleaseMs = juce::jlimit (10.0f, 2000.0f, *ms);

    // The pre-delay line holds 250 ms whatever the tempo.
    if (const auto ms = syncDivisionMilliseconds (roundParameterIndex (preDelaySyncValue.get()), hostTempoBpm.load());
        ms && *ms > 0.0f)
        p.preDelayMs = juce::jmin (*ms, 250.0f);

    for (size_t b = 0; b < eqBandValues.size(); ++b)
    {
        const auto& refs = eqBandValues[b];
        auto& band = p.eqBands[b];
        band.frequencyHz = refs.freq.get();
        band.gainDb = refs.gain.get();
        band.q = refs.q.get();
        band.type = roundParameterIndex (refs.type.get());
        band.channel = roundParameterIndex (refs.chan.get());
        // A band counts as enabled only when it is on and not bypassed.
        band.enabled = refs.on.isOn() && ! refs.bypass.isOn();
    }

    for (size_t b = 0; b < decayBandValues.size(); ++b)
    {
        const auto& refs = decayBandValues[b];
        auto& band = p.decayBands[b];
        band.frequencyHz = refs.freq.get();
        band.decayPercent = refs.mult.get();
        band.q = refs.q.get();
        band.type = roundParameterIndex (refs.type.get());
        band.enabled = refs.active.isOn() && ! refs.bypass.isOn();
    }
    return p;
}

void VantrelReverbProcessor::updateHostTempo()
{
    // Each step may come up empty; any missing link keeps the last stored tempo, which starts at
    // 120.
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                hostTempoBpm.store (*bpm);
}

void VantrelReverbProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    updateHostTempo();

    const int n = buffer.getNumSamples();
    // Output channels that have no matching input are cleared before anything reads them.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, n);

    const bool tailLock = tailLockValue.isOn();
    // The snapshot is taken before any audio runs, so this block uses the current values.
    enginePair.setParameters (makeReverbParameters(), tailLock);

    auto main = getBusBuffer (buffer, true, 0);
    // Bad samples are silenced before both the analyzer and the engine see them.
    silenceNonFinite (main);

    const float* keyLeft = nullptr;
    const float* keyRight = nullptr;
    if (getBusCount (true) > 1)
    {
        auto sidechain = getBusBuffer (buffer, true, 1);
        silenceNonFinite (sidechain);
        if (sidechain.getNumChannels() > 0)
        {
            keyLeft = sidechain.getReadPointer (0);
            // A mono sidechain feeds its one channel as both keys.
            keyRight = sidechain.getReadPointer (sidechain.getNumChannels() > 1 ? 1 : 0);
        }
    }

    if (main.getNumChannels() >= 2)
    {
        auto* left = main.getWritePointer (0);
        auto* right = main.getWritePointer (1);
        // The input spectrum is pushed before the engine works in place, and the output spectrum
        // after it.
        inputSpectrum.push (left, right, n);
        enginePair.process (left, right, n, keyLeft, keyRight);
        outputSpectrum.push (left, right, n);
    }
    else if (main.getNumChannels() == 1)
    {
        processMono (main.getWritePointer (0), n, keyLeft, keyRight);
    }
}

// A mono channel runs through the stereo engine as an identical pair and is averaged back, in
// chunks of the prepared block size so that a longer host block is still processed whole.
void VantrelReverbProcessor::processMono (float* channel, int numSamples, const float* keyLeft, const float* keyRight)
{
    inputSpectrum.push (channel, channel, numSamples);

    // Unprepared or prepared for no samples: a small buffer of our own keeps the block processed.
    float fallback[64];
    const bool prepared = monoScratch.getNumSamples() > 0;
    // For example, with 512 samples prepared and a 1200-sample host block, the loop runs chunks of
    // 512, 512 and 176.
    const int chunk = prepared ? monoScratch.getNumSamples() : static_cast<int> (std::size (fallback));
    auto* copy = prepared ? monoScratch.getWritePointer (0) : fallback;
    for (int start = 0; start < numSamples; start += chunk)
    {
        const int count = juce::jmin (chunk, numSamples - start);
        // The copy serves as the right channel while the engine writes the left channel back into
        // the host buffer.
        std::copy_n (channel + start, count, copy);
        enginePair.process (channel + start, copy, count, keyLeft != nullptr ? keyLeft + start : nullptr,
                            keyRight != nullptr ? keyRight + start : nullptr);
        for (int i = 0; i < count; ++i)
            channel[start + i] = (channel[start + i] + copy[i]) * 0.5f;
    }
    outputSpectrum.push (channel, channel, numSamples);
}

void VantrelReverbProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Nothing is written when createXml yields no element.
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VantrelReverbProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto text = stateBlockText (data, sizeInBytes);
    const auto xml = text.has_value() ? parseUntrustedXml (*text) : nullptr;
    // The root tag must match the tree type set in the constructor, compared without case;
    // otherwise the current state stays as it is.
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        apvts.replaceState (makeCleanParameterState (*xml, apvts));
}

void VantrelReverbProcessor::updateTrackProperties (const TrackProperties& properties)
{
    if (instanceEndpoint == nullptr)
        return;

    // The track data is built from the host's properties together with the plugin format and host
    // type.
    auto track = instances::trackInfoFromHost (properties, wrapperType, juce::PluginHostType().type);
    // Hosts re-send unchanged track data; moving the generation then would cut every remote drag.
    if (instanceEndpoint->setTrackInfo (std::move (track)))
        instances::LocalInstanceRegistry::getInstance().bumpGeneration();
}

juce::String VantrelReverbProcessor::getInstanceId() const
{
    // This is empty once the endpoint has been reset.
    return instanceEndpoint != nullptr ? instanceEndpoint->getInfo().instanceId : juce::String();
}

} // namespace vantrel

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Under JUCE's plugin convention, the wrapper takes ownership of this object.
    return new vantrel::VantrelReverbProcessor();
}
