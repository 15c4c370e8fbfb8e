/*
 * These two menus let a player pick the next level for the server. The first collects the level
 * types found in the connection's level list, and choosing one passes its name to the second,
 * which fills itself with the matching levels or with local files to upload. Choosing a row there
 * uses the connection and returns to the game. Both rebuild their rows on activation and stay
 * empty without a level list. The second also gathers typed characters into a prefix that moves
 * the selection, and the pointer after it.
 */
#include "vorn/client/screens/level_menu_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/cursor.h"

#include <SDL.h>

#include <set>

namespace Vorn {
namespace {

/// A longer pause between two keys starts a new name.
constexpr U32 TypeAheadMs = 1000;

/// Null without a server, or before it has listed its levels.
const GameConnection* getConnectionWithLevels(const ClientGame& game)
{
    const GameConnection* connection = game.getConnectionToServer();
    return connection && !connection->getLevelInfos().empty() ? connection : nullptr;
}

/// Some desktops refuse this, and then send no motion event either.
void movePointerToCanvasY(S32 y, DisplayMode mode)
{
    // SDL places the pointer in window coordinates while rows are laid out on the canvas, hence
    // the conversion. The pointer's own x goes back in, so that it moves only up or down.
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    const Point target = screen.convertCanvasToWindowCoord(screen.getMousePos().x, static_cast<F32>(y), mode);
    SDL_WarpMouseInWindow(screen.getWindow(), static_cast<S32>(target.x), static_cast<S32>(target.y));
}

}  // namespace

// Game types

LevelMenuUserInterface::LevelMenuUserInterface(ClientGame* game) : MenuUserInterface(game, "CHOOSE LEVEL TYPE") {}

void LevelMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    clearMenuItems();

    const GameConnection* connection = getConnectionWithLevels(*getGame());
    if (!connection)
        return;

    // The set keeps one row for each type however many levels share it, and is seeded so that the
    // list of all levels is offered too.
    std::set<std::string> categories = {LevelMenuSelectUserInterface::AllLevelsCategory};
    for (const LevelInfo& level : connection->getLevelInfos())
        categories.insert(level.getLevelTypeName());
    for (const std::string& category : categories)
        addCategory(category);
    sortItemsByPrompt();

    // Added after the sort, so that this row stays last whatever the types are called.
    if (connection->isOffered(GameConnection::LevelUploadAllowed) && !connection->isLocalConnection())
        addCategory(LevelMenuSelectUserInterface::UploadLevelsCategory);
}

void LevelMenuUserInterface::addCategory(const std::string& category)
{
    // The name is captured by value, because the reference is to an element of a set that is gone
    // once onActivate returns.
    const auto choose = [this, category] { getUIManager()->getUI<LevelMenuSelectUserInterface>()->show(category); };
    addItem(category, choose, "", getFirstLetterKey(category));
}

void LevelMenuUserInterface::onEscape()
{
    getUIManager()->reactivatePrevUI();
}

// Levels

void LevelMenuSelectUserInterface::show(std::string category)
{
    // The category must be stored before the activation, since onActivate takes both the title and
    // the choice of rows from it.
    mCategory = std::move(category);
    getUIManager()->activate(this);
}

void LevelMenuSelectUserInterface::beginList(std::string title)
{
    // The qualified call matters: the override in this class calls beginList, so a virtual call
    // would recurse without end.
    MenuUserInterface::onActivate();
    mTitle = std::move(title);
    mTypedPrefix.clear();
    mTypeAheadTimer.clear();
    clearMenuItems();
}

void LevelMenuSelectUserInterface::onActivate()
{
    beginList("CHOOSE LEVEL [" + mCategory + "]");
    // addServerLevels relies on this check, as it uses the connection without testing it again.
    if (!getConnectionWithLevels(*getGame()))
        return;

    if (mCategory == UploadLevelsCategory)
        addLocalFiles();
    else
        addServerLevels();
    sortItemsByPrompt();

    // When the pointer made the last choice, the selection goes to the row under it instead of the
    // first row that beginList chose. The rows must be in place by then, because the lookup walks
    // them.
    if (mPointerChoseItem)
        onMouseMoved();
}

void LevelMenuSelectUserInterface::addLocalFiles()
{
    for (const std::string& fileName : getSettings()->getLevelList())
        addItem(fileName, [this, fileName] { uploadLevel(fileName); });
}

void LevelMenuSelectUserInterface::addServerLevels()
{
    const Vector<LevelInfo>& levels = getGame()->getConnectionToServer()->getLevelInfos();
    // The callback keeps the index in the server's list, not the row number, so neither the later
    // sort nor the skipped levels disturb it. Level 5 may end up in row 0 and still requests 5.
    for (S32 i = 0; i < levels.size(); ++i) {
        const std::string name = levels[i].levelName.getString();
        if (!name.empty() && (mCategory == AllLevelsCategory || mCategory == levels[i].getLevelTypeName()))
            addItem(name, [this, i] { requestLevel(i); });
    }
}

