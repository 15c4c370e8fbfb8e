/*
 * Prepares a plugin's script environment and asks the script to describe itself through
 * getArgsMenu. The results are sorted into a title, a description, a requested key binding and a
 * list of menu items. The helpers report bad tables by throwing, and runGetArgsMenu turns a
 * LuaException into a logged error and a result of true.
 */
#include "vorn/editor/editor_plugin.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/lua/lua_host.h"

namespace Vorn {
namespace {

const LuaName MenuFunction("getArgsMenu");
constexpr S32 MenuResultCount = 4;

/// Appends the rows of the table at that position of the stack.
void getMenuItemVectorFromTable(lua_State* L, S32 position, Vector<MenuItemPtr>& items)
{
    // lua_next replaces the key with the next key and its value, and popping the value leaves the
    // key for the next step. The position must be counted from the bottom of the stack, since one
    // counted from the top would shift with these pushes.
    for (lua_pushnil(L); lua_next(L, position); lua_pop(L, 1)) {
        if (!bindIs<MenuItem>(L, -1))
            throw LuaException(formatString("%s expected, got %s", "MenuItem", LuaHost::typeName(L, -1)));

        MenuItem* item = bindToObject<MenuItem>(L, -1);
        if (!item)
            LuaBase::throwLoggedError("%s expected a MenuItem at table index %d", MenuFunction.getText(),
                                      items.size() + 1);
        // The list shares ownership of the item, which therefore outlives the Lua table.
        items.push_back(item->shared_from_this());
    }
}

}  // namespace

EditorPlugin::EditorPlugin(const std::string& scriptPath, const Vector<std::string>& scriptArgs, GridDatabase* database,
                           Game* game)
{
    // These members are inherited, so they are assigned here and cannot stand in an initializer
    // list.
    mScriptName = scriptPath;
    mScriptArgs = scriptArgs;
    mScriptType = ScriptType::EditorPlugin;
    mLuaGridDatabase = database;
    mLuaGame = game;
}

EditorPlugin::~EditorPlugin()
{
    Qor::logMessage(Qor::LogLuaObjectLifecycle, "deleted EditorPlugin (%p)\n", static_cast<void*>(this));
}

bool EditorPlugin::prepareEnvironment()
{
    if (!GameScriptRunner::prepareEnvironment())
        return false;

    LuaBase::setScriptContext(getL(), ScriptContext::Plugin);
    bindPush<EditorPlugin>(getL(), this);
    setSelf("plugin");
    return true;
}

bool EditorPlugin::runGetArgsMenu(std::string& title, Vector<MenuItemPtr>& items)
{
    // A script without this function has not failed; title and items are left as they were.
    if (!hasFunction(MenuFunction))
        return false;

    lua_State* L = getL();
    const LuaHost::StackGuard guard(L);
    // The index is taken before the call: with 2 entries on the stack, the four results land at 3
    // to 6. Lua fills results that the script does not return with nil, and the guard takes care
    // of the stack on every way out.
    const S32 firstResult = lua_gettop(L) + 1;
    if (runCmd(MenuFunction, MenuResultCount, 0))
        return true;

    try {
        if (!lua_isnil(L, firstResult))
            readMenuDescription(L, firstResult, title, items);
        return false;
    } catch (const LuaException& exception) {
        logError("Error running function getArgsMenu(): %s.  Aborting script.", exception.what());
        return true;
    }
}

/// The results are told apart by their types, and not by their positions.
void EditorPlugin::readMenuDescription(lua_State* L, S32 firstResult, std::string& title, Vector<MenuItemPtr>& items)
{
    // Each string goes to the first text that is still empty, so "Align", a table and "Lines up
    // items" give a title, the options and a description. The caller's title must be empty on
    // entry, or the first string becomes the description. Once all three are filled, a further
    // string is ignored.
    const std::array texts{&title, &mDescription, &mRequestedBinding};

    for (S32 position = firstResult; position < firstResult + MenuResultCount; ++position) {
        if (lua_istable(L, position)) {
            getMenuItemVectorFromTable(L, position, items);
        } else if (lua_isstring(L, position)) {
            const auto unfilled = std::ranges::find_if(texts, &std::string::empty);
            if (unfilled != texts.end())
                **unfilled = LuaBase::getString(L, position);
        }
    }
}

}  // namespace Vorn
