/*
 * Draws and measures menu rows and turns key presses into callbacks. Drawing and measuring both
 * take their text from the virtual getRowText(), so plain, message, player and team rows differ
 * mainly in the text they supply, and the width follows what is drawn. Value rows replace both
 * steps with a prompt and a value in two font contexts. A menu offers a key to handleKey() and
 * acts on it itself when that returns false.
 */
#include "vorn/client/widgets/menu_item.h"

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {

// Empty text gives NoShortcut, which hasShortcut() never matches.
InputCode getFirstLetterKey(std::string_view text)
{
    return text.empty() ? NoShortcut : InputCodeManager::stringToInputCode(text.substr(0, 1));
}

MenuItem::MenuItem(std::string prompt, Callback callback, std::string help, InputCode key1, InputCode key2)
    : mCallback(std::move(callback)), mPrompt(std::move(prompt)), mHelp(std::move(help)), mKey1(key1), mKey2(key2)
{}

std::string MenuItem::getValue() const
{
    return intToString(getIntValue());
}

bool MenuItem::handleKey(InputCode code)
{
    using enum InputCode;
    // MouseLeft has to stay in this list, because activate() sends it to run a plain row from its
    // shortcut.
    if (code != Enter && code != Space && code != Right && code != MouseLeft)
        return false;

    UserInterface::playBoop();
    // A row without a callback still uses up the key; calling an empty std::function would throw.
    if (mCallback)
        mCallback();
    return true;
}

void MenuItem::render(S32 x, S32 y, S32 textSize, bool isSelected) const
{
    const FontContextScope font(MenuContext);
    setGLColor(getColor(isSelected));
    drawStringcTop(x, y, textSize, getRowText());
}

void MenuItem::renderCentered(S32 y, S32 textSize, bool isSelected) const
{
    render(getCanvasWidth() / 2, y, textSize, isSelected);
}

S32 MenuItem::getWidth(S32 textSize) const
{
    return getStringWidthInContext(MenuContext, textSize, getRowText());
}

MessageMenuItem::MessageMenuItem(std::string text, const Color& color) : MenuItem(std::move(text))
{
    setUnselectedColor(color);
}

PlayerMenuItem::PlayerMenuItem(std::string name, Callback callback, InputCode key, PlayerRowKind kind)
    : MenuItem(std::move(name), std::move(callback), "", key), mKind(kind)
{}

std::string PlayerMenuItem::getRowText() const
{
    // Indexed by PlayerRowKind, so the order must follow that enum: PlayerRowRobot is 2 and gives
    // "[Robot] ".
    constexpr const char* Markers[] = {"[Player] ", "[Admin] ", "[Robot] "};
    return Markers[mKind] + getPromptText();
}

// The team must not be null, since its name and colour are read here. Both are taken once, while
// getRowText() reads the numbers afresh whenever the row is drawn or measured.
TeamMenuItem::TeamMenuItem(Team* team, Callback callback, InputCode key, bool isViewersTeam)
    : MenuItem(team->getName().getString(), std::move(callback), "", key), mTeam(team), mIsViewersTeam(isViewersTeam)
{
    setSelectedColor(team->getColor());
    setUnselectedColor(team->getColor());
}

std::string TeamMenuItem::getRowText() const
{
    // For the viewer's own team "Red" with three players, one bot and a score of 20 this gives "*
    // Red  [ 3 | 1 | 20 ]".
    return formatString("%s%s  [ %d | %d | %d ]", mIsViewersTeam ? "* " : "", getPromptText().c_str(),
                        mTeam->getPlayerCount(), mTeam->getBotCount(), mTeam->getScore());
}

ValueMenuItem::ValueMenuItem(std::string prompt, std::string help, InputCode key1, InputCode key2)
    : MenuItem(std::move(prompt), {}, std::move(help), key1, key2)
{
    setAdvanceAfterKey(true);
}

const Color& ValueMenuItem::getValueColor(bool isSelected) const
{
    return isSelected ? mSelectedValueColor : mUnselectedValueColor;
}

void ValueMenuItem::render(S32 x, S32 y, S32 textSize, bool isSelected) const
{
    renderPair(x, y, textSize, getColor(isSelected), getValueColor(isSelected));
}

S32 ValueMenuItem::renderPair(S32 x, S32 y, S32 textSize, const Color& promptColor, const Color& valueColor) const
{
    return drawCenteredStringPair(x, y, textSize, MenuContext, InputContext, promptColor, valueColor, getPromptText(),
                                  getValueDisplayText());
}

S32 ValueMenuItem::getWidth(S32 textSize) const
{
    // The contexts and texts must stay the same as in renderPair(), or the measured width no
    // longer fits the drawn row.
    return getStringPairWidth(textSize, MenuContext, InputContext, getPromptText(), getValueDisplayText());
}

}  // namespace Vorn
