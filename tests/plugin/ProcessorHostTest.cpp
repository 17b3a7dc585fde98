// What a host learns about the processor through the built .vst3: identity, buses, tail length.
#include "HostedPluginFixture.h"

#include <juce_core/juce_core.h>

using ProcessorThroughHost = HostedPluginTest;

TEST_F (ProcessorThroughHost, identifiesItselfAsTheVantrelReverbEffect)
{
    // The name, vendor and version expected here are the same strings the bundle test below
    // expects in moduleinfo.json.
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Vantrel Reverb");
    EXPECT_EQ (description.manufacturerName, "Vantrel");
    EXPECT_EQ (description.version, "1.9.0");
    EXPECT_EQ (description.category, "Fx|Reverb");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST_F (ProcessorThroughHost, declaresInputOutputAndSidechainBuses)
{
    // The main input and the sidechain are the two input buses, and there is one output. The
    // ASSERTs stop the test before getBus is asked for an index that does not exist.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST_F (ProcessorThroughHost, acceptsEqualMonoOrStereoMainBusesWithAnySidechain)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out, sidechain; bool accepted; };
    // A layout is accepted only when input and output are the same mono or stereo set. The
    // sidechain may be disabled, mono or stereo; an LCR sidechain, mismatched main sets and any
    // other main set are refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), Set::disabled(), true },
        { Set::mono(), Set::mono(), Set::mono(), true },
        { Set::mono(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), Set::disabled(), true },
        { Set::stereo(), Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), Set::disabled(), false },
        { Set::stereo(), Set::mono(), Set::stereo(), false },
        { Set::createLCR(), Set::createLCR(), Set::disabled(), false },
        { Set::stereo(), Set::stereo(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), Set::stereo(), false },
    };
    plugin->releaseResources();  // a host only changes layouts of an inactive plug-in
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { c.in, c.sidechain };
        layout.outputBuses = { c.out };
        // checkBusesLayoutSupported only asks the question, so each case is judged independently
        // and no layout is applied.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription() << ", sidechain " << c.sidechain.getDescription();
    }
}

TEST_F (ProcessorThroughHost, reportsTheDecayTimeAsTailAndAMinuteWhileFrozen)
{
    struct Case { const char* space; const char* decayRate; bool freeze; double seconds; };
    // Each case gives space %, decay rate % and freeze. Space 0 % at 25 % decay reports 0.2 s,
    // while freezing reports 60 s whatever the other two values are.
    const Case cases[] = {
        { "35", "100", false, 1.692 },
        { "100", "400", false, 40.0 },
        { "0", "25", false, 0.2 },
        { "35", "100", true, 60.0 },
        { "0", "25", true, 60.0 },
    };
    for (const auto& c : cases)
    {
        set ("space", c.space);
        set ("decayRate", c.decayRate);
        set ("freeze", c.freeze ? "1" : "0");
        // A block is processed between setting the values and reading the tail, so the reported
        // length reflects values the processor has taken up while processing.
        processOneBlock();
        EXPECT_NEAR (plugin->getTailLengthSeconds(), c.seconds, 0.002) << c.space << " % " << c.decayRate << " %" << (c.freeze ? " frozen" : "");
    }
}

TEST (PluginBundle, moduleInfoCarriesTheIdentity)
{
    // Reads the moduleinfo.json inside the built bundle; the identity checked there must match
    // what the host reported in the tests above.
    const auto file = vantrel::host::builtPluginBundle().getChildFile ("Contents/Resources/moduleinfo.json");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    // The file's JSON5 allows trailing commas, which juce::JSON also reads.
    const auto info = juce::JSON::parse (file.loadFileAsString());
    EXPECT_EQ (info["Name"].toString(), "Vantrel Reverb");
    EXPECT_EQ (info["Version"].toString(), "1.9.0");
    EXPECT_EQ (info["Factory Info"]["Vendor"].toString(), "Vantrel");

    // Classes must be an array with at least two entries, and the first entry is the one checked
    // as the audio component.
    const auto* classes = info["Classes"].getArray();
    ASSERT_NE (classes, nullptr);
    ASSERT_GE (classes->size(), 2);
    const auto& component = classes->getReference (0);
    EXPECT_EQ (component["Category"].toString(), "Audio Module Class");
    EXPECT_EQ (component["Name"].toString(), "Vantrel Reverb");
    const auto* subCategories = component["Sub Categories"].getArray();
    ASSERT_NE (subCategories, nullptr);
    EXPECT_EQ (*subCategories, (juce::Array<juce::var> { "Fx", "Reverb" }));
    // Built from the manufacturer code "Vntl" and the plug-in code "Vrvb", not a VST2 id.
    EXPECT_TRUE (component["CID"].toString().endsWith ("566E746C56727662")) << component["CID"].toString();
}

TEST_F (ProcessorThroughHost, aSavedStateRestoresEveryParameterInAFreshInstance)
{
    // A fixed seed gives the same random parameter values on every run, so a failure can be
    // reproduced.
    juce::Random random (5);
    for (auto* p : plugin->getParameters())
        p->setValueNotifyingHost (random.nextFloat());
    processOneBlock();
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    juce::String error;
    // A second instance is loaded from the same bundle, so the state is restored into an instance
    // other than the one that saved it.
    auto restored = vantrel::host::loadPlugin (vantrel::host::builtPluginBundle(), sampleRate, blockSize, error);
    ASSERT_NE (restored, nullptr) << error;
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto& saved = plugin->getParameters();
    const auto& loaded = restored->getParameters();
    ASSERT_EQ (saved.size(), loaded.size());
    // Parameters are matched by index, so both instances must list them in the same order. Values
    // are compared as their display text of up to 64 characters, not as raw 0..1 numbers.
    for (int i = 0; i < saved.size(); ++i)
        EXPECT_EQ (loaded[i]->getText (loaded[i]->getValue(), 64), saved[i]->getText (saved[i]->getValue(), 64))
            << saved[i]->getName (64);
}
