#pragma once

// The only scripting header that the header of a bound class needs. lua_binding.h tells how to bind one.

#include "vorn/core/base/types.h"

struct lua_State;

namespace Vorn {

class LuaProxy;

/// The link from an object to the value by which scripts know it. The value goes dead with the object, and a copy
/// of the object starts without one. Classes derive from `LuaBound`, never from this directly.
class LuaObject
{
public:
    virtual ~LuaObject();

protected:
    LuaObject() = default;
    LuaObject(const LuaObject&) {}
    LuaObject& operator=(const LuaObject&) { return *this; }

private:
    friend class LuaProxy;

    /// The number of its link to its value; 0 for none.
    U32 mLuaLink = 0;
    bool mIsDefunct = false;
};

/// The base of the root of a family of script classes: `class Team : public LuaBound<Team>`. An object that belongs
/// to two families (a robot is a ship and a script runner) is a different script value in each.
template <typename Root>
class LuaBound : public LuaObject
{};

}  // namespace Vorn
