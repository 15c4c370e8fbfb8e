// The first page of the instructions, which lists the keys.

#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

using namespace UI;

namespace {

// The x positions of the two pairs of columns. The special keys at the bottom use them too, so
// they line up with the table above.
constexpr S32 LeftActionX = 15;
constexpr S32 LeftKeyX = 260;
constexpr S32 RightActionX = 415;
constexpr S32 RightKeyX = 660;
/// The four columns are one layout, so the rule sets the height of its row.
constexpr S32 BesideRuleHeight = 0;

// The text in double brackets names a binding or a key. The blank action in the second row
// continues "Move ship", and keeps the action and key columns at the same number of rows.
const HelpTableRow KeyboardSteering[] = {
    {"Move ship", "[[ShipUp]]"},
    {" ", "[[MOVEMENT_LDR]]"},
    {"Aim ship", "[[Mouse]]"},
    {"Fire weapon", "[[Fire]]"},
};

const HelpTableRow JoystickSteering[] = {
    {"Move Ship", "Left Joystick"},
    {"Aim Ship/Fire Weapon", "Right Joystick"},
};

// The "-" row is a rule between two groups and has no key.
const HelpTableRow ShipControls[] = {
    {"Activate module 1", "[[ActivateModule1]]"},
    {"Activate module 2", "[[ActivateModule2]]"},
    {"-", ""},
    {"Open ship config menu", "[[ShowLoadoutMenu]]"},
    {"Toggle map view", "[[ShowCmdrMap]]"},
    {"Drop flag", "[[DropItem]]"},
    {"Show scoreboard", "[[ShowScoreboard]]"},
    {"Rate level", "[[ToggleRating]]"},
};

const HelpTableRow WeaponAndChatControls[] = {
    {"Cycle current weapon", "[[SelNextWeapon]]"},
    {"Select weapon 1", "[[SelWeapon1]]"},
    {"Select weapon 2", "[[SelWeapon2]]"},
    {"Select weapon 3", "[[SelWeapon3]]"},
    {"-", ""},
    {"Chat to everyone (\"Global\")", "[[GlobalChat]]"},
    {"Chat to team", "[[TeamChat]]"},
    {"Open QuickChat menu", "[[QuickChat]]"},
    {"Record voice chat", "[[VoiceChat]]"},
    {"Message display mode", "[[Ctrl+M]]"},
    {"Save screenshot", "[[Screenshot_1]]/[[Screenshot_2]]"},
};

const HelpTableRow LeftSpecialKeys[] = {
    {"Help", "[[Help]]"},
    {"Mission", "[[Mission]]"},
};

const HelpTableRow RightSpecialKeys[] = {
    {"Universal Chat", "[[OutOfGameChat]]"},
    {"Display FPS / Lag", "[[FPS]]"},
    {"Diagnostics", "[[Diagnostics]]"},
};

}  // namespace

// Called once, from the constructor. pack adds to the columns it is given and nothing clears them
// here, so a second call would list the keys twice.
void InstructionsUserInterface::initSpecialKeys()
{
    pack(mActionColumn1, mKeyColumn1, LeftSpecialKeys);
    pack(mActionColumn2, mKeyColumn2, RightSpecialKeys);
}

void InstructionsUserInterface::initControlsPage()
{
    // Actions and keys are separate columns that get their rows in pairs. A row added to just one
    // of them would put the rest of the pair out of line.
    SymbolStringSet leftActions(LineGap);
    SymbolStringSet leftKeys(LineGap);
    SymbolStringSet rightActions(LineGap);
    SymbolStringSet rightKeys(LineGap);

    packColumnTitles(leftActions, leftKeys, rightActions, rightKeys, BesideRuleHeight);
    // The mode is read on each activation, so a player who has changed to a joystick sees its two
    // rows in place of the keyboard's four.
    if (getGame()->getInputMode() == InputMode::Keyboard)
        pack(leftActions, leftKeys, KeyboardSteering);
    else
        pack(leftActions, leftKeys, JoystickSteering);
    pack(leftActions, leftKeys, ShipControls);
    pack(rightActions, rightKeys, WeaponAndChatControls);

    // The layout outlives a visit, so the columns of the last one have to go before the new ones
    // are added.
    mControlsLayout.clear();
    // The finished columns are moved into the layout, and the local ones are not used again.
    mControlsLayout.addSymbolStringSet(std::move(leftActions), AlignmentLeft, LeftActionX);
    // Key columns are centred on their x, which getKeyColumnOffset shifts. renderPageControls adds
    // the same offset for the special keys, so the two must change together.
    mControlsLayout.addSymbolStringSet(std::move(leftKeys), AlignmentCenter, LeftKeyX + getKeyColumnOffset());
    mControlsLayout.addSymbolStringSet(std::move(rightActions), AlignmentLeft, RightActionX);
    mControlsLayout.addSymbolStringSet(std::move(rightKeys), AlignmentCenter, RightKeyX + getKeyColumnOffset());
}

void InstructionsUserInterface::renderPageControls() const
{
    constexpr S32 Top = 65;
    constexpr S32 GapAboveHeading = 35;
    constexpr S32 GapBelowHeading = 36;

    // The heading follows the height that render returns, since the table has fewer rows with a
    // joystick. A table 400 high would put the baseline at 65 + 400 + 35 = 500.
    S32 y = Top + mControlsLayout.render(Top) + GapAboveHeading;
    setGLColor(TitleColor);
    drawCenteredStringAtBaseline(y, TitleSize, "These special keys are also usually active:");

    y += GapBelowHeading;
    // All four columns start at one y, which keeps each action beside its key.
    mActionColumn1.render(LeftActionX, y, AlignmentLeft);
    mKeyColumn1.render(LeftKeyX + getKeyColumnOffset(), y, AlignmentCenter);
    mActionColumn2.render(RightActionX, y, AlignmentLeft);
    mKeyColumn2.render(RightKeyX + getKeyColumnOffset(), y, AlignmentCenter);
}

}  // namespace Vorn
