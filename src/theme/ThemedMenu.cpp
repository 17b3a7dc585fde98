#include "ThemedMenu.h"

#include "ThemeLookAndFeel.h"

#include <memory>

namespace vantrel
{
namespace
{
// The component whose keys worked before the menu opened: the focused one when it sits in the
// same window as the menu's target, else the target itself.
juce::Component* focusToReturnTo (const juce::PopupMenu::Options& options)
{
    auto* target = options.getTargetComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && (target == nullptr || focused->getTopLevelComponent() == target->getTopLevelComponent()))
        return focused;
    return target;
}

void returnFocus (juce::Component* component)
{
    if (component == nullptr || ! component->isShowing())
        return;
    // The window system may have handed the focus to the menu's window and, when that closed, to
    // nobody; the framework then still thinks our window has it and would not ask again.
    if (auto* peer = component->getPeer(); peer != nullptr && ! peer->isFocused())
        peer->grabFocus();
    if (! component->hasKeyboardFocus (true))
        component->grabKeyboardFocus();
}
} // namespace

void showThemedMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
{
    auto lookAndFeel = std::make_shared<ThemeLookAndFeel>();
    menu.setLookAndFeel (lookAndFeel.get());
    // The menu's callback is deleted only after its window, so the look-and-feel it holds
    // outlives every window of the menu.
    menu.showMenuAsync (options,
                        [lookAndFeel, focus = juce::Component::SafePointer<juce::Component> (focusToReturnTo (options)),
                         onResult = std::move (onResult)] (int result)
                        {
                            if (result != 0)
                                returnFocus (focus.getComponent());
                            if (onResult != nullptr)
                                onResult (result);
                        });
}

} // namespace vantrel
