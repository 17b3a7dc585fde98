#include "OwnedCallOut.h"

namespace vantrel
{

void OwnedCallOut::launch (std::unique_ptr<juce::Component> newContent, juce::Rectangle<int> area, juce::Component& parent)
{
    close();
    content = std::move (newContent);
    box = std::make_unique<juce::CallOutBox> (*content, area, &parent);
    box->setVisible (true);
    // Dismissal ends the modal state; the box is deleted afterwards, if its owner still exists.
    const std::weak_ptr<OwnedCallOut*> owner = self;
    box->enterModalState (true, juce::ModalCallbackFunction::create ([owner, launch = ++launches] (int)
    {
        if (const auto alive = owner.lock(); alive != nullptr && (*alive)->launches == launch)
            (*alive)->close();
    }));
}

void OwnedCallOut::close()
{
    box.reset();
    content.reset();
}

} // namespace vantrel
