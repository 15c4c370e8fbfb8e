// What scripts can do with the texts and lines that are drawn on the map.

#include "vorn/game/terrain/line_item.h"
#include "vorn/game/terrain/text_item.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

/// The script's text as it stands in the interpreter; the item keeps no more of it than its clients are sent, since
/// the game holds it outside the script's memory, where one long string given to many items would hold many times the
/// limit.
std::string_view readText(lua_State* L, S32 index)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return {text, length};
}

std::unique_ptr<TextItem> createTextItem(lua_State* L)
{
    auto item = createWithShape<TextItem>(L);
    if (lua_gettop(L) > 0)
        item->setText(readText(L, lua_gettop(L)));
    return item;
}

S32 setText(TextItem& item, lua_State* L)
{
    item.setText(readText(L, 1));
    return 0;
}

S32 getText(TextItem& item, lua_State* L)
{
    return returnString(L, item.getText());
}

std::unique_ptr<LineItem> createLineItem(lua_State* L, S32 profile)
{
    constexpr S32 WithTeam = 2;

    auto line = createWithShape<LineItem>(L);
    if (profile == WithTeam)
        line->setTeamFromLua(L, lua_gettop(L));
    return line;
}

S32 setGlobal(LineItem& line, lua_State* L)
{
    line.setGlobal(getBool(L, 1));
    return 0;
}

S32 getGlobal(LineItem& line, lua_State* L)
{
    return returnBool(L, line.isGlobal());
}

const BoundClass<TextItem, QbObject> textItemClass("TextItem", {createTextItem, {{}, {PT_PAIR, STR}}},
                                                   {{"setText", setText, {{STR}}}, {"getText", getText}});

const BoundClass<LineItem, QbObject> lineItemClass("LineItem", {createLineItem, {{}, {PT_PAIR}, {PT_PAIR, TEAM_INDX}}},
                                                   {{"setGlobal", setGlobal, {{BOOL}}}, {"getGlobal", getGlobal}});

}  // namespace
}  // namespace Vorn
