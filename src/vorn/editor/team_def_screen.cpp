/*
 * Lets the user edit the list of teams by keyboard, with the mouse only moving the selection.
 * `mTyping` decides where input goes: to the list commands, to the selected team's name or to its
 * hex colour. Keys and characters arrive separately, through `onKeyDown` and `onTextInput`, and
 * both consult it. Changes are made directly on the game's teams, and leaving the screen has the
 * editor apply them. The colour entry mode, kept in the settings, governs how colours are shown
 * and which keys change them.
 */
#include "vorn/editor/team_def_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/editor/color_picker_screen.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/editor/editor_team.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/cursor.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

#include <cmath>

namespace Vorn {
namespace {

constexpr const char* EntryModeSetting = "ColorEntryMode";
constexpr S32 EntryModeCount = 3;

// The message stays at full strength for the first 3000 ms and fades over the last 1000.
constexpr U32 ErrorMs = 4000;
constexpr F32 ErrorFadeMs = 1000;

constexpr S32 TitleY = 15;
constexpr S32 TitleSize = 30;
constexpr S32 QuickHelpBaseline = 83;
constexpr S32 LargeHelpSize = 18;
constexpr S32 HelpSize = 16;
constexpr S32 HelpPitch = 28;

// Heights above the bottom of the canvas
constexpr S32 FooterTop = 35;
constexpr S32 FirstHelpBaseline = 131;
constexpr S32 ErrorTop = 156;

constexpr S32 RowSize = 19;
constexpr S32 RowPitch = 31;
// Row i starts at 167 + 31 * i, so the ninth team stands at 415.
constexpr S32 FirstTeamY = 167;  // the neutral and the hostile team stand above it
constexpr S32 RowMargin = 6;
constexpr S32 HighlightAbove = 2;
constexpr S32 HighlightBelow = 26;

std::string getRowPrefix(S32 index)
{
    return formatString("Team %d: ", index + 1);
}

}  // namespace

TeamDefUserInterface::TeamDefUserInterface(ClientGame* game)
    : UserInterface(game),
      mColorEntryMode(getSettings()->getIniSettings()->settings.getValue<ColorEntryMode>(EntryModeSetting))
{}

EditorUserInterface* TeamDefUserInterface::getEditor() const
{
    return getUIManager()->getUI<EditorUserInterface>();
}

EditorTeam& TeamDefUserInterface::getSelectedTeam() const
{
    return *getEditor()->getEditorTeam(mSelectedIndex);
}

S32 TeamDefUserInterface::getTeamCount() const
{
    return getGame()->getTeamCount();
}

void TeamDefUserInterface::onActivate()
{
    mSelectedIndex = 0;
    mTyping = Typing::Nothing;
    mErrorMsgTimer.clear();
    // Has to come before any edit, since the commands below alter the teams in place.
    getEditor()->rememberTeams();
    Cursor::disableCursor();
}

void TeamDefUserInterface::onEscape()
{
    // The list must hold a team before the changes are applied, and both steps come before the
    // editor is active again.
    getEditor()->ensureOneTeam();
    getEditor()->applyTeamChanges();
    getUIManager()->reactivatePrevUI();
}

void TeamDefUserInterface::idle(U32 timeDelta)
{
    mErrorMsgTimer.update(timeDelta);
}

bool TeamDefUserInterface::onKeyDown(InputCode code)
{
    if (UserInterface::onKeyDown(code))
        return true;
    if (mTyping == Typing::Nothing)
        return handleListKey(code);

    // While typing, Esc abandons the edit and stays on this screen; it leaves the screen only from
    // the list.
    if (code == InputCode::Escape) {
        cancelEditing();
        return true;
    }
    return mTyping == Typing::Name ? handleNameKey(code) : handleColorKey(code);
}

bool TeamDefUserInterface::handleNameKey(InputCode code)
{
    // The name is edited in the team's own line editor, so Enter has nothing to copy and just ends
    // the typing.
    if (code == InputCode::Enter)
        mTyping = Typing::Nothing;
    else if (code == InputCode::Tab)
        mTyping = isHexMode() ? Typing::Color : Typing::Name;
    else
        return getSelectedTeam().getLineEditor()->handleKey(code);
    return true;
}

bool TeamDefUserInterface::handleColorKey(InputCode code)
{
    if (code != InputCode::Enter && code != InputCode::Tab)
        return getSelectedTeam().getHexLineEditor()->handleKey(code);

    // This sets `mTyping` to `Nothing`, so for Tab the switch to the name must come after it.
    doneEditingColor();
    if (code == InputCode::Tab)
        mTyping = Typing::Name;
    return true;
}

bool TeamDefUserInterface::handleListKey(InputCode code)
{
    using enum InputCode;

    if (code >= Digit1 && code <= Digit9) {
        // `Digit3` gives 3: with Alt that is a count of three teams, without it the preset at
        // index 2.
        const auto digit = static_cast<S32>(toIndex(code) - toIndex(Digit0));
        if (InputCodeManager::checkModifier(Alt))
            setTeamCount(digit);
        else
            applyPreset(digit - 1);
    } else if (code == R || code == G || code == B) {
        alterColor(code);
    } else if (code == C) {
        openColorPicker();
    } else if (code == M) {
        nextColorEntryMode();
    } else if (code == H) {
        if (isHexMode())
            startEditing(Typing::Color);
    } else if (code == Enter) {
        startEditing(Typing::Name);
    } else if (code == Insert || code == Equals) {
        insertTeam();
    } else if (code == Delete || code == Minus) {
        removeSelectedTeam();
    } else if (code == Up || code == DPadUp) {
        moveSelection(-1);
    } else if (code == Down || code == DPadDown) {
        moveSelection(1);
    } else if (code == Escape || code == ButtonBack) {
        playBoop();
        onEscape();
    } else {
        return false;
    }
    return true;
}

void TeamDefUserInterface::onTextInput(char character)
{
    // Characters typed while the list has the input are dropped, as are those in the colour field
    // that are not hex digits.
    if (mTyping == Typing::Name && isPrintable(character))
        getSelectedTeam().getLineEditor()->addChar(character);
    else if (mTyping == Typing::Color && isHex(character))
        getSelectedTeam().getHexLineEditor()->addChar(character);
}

void TeamDefUserInterface::onMouseMoved()
{
    Cursor::enableCursor();

    // What has been typed, and what Esc would restore, belong to the selected team.
    if (mTyping != Typing::Nothing)
        return;

    const auto y = static_cast<S32>(DisplayManager::getScreenInfo()->getMousePos().y);
    // The team at 167 owns y from 161 to 191, and y = 200 gives (200 - 167 + 6) / 31 = 1.
    // Positions above the first row or below the last are clamped to the nearest team.
    mSelectedIndex = std::clamp((y - FirstTeamY + RowMargin) / RowPitch, 0, getTeamCount() - 1);
}

void TeamDefUserInterface::onColorPicked(const Color& color)
{
    getSelectedTeam().setColor(color);
}

void TeamDefUserInterface::startEditing(Typing what)
{
    // Name and colour are both kept whichever field is opened, because Tab can move between them
    // without coming back here. Esc therefore undoes the changes to both.
    mNameBeforeTyping = getSelectedTeam().getLineEditor()->getString();
    mColorBeforeTyping = getSelectedTeam().getColor();
    mTyping = what;
}

void TeamDefUserInterface::doneEditingColor()
{
    mTyping = Typing::Nothing;
    // Until this point the typed digits exist only in the line editor; the team's colour changes
    // here.
    getSelectedTeam().setColor(Color(getSelectedTeam().getHexLineEditor()->getString()));
}

void TeamDefUserInterface::cancelEditing()
{
    mTyping = Typing::Nothing;
    getSelectedTeam().setName(mNameBeforeTyping.c_str());
    getSelectedTeam().setColor(mColorBeforeTyping);
}

void TeamDefUserInterface::setTeamCount(S32 count)
{
    // The existing teams are dropped, names and colours included, and the new ones come from the
    // first `count` presets. `TeamPresets` needs at least nine entries, as Alt+9 reads up to index
    // 8.
    getGame()->clearTeams();
    for (S32 i = 0; i < count; ++i)
        getGame()->addTeam(new EditorTeam(TeamPresets[i]));

    // The selection may point past the end of a shorter list, and `getSelectedTeam` uses it as it
    // is.
    if (mSelectedIndex >= count)
        mSelectedIndex = 0;
}

void TeamDefUserInterface::applyPreset(S32 preset)
{
    getSelectedTeam().setName(TeamPresets[preset].name);
    getSelectedTeam().setColor(TeamPresets[preset].color);
}

void TeamDefUserInterface::insertTeam()
{
    // The limit also bounds the preset index below, which is the team count before the addition.
    if (getTeamCount() >= MaxTeams) {
        showError("Too many teams for this interface");
        return;
    }
    getGame()->addTeam(new EditorTeam(TeamPresets[getTeamCount()]));
    ++mSelectedIndex;
}

void TeamDefUserInterface::removeSelectedTeam()
{
    if (getTeamCount() <= 1) {
        showError("There must be at least one team");
        return;
    }
    getGame()->removeTeam(mSelectedIndex);
    // After the last of three teams is removed, index 2 becomes 1. Otherwise the index stays and
    // selects the team that moved into the gap.
    mSelectedIndex = std::min(mSelectedIndex, getTeamCount() - 1);
}

void TeamDefUserInterface::alterColor(InputCode component)
{
    // In hex mode a colour is changed by typing its digits, so these keys do nothing.
    if (isHexMode())
        return;

    if (component == InputCode::R)
        getSelectedTeam().alterRed(getColorChange());
    else if (component == InputCode::G)
        getSelectedTeam().alterGreen(getColorChange());
    else
        getSelectedTeam().alterBlue(getColorChange());
}

void TeamDefUserInterface::openColorPicker()
{
    auto* picker = getUIManager()->getUI<UIColorPicker>();
    // The picker is given the current colour before it is shown; its choice comes back through
    // `onColorPicked`. The selection must still be on the same team by then.
    picker->setColor(getSelectedTeam().getColor());
    getUIManager()->activate(picker);
}

void TeamDefUserInterface::nextColorEntryMode()
{
    // The modes wrap around: (2 + 1) % 3 is 0. `EntryModeCount` must match the number of modes, or
    // some are skipped or an invalid one is reached.
    mColorEntryMode = static_cast<ColorEntryMode>((static_cast<S32>(mColorEntryMode) + 1) % EntryModeCount);
    getSettings()->getIniSettings()->settings.setValue(EntryModeSetting, mColorEntryMode);
}

void TeamDefUserInterface::moveSelection(S32 direction)
{
    // Adding the count keeps the sum from going negative: up from the first of three teams gives
    // (0 - 1 + 3) % 3 = 2.
    mSelectedIndex = (mSelectedIndex + direction + getTeamCount()) % getTeamCount();
    playBoop();
    // Hidden until the mouse moves again, when `onMouseMoved` shows it and takes over the
    // selection.
    Cursor::disableCursor();
}

void TeamDefUserInterface::showError(const char* message)
{
    mErrorMsg = message;
    mErrorMsgTimer.resetTo(ErrorMs);
}

bool TeamDefUserInterface::isHexMode() const
{
    return mColorEntryMode == ColorEntryMode::RGBHEX;
}

F32 TeamDefUserInterface::getColorBase() const
{
    // In hex mode the result is not used, as both `alterColor` and `getColorText` return before
    // asking for it.
    return mColorEntryMode == ColorEntryMode::RGB100 ? 100 : 255;
}

F32 TeamDefUserInterface::getColorChange() const
{
    // One key press is one unit of the displayed scale: 0.01 in base 100, 1/255 in base 255,
    // negative with Shift.
    return (InputCodeManager::checkModifier(InputCode::Shift) ? -1 : 1) / getColorBase();
}

const char* TeamDefUserInterface::getEntryMessage() const
{
    if (isHexMode())
        return "";
    return mColorEntryMode == ColorEntryMode::RGB100 ? "[base 100]" : "[base 255]";
}

std::string TeamDefUserInterface::getColorText(EditorTeam& team) const
{
    if (isHexMode())
        return "#" + team.getHexLineEditor()->getString();

    // Components are stored as fractions: 0.5 in base 255 is 127.5 and shows as 128. Rounding
    // hides small float errors that truncation would turn into a number one too low.
    const Color color = team.getColor() * getColorBase();
    return formatString("(%ld, %ld, %ld)", std::lround(color.r), std::lround(color.g), std::lround(color.b));
}

std::string TeamDefUserInterface::getRowText(S32 index) const
{
    EditorTeam& team = *getEditor()->getEditorTeam(index);
    // `renderTypingCursor` rebuilds the start of this text to find the cursor's place, so a change
    // to the prefix, the two spaces or the "#" must be made there too.
    return getRowPrefix(index) + team.getLineEditor()->getString() + "  " + getColorText(team) + " " +
           getEntryMessage();
}

void TeamDefUserInterface::render()
{
    renderInstructions();

    const FontContextScope font(MenuContext);
    setGLColor(Colors::Gray80);
    drawCenteredString(FirstTeamY - 2 * RowPitch, RowSize, "Neutral Team (can't change)");
    setGLColor(Colors::Gray50);
    drawCenteredString(FirstTeamY - RowPitch, RowSize, "Hostile Team (can't change)");

    for (S32 i = 0; i < getTeamCount(); ++i)
        renderTeam(i);
    renderError();
}

void TeamDefUserInterface::renderInstructions() const
{
    const FontContextScope font(MenuHeaderContext);
    setGLColor(Colors::Green);
    drawCenteredUnderlinedString(TitleY, TitleSize, "CONFIGURE TEAMS");
    drawCenteredString(getCanvasHeight() - FooterTop, LargeHelpSize, "Arrow Keys to choose | ESC to exit");

    const auto drawLine = [this](S32 baseline, S32 size, const char* text) {
        setGLColor(Colors::White);
        UI::SymbolString(text, getInputCodeManager(), MenuContext, size, false).render(getCanvasWidth() / 2, baseline);
    };
    drawLine(QuickHelpBaseline, LargeHelpSize,
             "For quick configuration, press [[Alt+1]] - [[Alt+9]] to specify number of teams");

    // An error takes the place of the first line, as nine teams leave it no other.
    const char* const lines[] = {
        getErrorMessage().empty() ? "[[1]] - [[9]] selects a team preset for current slot" : "",
        "[[Enter]] edits team name | [[C]] shows Color Picker | [[M]] changes color entry mode",
        isHexMode() ? "[[H]] to edit color hex value"
                    : "[[R]] [[G]] [[B]] to change preset color (with or without [[Shift]])",
        "[[Insert]] or [[+]] to insert team | [[Del]] or [[-]] to remove selected team",
    };
    // The four baselines lie 131, 103, 75 and 47 above the bottom edge. A blank first line still
    // takes its place, so the others do not jump when an error appears.
    S32 baseline = getCanvasHeight() - FirstHelpBaseline;
    for (const char* line : lines) {
        drawLine(baseline, HelpSize, line);
        baseline += HelpPitch;
    }
}

void TeamDefUserInterface::renderTeam(S32 index) const
{
    const S32 y = FirstTeamY + index * RowPitch;
    if (index == mSelectedIndex)
        drawMenuItemHighlight(0, y - HighlightAbove, getCanvasWidth(), y + HighlightBelow);

    setGLColor(getGame()->getTeamColor(index));
    drawCenteredString(y, RowSize, getRowText(index));
    if (index == mSelectedIndex && mTyping != Typing::Nothing)
        renderTypingCursor(y);
}

void TeamDefUserInterface::renderTypingCursor(S32 y) const
{
    EditorTeam& team = getSelectedTeam();
    std::string textBeforeField = getRowPrefix(mSelectedIndex);
    if (mTyping == Typing::Color)
        textBeforeField += team.getLineEditor()->getString() + "  #";

    // The whole row is centred, so its left edge shifts as the text grows and has to be worked out
    // anew for each frame.
    const S32 rowLeft = getCenteredStringStartingPos(RowSize, getRowText(mSelectedIndex));
    const LineEditor* field = mTyping == Typing::Name ? team.getLineEditor() : team.getHexLineEditor();
    field->drawCursor(rowLeft + getStringWidth(RowSize, textBeforeField), y, RowSize);
}

void TeamDefUserInterface::renderError() const
{
    // With 2500 ms left the ratio is capped at 1; with 250 ms left the alpha is 0.25.
    setGLColor(Colors::Red, std::min(1.0f, static_cast<F32>(mErrorMsgTimer.getCurrent()) / ErrorFadeMs));
    drawCenteredString(getCanvasHeight() - ErrorTop, RowSize, getErrorMessage());
}

}  // namespace Vorn
