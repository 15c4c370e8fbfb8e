#pragma once

#include "vorn/core/base/rect.h"
#include "vorn/game/world/grid_database.h"

#include <optional>

struct lua_State;

namespace Vorn {

class GameScriptRunner;

/// What the scripts' find methods share. Their arguments begin with an optional table to fill, and end with the
/// object types to look for.
///
/// Scripts search many times a tick, so the list of types and that of the objects found are kept from one search to
/// the next. Only one search exists at a time: nothing that a search calls, until its objects are returned, searches.
class ObjectSearch
{
public:
    /// Pops the types off the stack.
    explicit ObjectSearch(lua_State* L);

    bool hasTypes() const { return mWantsZones || !mTypes.empty(); }

    /// Searches the area, or without one the whole level. Navigation zones come first. The list is the search's
    /// own, until the next search.
    GridDatabase::ObjectList& find(const GameScriptRunner& script, const std::optional<Rect>& area) const;

    /// Returns the objects in the script's table, whose entries beyond them stay, or else in a new one.
    static S32 returnObjects(lua_State* L, const GridDatabase::ObjectList& objects);

private:
    void collectObjects(const GridDatabase& database, const std::optional<Rect>& area) const;

    Vector<U8>& mTypes;
    GridBucket::TypeMask mTypeMask = 0;  ///< the same types, to test an object's type in one step
    bool mWantsZones = false;
};

}  // namespace Vorn
