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

// A click on a menu can take the window system's focus to the menu's window (X11 does), and when
// that closes the focus goes to nobody: the editor's keys stay dead until the next click into it.
void returnFocus (juce::Component* component)
{
    if (component == nullptr || ! component->isShowing())
        return;
    auto* peer = component->getPeer();
    if (peer == nullptr || (peer->isFocused() && juce::Component::getCurrentlyFocusedComponent() != nullptr))
        return;
    if (! peer->isFocused())
        peer->grabFocus();
    component->grabKeyboardFocus();
}

// A dismissed menu may have been closed by a click into another window, which then has the focus
// and keeps it; the pointer stays there. With the focus nowhere and the pointer still on the
// editor's window, a key closed it after a click on it, and the focus goes back.
bool focusLeftNowhere (juce::Component* component)
{
    if (component == nullptr || juce::Component::getCurrentlyFocusedComponent() != nullptr)
        return false;
    return component->getTopLevelComponent()->getScreenBounds().contains (juce::Desktop::getMousePosition());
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
                            if (result != 0 || focusLeftNowhere (focus.getComponent()))
                                returnFocus (focus.getComponent());
                            if (onResult != nullptr)
                                onResult (result);
                        });
}

} // namespace vantrel
