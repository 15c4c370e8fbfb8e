#pragma once

// The only scripting header that the header of a bound class needs. lua_binding.h tells how to bind one.

#include "vorn/core/base/types.h"

#include <cstddef>
#include <string>

struct lua_State;

namespace Vorn {

class LuaProxy;

/// The link from an object to the value by which scripts know it. The value goes dead with the object, and a copy
/// of the object starts without one. Classes derive from `LuaBound`, never from this directly.
class LuaObject
{
public:
    virtual ~LuaObject();

    /// Charges what the game holds for this object to the running script, until the object goes: the script added it
    /// to the game, or had the game make it. Charges add up. Past the script's share, its next allocation is refused.
    void chargeHeldToScript(lua_State* L, std::ptrdiff_t bytes);
    /// Counts the object for the script that it is charged to in `ScriptObjectCounts`, until it leaves the game.
    void countInPlayForScript();
    /// Refuses the call when the running script may have no more objects in play, or with `gameRefusal` when that is
    /// not empty: the game's own reason to have no room for the object. `call` names the function that it called.
    static void refuseUnlessRoomInPlay(lua_State* L, const char* call, const std::string& gameRefusal = {});
    /// The object has left the game: it no longer counts for the script that had it put there.
    void releaseFromPlay();
    /// Whether what this object makes by itself, as a spawn does on its timer, may go into play: true unless the
    /// object counts for a script that may have no more.
    bool hasRoomInPlayForWhatItMakes() const;
    /// Charges and counts `made`, which this object made by itself, for the script that this object counts for, if
    /// any, even past that script's bounds, which can no longer refuse it.
    void countInPlayWhatItMade(LuaObject& made) const;

protected:
    LuaObject() = default;
    LuaObject(const LuaObject&) {}
    LuaObject& operator=(const LuaObject&) { return *this; }

private:
    friend class LuaProxy;

    /// The number of its link to its value; 0 for none.
    U32 mLuaLink = 0;
    bool mIsDefunct = false;
    /// What is charged for it to a script's account, of the interpreter of that number; 0 for none.
    std::size_t mHeldBytes = 0;
    U16 mHeldAccount = 0;
    U32 mHeldInterpreter = 0;
    bool mIsCountedInPlay = false;
};

/// The base of the root of a family of script classes: `class Team : public LuaBound<Team>`. An object that belongs
/// to two families (a robot is a ship and a script runner) is a different script value in each.
template <typename Root>
class LuaBound : public LuaObject
{};

}  // namespace Vorn
