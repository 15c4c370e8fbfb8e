#pragma once

#include "vorn/core/base/rect.h"
#include "vorn/game/world/grid_database.h"

#include <optional>

struct lua_State;

namespace Vorn {

class GameScriptRunner;

/// What the scripts' find methods share. Their arguments begin with an optional table to fill, and end with the
/// object types to look for.
class ObjectSearch
{
public:
    /// Pops the types off the stack.
    explicit ObjectSearch(lua_State* L);

    bool hasTypes() const { return mWantsZones || !mTypes.empty(); }

    /// Searches the area, or without one the whole level. Navigation zones come first.
    GridDatabase::ObjectList find(const GameScriptRunner& script, const std::optional<Rect>& area) const;

    /// Returns the objects in the script's table, whose entries beyond them stay, or else in a new one.
    static S32 returnObjects(lua_State* L, const GridDatabase::ObjectList& objects);

private:
    Vector<U8> mTypes;
    bool mWantsZones = false;
};

}  // namespace Vorn
