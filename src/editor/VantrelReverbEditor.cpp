/*
 * Builds the editor window the host opens for one processor. The constructor hands MainEditor the
 * processor's parameter state, both spectrum feeds, a tempo query, the shared instance registry
 * and this instance's id, then sets the window's size limits and size. resized keeps MainEditor
 * filling the window.
 */
#include "VantrelReverbEditor.h"

#include "instances/LocalInstanceRegistry.h"
#include "plugin/EditorFactory.h"
#include "plugin/VantrelReverbProcessor.h"

namespace vantrel
{

VantrelReverbEditor::VantrelReverbEditor (VantrelReverbProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      mainEditor (processor.apvts,
                  processor.getInputSpectrum(),
                  processor.getOutputSpectrum(),
                  [&processor] { return processor.getHostTempoBpm(); },
                  instances::LocalInstanceRegistry::getInstance(),
                  processor.getInstanceId())
{
    addAndMakeVisible (mainEditor);
    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setSize (defaultWidth, defaultHeight);
}

VantrelReverbEditor::~VantrelReverbEditor() = default;

void VantrelReverbEditor::resized()
{
    mainEditor.setBounds (getLocalBounds());
}

juce::AudioProcessorEditor* createVantrelReverbEditor (VantrelReverbProcessor& processor)
{
    return new VantrelReverbEditor (processor);
}

} // namespace vantrel
