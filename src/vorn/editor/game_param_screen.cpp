/*
 * Builds a menu that edits the level's game type, file name and parameters. Opening it makes fresh
 * rows for the current game type and keeps a copy of the level code. Leaving it writes the rows
 * back into the game type and compares the new level code with that copy, to decide whether the
 * level counts as changed. Rows are stored by parameter key, so what was typed comes back when a
 * game type with the same key is chosen.
 */
#include "vorn/editor/game_param_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/widgets/counter_menu_item.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

constexpr S32 ListTop = 70;
constexpr S32 TextSize = 18;
constexpr S32 RowGap = 12;
constexpr U32 MaxFileNameLength = 128;

// Text rows start from p.text and the other kinds from p.value. saveParameters reads them back by
// the same split, so a new kind needs a case here and has to suit that test too.
MenuItemPtr makeRow(const GameParameter& p)
{
    switch (p.kind) {
    case GameParameter::Kind::Text:
        return std::make_shared<TextEntryMenuItem>(p.prompt, p.text, p.minText, p.help, p.max);
    case GameParameter::Kind::Counter:
        return std::make_shared<CounterMenuItem>(p.prompt, p.value, p.step, p.min, p.max, p.units, p.minText, p.help);
    case GameParameter::Kind::Time:
        return std::make_shared<TimeCounterMenuItem>(p.prompt, p.value, p.max, p.minText, p.help, p.step);
    case GameParameter::Kind::Seconds:
        return std::make_shared<TimeCounterMenuItemSeconds>(p.prompt, p.value, p.max, p.minText, p.help);
    case GameParameter::Kind::YesNo:
        return std::make_shared<YesNoMenuItem>(p.prompt, p.value != 0, p.help);
    }
    QOR_FAIL("Unknown kind of game parameter");
}

std::string describe(const GameType& gameType)
{
    // The second part may be null or empty; then the first stands alone, without a trailing space.
    const auto [first, second] = gameType.getInstructionString();
    return second && *second ? formatString("%s %s", first, second) : first;
}

}  // namespace

GameParamUserInterface::GameParamUserInterface(ClientGame* game) : MenuUserInterface(game, "GAME PARAMETERS MENU")
{
    mRowsThatFit = S32Max;
}

EditorUserInterface* GameParamUserInterface::getEditor() const
{
    return getUIManager()->getUI<EditorUserInterface>();
}

S32 GameParamUserInterface::getYStart() const
{
    return ListTop;
}

S32 GameParamUserInterface::getTextSize(MenuItemSize) const
{
    return TextSize;
}

S32 GameParamUserInterface::getGap(MenuItemSize) const
{
    return RowGap;
}

/// Unlike other menus, this one opens on the row where it was left.
void GameParamUserInterface::onActivate()
{
    // Without this, updateMenuItems would reuse the rows of the last visit and show their old
    // values instead of the level's. Rows of other game types stay as they were typed.
    clearCurrentGameTypeParams();
    makeFileNameItem();
    updateMenuItems();
    // The menu may have become shorter since the last visit: an index of 7 in a menu of 5 rows
    // becomes 4.
    mChosenIndex = std::min(mChosenIndex, getMenuItemCount() - 1);

    // Taken before the user can touch a row, because choosing another game type changes the game
    // at once.
    mOrigGameParams = getGame()->toLevelCode();
    Cursor::disableCursor();
}

void GameParamUserInterface::clearCurrentGameTypeParams()
{
    for (const GameParameter& parameter : getGame()->getGameType()->getGameParameters())
        mMenuItemMap.erase(parameter.key);
}

void GameParamUserInterface::makeFileNameItem()
{
    const std::string name = getEditor()->getLevelFileName();
    // An unnamed level gets an empty field. This text is also what onEscape compares with, so it
    // has to be in the same form as the row, without extension.
    mOrigFileName = name == EditorDocument::UnnamedFile ? "" : stripExtension(name);
    mFileNameItem = std::make_shared<TextEntryMenuItem>("Filename:", mOrigFileName, EditorDocument::UnnamedFile,
                                                        "File where this level is stored", MaxFileNameLength);
}

void GameParamUserInterface::addGameTypeItem()
{
    Vector<std::string> names = GameType::getGameTypeNames();
    names.sort([](const std::string& a, const std::string& b) { return compareStringsNoCase(a, b) < 0; });

    const GameType& current = *getGame()->getGameType();
    // Looked up after sorting, as the row counts in sorted order.
    const auto index = static_cast<S32>(std::ranges::find(names, current.getGameTypeName()) - names.begin());
    // The names are captured by copy, since the callback outlives this function.
    const auto onChanged = [this, names](S32 chosen) { changeGameType(names[chosen]); };
    addItem<ToggleMenuItem>("Game Type:", names, index, true, onChanged, describe(current));
}

void GameParamUserInterface::updateMenuItems()
{
    // The game type row is made anew each time because its help describes the current type. The
    // file name row is the same object as before and keeps what was typed.
    clearMenuItems();
    addGameTypeItem();
    addMenuItem(mFileNameItem);

    for (const GameParameter& parameter : getGame()->getGameType()->getGameParameters()) {
        // For an unknown key the map inserts an empty pointer, which is filled right away. A row
        // that exists is kept with its typed value, even if the new game type has another default.
        MenuItemPtr& row = mMenuItemMap[parameter.key];
        if (!row)
            row = makeRow(parameter);
        addMenuItem(row);
    }
}

void GameParamUserInterface::changeGameType(const std::string& displayName)
{
    // Read before the old game type is deleted, as the setting would go with it.
    const bool engineerUnrestricted = getGame()->getGameType()->isEngineerUnrestrictedEnabled();
    delete getGame()->getGameType();

    auto* gameType = dynamic_cast<GameType*>(Qor::Object::createByName(GameType::getGameTypeClassName(displayName)));
    gameType->addToGame(getGame(), nullptr);
    gameType->setEngineerUnrestrictedEnabled(engineerUnrestricted);  // no row carries this over
    // Has to follow addToGame, because the rows are built from the game's current type.
    updateMenuItems();
}

void GameParamUserInterface::saveParameters()
{
    GameType& gameType = *getGame()->getGameType();
    for (GameParameter& parameter : gameType.getGameParameters()) {
        // The lookup relies on updateMenuItems having made a row for each parameter of the current
        // type.
        MenuItem& row = *mMenuItemMap.at(parameter.key);
        row.finishEditing();
        if (parameter.kind == GameParameter::Kind::Text)
            parameter.text = row.getPrompt();
        else
            parameter.value = row.getIntValue();
        gameType.saveGameParameter(parameter);
    }
}

bool GameParamUserInterface::didAnythingGetChanged() const
{
    // Compares the whole text, so a value that was changed and set back counts as unchanged.
    return getGame()->toLevelCode() != mOrigGameParams;
}

void GameParamUserInterface::onEscape()
{
    // The row hides the extension, so storing an untouched one could rename the level.
    if (mFileNameItem->getPrompt() != mOrigFileName)
        getEditor()->setLevelFileName(mFileNameItem->getPrompt());

    // Has to come before the comparison: until now the typed values exist only in the rows.
    saveParameters();
    if (didAnythingGetChanged()) {
        getEditor()->markLevelChanged();
        getEditor()->checkLevel();
    }
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
