#include "vorn/client/widgets/toggle_menu_item.h"

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn {

ToggleMenuItem::ToggleMenuItem(std::string prompt, Vector<std::string> options, S32 currentIndex, bool wrap,
                               ChangeCallback callback, std::string help, InputCode key1, InputCode key2)
    : ValueMenuItem(std::move(prompt), std::move(help), key1, key2), mOptions(std::move(options)),
      mChangeCallback(std::move(callback)), mOptionIndex(std::max(0, std::min(currentIndex, mOptions.size() - 1))),
      mWraps(wrap)
{}

std::string ToggleMenuItem::getCurrentOptionText() const
{
    return mOptions.isValidIndex(mOptionIndex) ? mOptions[mOptionIndex] : "INDEX OUT OF RANGE";
}

const char* ToggleMenuItem::getSpecialEditingInstructions() const
{
    return "Use [<-] and [->] keys or mouse wheel to change value.";
}

bool ToggleMenuItem::handleKey(InputCode code)
{
    using enum InputCode;
    if (code == Right || code == MouseLeft || code == MouseWheelDown || code == Enter || code == Space)
        step(1);
    else if (code == Left || code == MouseRight || code == MouseWheelUp)
        step(-1);
    else
        return false;
    return true;
}

void ToggleMenuItem::step(S32 direction)
{
    const S32 next = mOptionIndex + direction;
    if (mOptions.isValidIndex(next))
        choose(next);
    else if (mWraps && !mOptions.empty())
        choose(direction > 0 ? 0 : mOptions.size() - 1);
    else
        choose(mOptionIndex);
}

void ToggleMenuItem::handleTextInput(char character)
{
    for (S32 offset = 1; offset <= mOptions.size(); ++offset) {
        const S32 index = (std::max(mOptionIndex, 0) + offset) % mOptions.size();
        if (startsWithNoCase(mOptions[index], {&character, 1}))
            return choose(index);
    }
}

void ToggleMenuItem::choose(S32 index)
{
    mOptionIndex = index;
    if (mChangeCallback)
        mChangeCallback(index);
    UserInterface::playBoop();
}

YesNoMenuItem::YesNoMenuItem(std::string prompt, bool currentValue, std::string help, InputCode key1, InputCode key2)
    : ToggleMenuItem(std::move(prompt), {"No", "Yes"}, currentValue, true, {}, std::move(help), key1, key2)
{}

}  // namespace Vorn