void LevelMenuSelectUserInterface::uploadLevel(const std::string& fileName) const
{
    // The connection is looked up anew when the row is chosen, as it may have gone since the list
    // was built. Without one nothing is sent and no message appears, but the menu still closes.
    GameConnection* connection = getGame()->getConnectionToServer();
    const std::string path = joinDirWithSlash(getSettings()->getFolderManager()->levelDir, fileName);
    if (connection && !connection->sendLevelFile(path))
        getGame()->displayErrorMessage("!!! Can't upload level: unable to read file");
    getUIManager()->returnToGameScreen();
}

void LevelMenuSelectUserInterface::requestLevel(S32 index) const
{
    if (GameConnection* connection = getGame()->getConnectionToServer())
        connection->c2sRequestLevelChange(index, false);
    getUIManager()->returnToGameScreen();
}

void LevelMenuSelectUserInterface::onEscape()
{
    getUIManager()->reactivatePrevUI();
}

// Finding a row by typing its name

void LevelMenuSelectUserInterface::idle(U32 timeDelta)
{
    MenuUserInterface::idle(timeDelta);
    if (mTypeAheadTimer.update(timeDelta))
        mTypedPrefix.clear();
}

bool LevelMenuSelectUserInterface::processMenuSpecificKeys(InputCode code)
{
    // Space counts as part of a name here. Left to processKeys it would act like Enter on the
    // chosen row.
    const std::string typed = code == InputCode::Space ? " " : InputCodeManager::inputCodeToPrintableString(code);
    // Returning false passes arrows, Enter and Escape on to processKeys, as well as every key
    // while the list is empty.
    if (typed.empty() || getMenuItemCount() == 0)
        return false;

    extendPrefix(toLowerCase(typed));
    mTypeAheadTimer.resetTo(TypeAheadMs);
    mPointerChoseItem = false;
    movePointerToChosenRow();
    playBoop();
    return true;
}

void LevelMenuSelectUserInterface::extendPrefix(const std::string& typed)
{
    mTypedPrefix += typed;
    if (!allSameChar(mTypedPrefix)) {
        mChosenIndex = getIndexOfNext(mTypedPrefix);
        return;
    }

    // One letter pressed again and again steps through the rows that start with it.
    mChosenIndex = getIndexOfNext(mTypedPrefix.substr(0, 1));
    // The prefix shrinks again unless the row really starts with the doubled letter. With rows
    // Abbey and Apex and Abbey chosen, A goes to Apex, a second A wraps to Abbey and leaves the
    // prefix at "a", and P then makes "ap" and finds Apex.
    if (mTypedPrefix.size() > 1 && !rowStartsWith(mChosenIndex, mTypedPrefix))
        mTypedPrefix.pop_back();
}

bool LevelMenuSelectUserInterface::rowStartsWith(S32 index, const std::string& prefix) const
{
    return getMenuItemCount() > index && startsWithNoCase(getMenuItem(index)->getPrompt(), prefix);
}

/// A first letter moves on from the selected row, while a longer prefix stays there as long as it fits.
S32 LevelMenuSelectUserInterface::getIndexOfNext(const std::string& prefix) const
{
    // The search makes one full lap. With three rows and the last chosen, a single letter starts
    // at 3, which wraps to row 0, and tries the chosen row last. Without a match the selection
    // stays.
    const S32 start = mChosenIndex + (prefix.size() == 1 ? 1 : 0);
    for (S32 offset = 0; offset < getMenuItemCount(); ++offset) {
        const S32 index = (start + offset) % getMenuItemCount();
        if (rowStartsWith(index, prefix))
            return index;
    }
    return mChosenIndex;
}

/// So that a nudge of the mouse does not throw the selection back to where the pointer was.
void LevelMenuSelectUserInterface::movePointerToChosenRow()
{
    const S32 textSize = getTextSize(MenuItemSizeNormal);
    // updateTopRowItem first scrolls the chosen row into view, with the keyboard's margin because
    // mPointerChoseItem is already false. With row 4 on top and row 6 chosen, y is 2 * (23 + 18) +
    // 11 = 93 below the list's start, the middle of the text.
    const S32 rowsAbove = mChosenIndex - updateTopRowItem();
    const S32 y = getYStart() + rowsAbove * (textSize + getGap(MenuItemSizeNormal)) + textSize / 2;

    movePointerToCanvasY(y, getSettings()->getIniSettings()->settings.getValue<DisplayMode>("WindowMode"));
    Cursor::disableCursor();
    // A warp that succeeds raises a motion event of its own. onMouseMoved drops one event for this
    // flag, or the choice would pass back to the pointer at once.
    mSkipNextMouseMove = true;
}

}  // namespace Vorn
