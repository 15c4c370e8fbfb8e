// The methods of a plugin's global "plugin": the level's objects, the editor's view and its message line.

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/editor/editor_plugin.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// Exposes the level's objects, the view and the message line to Lua plugins. The table at the end
// ties each Lua name to a C++ function and the arguments it takes. Functions about objects read
// the plugin's own grid database and hand their lists to returnObjects. Those about the screen
// take an EditorUserInterface, which onEditor looks up from the plugin's game at each call.
S32 returnObjects(lua_State* L, const Vector<QbObject*>& objects)
{
    lua_createtable(L, objects.size(), 0);
    for (S32 i = 0; i < objects.size(); ++i) {
        bindPush<QbObject>(L, objects[i]);
        // The pushed object lies on top of the table, which is therefore at -2. Lua counts from 1,
        // so objects[0] becomes entry 1. An empty list gives an empty table, not nil.
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

S32 getEveryObject(EditorPlugin& plugin, lua_State* L)
{
    return returnObjects(L, getAllObjects(plugin.getLuaGridDatabase()));
}

/// In the order in which they were selected.
S32 getSelectedObjects(EditorPlugin& plugin, lua_State* L)
{
    Vector<QbObject*> selected;
    for (QbObject* object : getAllObjects(plugin.getLuaGridDatabase()))
        if (object->isSelected())
            selected.push_back(object);

    // The serial number settles equal times, whatever the database's order: of two objects
    // selected at 500 with serial numbers 7 and 4, number 4 comes first.
    std::ranges::sort(selected, {}, [](const QbObject* object) {
        return std::pair(object->getSelectedTime(), object->getSerialNumber());
    });
    return returnObjects(L, selected);
}

/// Makes a plugin's method of a function of the editor's screen. In a game without screens the method returns nil.
template <S32 (*Method)(EditorUserInterface&, lua_State*)>
S32 onEditor(EditorPlugin& plugin, lua_State* L)
{
    const auto* game = dynamic_cast<ClientGame*>(&plugin.getLuaGame());
    // Without a client game the arguments are not read, so a setter does nothing.
    return game ? Method(*game->getUIManager()->getUI<EditorUserInterface>(), L) : returnNil(L);
}

S32 getGridSize(EditorUserInterface& editor, lua_State* L)
{
    return returnFloat(L, static_cast<F32>(editor.getGridSize()));
}

S32 showMessage(EditorUserInterface& editor, lua_State* L)
{
    // The second argument may be left out, and the message then counts as a success.
    editor.setTimedMessage(getString(L, 1), getBool(L, 2, true));
    return 0;
}

S32 setDisplayCenter(EditorUserInterface& editor, lua_State* L)
{
    editor.getView().setDisplayCenter(getPointOrXY(L, 1));
    return 0;
}

S32 setDisplayExtents(EditorUserInterface& editor, lua_State* L)
{
    editor.getView().setDisplayExtents(Rect(getPointOrXY(L, 1), getPointOrXY(L, 2)), EditorView::StandardMargin);
    return 0;
}

S32 setDisplayZoom(EditorUserInterface& editor, lua_State* L)
{
    editor.getView().setDisplayScale(getFloat(L, 1));
    return 0;
}

S32 getDisplayCenter(EditorUserInterface& editor, lua_State* L)
{
    return returnPoint(L, editor.getView().getDisplayCenter());
}

S32 getDisplayExtents(EditorUserInterface& editor, lua_State* L)
{
    const Rect extents = editor.getView().getDisplayExtents();
    return returnPoints(L, {extents.min, extents.max});
}

S32 getDisplayZoom(EditorUserInterface& editor, lua_State* L)
{
    return returnFloat(L, editor.getView().getScale());
}

// The quoted names are what plugins call, so renaming one breaks them. The C++ name may differ:
// getAllObjects runs getEveryObject, because the helper that it calls already has the other name.
const BoundClass<EditorPlugin> editorPluginClass{
    "EditorPlugin",
    refuseConstruction("Don't use this constructor!"),
    {
        {"getGridSize", onEditor<getGridSize>, {{ANY}}},
        {"getSelectedObjects", getSelectedObjects, {{ANY}}},
        {"getAllObjects", getEveryObject, {{ANY}}},
        {"showMessage", onEditor<showMessage>, {{STR}, {STR, BOOL}}},
        {"setDisplayCenter", onEditor<setDisplayCenter>, {{PT}}},
        {"setDisplayExtents", onEditor<setDisplayExtents>, {{PT, PT}}},
        {"setDisplayZoom", onEditor<setDisplayZoom>, {{NUM_GE0}}},
        {"getDisplayCenter", onEditor<getDisplayCenter>, {{ANY}}},
        {"getDisplayExtents", onEditor<getDisplayExtents>, {{ANY}}},
        {"getDisplayZoom", onEditor<getDisplayZoom>, {{ANY}}},
    },
};

}  // namespace
}  // namespace Vorn
