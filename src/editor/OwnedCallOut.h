#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantrel
{

// A call-out box that its panel owns: it closes when dismissed (a click outside, Escape) and at
// the latest when the panel goes, so its content (bound to parameters) never outlives the panel,
// the editor or the processor.
class OwnedCallOut
{
public:
    OwnedCallOut() = default;
    ~OwnedCallOut() { close(); }

    // Shows content in a box pointing at area (in parent's coordinates), replacing any open one.
    void launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& parent);
    void close();

    juce::CallOutBox* getBox() const noexcept { return box.get(); }
    juce::Component* getContent() const noexcept { return content.get(); }

private:
    // The box goes first: it holds the content as a child.
    std::unique_ptr<juce::Component> content;
    std::unique_ptr<juce::CallOutBox> box;
    // Lets a dismissal that arrives late find out whether this owner and that box still exist.
    std::shared_ptr<OwnedCallOut*> self = std::make_shared<OwnedCallOut*> (this);
    int launches = 0;

    JUCE_DECLARE_NON_COPYABLE (OwnedCallOut)
};

} // namespace vantrel
