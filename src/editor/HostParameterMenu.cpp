#include "HostParameterMenu.h"

#include "theme/ThemedMenu.h"

namespace vantrel::ui
{

void showHostParameterMenu (juce::Component& component, juce::RangedAudioParameter* parameter,
                            juce::Point<int> screenPosition)
{
    if (parameter == nullptr)
        return;

    // The search starts at the parent: the component itself is never the editor asked.
    auto* editor = component.findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (editor == nullptr)
        return;

    if (auto* host = editor->getHostContext())
    {
        if (auto menu = host->getContextMenuForParameter (parameter))
        {
            menu->showNativeMenu (editor->getLocalPoint (nullptr, screenPosition));
            return;
        }
    }

    juce::PopupMenu menu;
    // The action runs after the menu closes; by then the control (and its editor) may be gone.
    menu.addItem ("Reset to default",
                  [parameter, alive = juce::Component::SafePointer<juce::Component> (&component)]
                  {
                      if (alive == nullptr)
                          return;
                      parameter->beginChangeGesture();
                      parameter->setValueNotifyingHost (parameter->getDefaultValue());
                      parameter->endChangeGesture();
                  });
    showThemedMenu (std::move (menu), juce::PopupMenu::Options()
                                          .withTargetComponent (&component)
                                          .withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }));
}

} // namespace vantrel::ui
