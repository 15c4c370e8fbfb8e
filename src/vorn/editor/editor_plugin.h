#pragma once

#include "vorn/client/widgets/menu_item.h"
#include "vorn/game/scripting/game_script_runner.h"

namespace Vorn {

/// A script that works on the level being edited, through the globals "plugin" and "qb". A runner serves one use:
/// `prepareEnvironment`, `loadScript`, `runGetArgsMenu`, and then `runMain` with the values of the options.
class EditorPlugin : public GameScriptRunner, public LuaBound<EditorPlugin>
{
public:
    EditorPlugin(const std::string& scriptPath, const Vector<std::string>& scriptArgs, GridDatabase* database,
                 Game* game);
    ~EditorPlugin() override;

    bool prepareEnvironment() override;
    /// The editor deletes the runner after every run, whether that failed or not.
    void killScript() override {}
    const char* getErrorMessagePrefix() const override { return "***PLUGIN ERROR***"; }

    /// Asks the script for its title and options; it need have neither. Returns true when that *failed*.
    bool runGetArgsMenu(std::string& title, Vector<MenuItemPtr>& items);

    const std::string& getScriptName() const { return mScriptName; }
    /// These two are known after `runGetArgsMenu`.
    const std::string& getDescription() const { return mDescription; }
    const std::string& getRequestedBinding() const { return mRequestedBinding; }

private:
    void readMenuDescription(lua_State* L, S32 firstResult, std::string& title, Vector<MenuItemPtr>& items);

    std::string mDescription;
    std::string mRequestedBinding;
};

}  // namespace Vorn
