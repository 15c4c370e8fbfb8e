// Running the level's generator, and plugins, from the editor.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_plugin.h"
#include "vorn/editor/generated_items.h"
#include "vorn/editor/plugin_list.h"
#include "vorn/editor/quick_menu.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/media/gfx/screen_info.h"

#include <typeinfo>

namespace Vorn {

void EditorUserInterface::toggleGeneratedItems()
{
    if (mDocument.getGeneratedItems().getObjectCount() > 0)
        mDocument.clearGeneratedItems();
    else if (!runLevelGenerator(mDocument))
        showLevelGeneratorError();
}

void EditorUserInterface::showLevelGeneratorError()
{
    getUIManager()->displayMessageBox("SCRIPT ERROR", PressEscToReturn,
                                      "The levelgen script you ran encountered an error.\n\n"
                                      "See the console (press [[/]]) or the logfile for details.");

    // The console is drawn and worked by the editor, so the box makes way for it.
    getUIManager()->getUI<ErrorMessageUserInterface>()->registerKeyDown(InputCode::Slash, [this] {
        getUIManager()->reactivate(this);
        showConsole();
    });
}

void EditorUserInterface::showConsole()
{
    if (Console::get().isOk())
        Console::get().show();
}

void EditorUserInterface::rebuildPluginList()
{
    // Listing runs each plugin's file, and whatever that adds must not end up in the level.
    GridDatabase scratch;
    mDock.setPlugins(buildPluginList(getGame(), &scratch));
}

void EditorUserInterface::runPlugin(const std::string& fileName)
{
    mActivePlugin.reset();
    mPluginMenu.reset();

    const std::string path = getSettings()->getFolderManager()->findPlugin(fileName);
    if (path.empty()) {
        showCouldNotFindPluginError(fileName);
        return;
    }

    const auto plugin = std::make_shared<EditorPlugin>(path, Vector<std::string>(), &mDocument.getLevel(), getGame());
    if (!plugin->prepareEnvironment() || !plugin->loadScript(false)) {
        showPluginError("during loading");
        return;
    }

    std::string title;
    Vector<MenuItemPtr> items;
    if (plugin->runGetArgsMenu(title, items)) {
        showPluginError("configuring its options menu.");
        return;
    }

    mActivePlugin = plugin;
    if (items.empty())
        onPluginMenuDone({});
    else
        openPluginMenu(title, items);
}

void EditorUserInterface::openPluginMenu(const std::string& title, const Vector<MenuItemPtr>& items)
{
    mPluginMenu = std::make_shared<PluginMenuUI>(getGame(), title);
    for (const MenuItemPtr& item : items)
        mPluginMenu->addMenuItem(item);
    mPluginMenu->appendSaveAndQuitItem("Run plugin", "Saves values and runs plugin");
    mPluginMenu->setMenuCenterPoint(Point(getCanvasWidth() / 2, getCanvasHeight() / 2));

    mPluginMenu->restoreValues(mPluginMenuValues[getPluginMenuSignature()]);
    getUIManager()->activate(mPluginMenu.get());
}

/// Values are only put back into a menu of the same plugin that has the same kinds of rows.
std::string EditorUserInterface::getPluginMenuSignature() const
{
    std::string signature = mActivePlugin->getScriptName();
    for (S32 i = 0; mPluginMenu && i < mPluginMenu->getMenuItemCount(); ++i) {
        const MenuItem& item = *mPluginMenu->getMenuItem(i);
        signature.append(typeid(item).name()).append("-");
    }
    return signature;
}

void EditorUserInterface::onPluginMenuDone(const Vector<std::string>& values)
{
    QOR_ASSERT(mActivePlugin, "NULL PluginRunner!");
    mPluginMenuValues[getPluginMenuSignature()] = values;

    // A plugin that fails leaves the level as it left it: the snapshot makes all it did one step to undo, and the
    // user may want to keep what it got through.
    mDocument.pushUndoSnapshot();
    if (!std::exchange(mActivePlugin, nullptr)->runMain(values))
        setTimedMessage("Plugin Error: press [/] for details", false);

    mDocument.fixObjectTeams(mDocument.getObjects());
    mDocument.refreshLevelGeometry();
    mDocument.commitChange();
    updateHover();
}

void EditorUserInterface::showPluginError(const std::string& where)
{
    mPendingMessageBoxes.push_back(
        {"Problem With Plugin", "This plugin encountered an error " + where +
                                    ".\nIt has probably been misconfigured.\n\n"
                                    "See the Quarkblitz logfile or console ([[/]]) for details."});
}

void EditorUserInterface::showCouldNotFindPluginError(const std::string& name)
{
    const std::string& folder = getSettings()->getFolderManager()->pluginDir;
    mPendingMessageBoxes.push_back(
        {"Plugin not Found",
         "Could not find the plugin called " + name + "\nI looked in the " + folder +
             " folder.\n\nYou likely have a typo in the [EditorPlugins] section of your INI file."});
}

}  // namespace Vorn
