/*
 * Fills the editor's menu and carries out its entries: testing, saving, uploading and leaving. The
 * entries are small callbacks that act on the editor fetched by getEditor or open another screen.
 * Testing and uploading first go through refuseWhileBusy, which turns them down while the editor
 * may not be left. Quitting ends in leaveEditor, either directly or after the question about
 * unsaved changes.
 */
#include "vorn/editor/editor_menu_screen.h"

#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_instructions_screen.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/editor/game_param_screen.h"
#include "vorn/editor/level_upload.h"
#include "vorn/editor/team_def_screen.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {

EditorMenuUserInterface::EditorMenuUserInterface(ClientGame* game) : MenuUserInterface(game, "EDITOR MENU") {}

EditorUserInterface* EditorMenuUserInterface::getEditor() const
{
    return getUIManager()->getUI<EditorUserInterface>();
}

void EditorMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    // The entries are made anew at every opening because they depend on the login, on whether the
    // level is in the database, and on whether quitting is blocked.
    setupMenus();
}

void EditorMenuUserInterface::setupMenus()
{
    UIManager* ui = getUIManager();
    const auto resume = [ui] { ui->reactivatePrevUI(); };
    const auto test = [this] { testLevel(); };
    const auto save = [this] { saveLevel(); };
    const auto showInstructions = [ui] { ui->activate<EditorInstructionsUserInterface>(); };
    const auto editParameters = [ui] { ui->activate<GameParamUserInterface>(); };
    const auto editTeams = [ui] { ui->activate<TeamDefUserInterface>(); };

    clearMenuItems();
    addItem("RETURN TO EDITOR", resume, "", InputCode::R);
    addMenuItem(getWindowModeMenuItem(getGame()));
    addItem("TEST LEVEL", test, "", InputCode::T);
    addItem("SAVE LEVEL", save, "", InputCode::S);
    addItem("EDITOR SECRETS", showInstructions, "", InputCode::E, getInputCode(BindingName::Help));
    addItem("LEVEL PARAMETERS", editParameters, "", InputCode::L, InputCode::F3);
    addItem("MANAGE TEAMS", editTeams, "", InputCode::M, InputCode::F2);
    addUploadEntry();

    // This has to stay the last item, since restoreQuitEntry replaces whatever stands at the end
    // of the menu.
    if (getEditor()->isQuitBlocked())
        addItem<MessageMenuItem>(getEditor()->getQuitBlockedReason(), Colors::Red);
    else
        addQuitEntry();
}

void EditorMenuUserInterface::addUploadEntry()
{
    // Without a login a gray line takes the place of the upload entry, so the menu gets one item
    // here in either case.
    if (!getGame()->getLocalClientInfo()->isAuthenticated()) {
        addItem<MessageMenuItem>("MUST BE LOGGED IN TO UPLOAD LEVELS TO DB", Colors::Gray40);
        return;
    }

    const auto upload = [this] { uploadLevel(); };
    addItem(getGame()->isLevelInDatabase() ? "UPDATE LEVEL IN DB" : "UPLOAD LEVEL TO DB", upload,
            "Levels posted at " + getSettings()->getIniSettings()->levelDatabaseWebAddress, InputCode::U);
}

void EditorMenuUserInterface::addQuitEntry()
{
    const auto onChosen = [this] { quit(); };
    addItem("QUIT", onChosen, "", InputCode::Q);
}

void EditorMenuUserInterface::restoreQuitEntry()
{
    // A menu that has not been filled yet needs no change, as setupMenus will choose the right
    // last entry when it opens.
    if (getMenuItemCount() == 0)
        return;

    // If "QUIT" is already the last item, it is merely removed and added again, so an extra call
    // does no harm.
    removeLastMenuItem();
    addQuitEntry();
}

void EditorMenuUserInterface::onEscape()
{
    Cursor::disableCursor();
    getUIManager()->reactivatePrevUI();
}

bool EditorMenuUserInterface::refuseWhileBusy()
{
    if (!getEditor()->isQuitBlocked())
        return false;

    // The message is shown by the editor and not by this menu, so the menu gives way to it first.
    getUIManager()->reactivatePrevUI();
    getEditor()->setTimedMessage(getEditor()->getQuitBlockedReason(), false);
    return true;
}

void EditorMenuUserInterface::testLevel()
{
    if (!refuseWhileBusy())
        getEditor()->testLevel();
}

void EditorMenuUserInterface::saveLevel()
{
    // The menu closes whether or not the save succeeds, so the result is not used here;
    // saveAndLeave does depend on it.
    getEditor()->saveLevel(true, true);
    getUIManager()->reactivatePrevUI();
}

void EditorMenuUserInterface::uploadLevel()
{
    if (refuseWhileBusy())
        return;

    getUIManager()->reactivatePrevUI();
    getEditor()->createUploadScreenshot();

    // The editor is back in front by now, so a level without a name is refused with a message
    // there, and no upload is started.
    if (getGame()->getGameType()->getLevelName().empty())
        getEditor()->setTimedMessage("You must give your map a name before uploading it", false);
    else
        startLevelUpload(getGame());
}

void EditorMenuUserInterface::quit()
{
    if (!getEditor()->hasUnsavedChanges()) {
        leaveEditor();
        return;
    }

    auto* box = getUIManager()->getUI<ErrorMessageUserInterface>();
    // The box is fetched from the UI manager and not made for this question, so it is reset before
    // it is filled. Y and N get handlers here, while Esc is left to the box itself.
    box->reset();
    box->setTitle("SAVE YOUR EDITS?");
    box->setMessage("You have not saved your changes to this level.\n\nDo you want to?");
    box->setInstr("Press [[Y]] to save,  [[N]] to quit,  [[Esc]] to cancel");
    box->registerKeyDown(InputCode::Y, [this] { saveAndLeave(); });
    box->registerKeyDown(InputCode::N, [this] { leaveEditor(); });
    box->setDrawScreenBelow(false);
    getUIManager()->activate(box);
}

void EditorMenuUserInterface::saveAndLeave()
{
    // After a failed save the player lands in the editor and not in the main menu, with the edits
    // still there. The editor is named outright because this menu lies between it and the box.
    if (getEditor()->saveLevel(true, true))
        leaveEditor();
    else
        getUIManager()->reactivate(getEditor());
}

void EditorMenuUserInterface::leaveEditor()
{
    getEditor()->onQuitEditor();
    getUIManager()->reactivate(getUIManager()->getUI<MainMenuUserInterface>());
}

}  // namespace Vorn
