#pragma once

#include "vorn/core/base/types.h"

struct lua_State;

namespace Vorn {

/// A name that the host looks up in scripts again and again, such as that of an event handler. The interpreter keeps
/// the string, so that pushing it costs neither hashing nor a search of the interpreter's strings; a new interpreter
/// makes it anew. Each one should live as long as the program.
///
/// Whatever the host names in the interpreter during play goes through one of these, never through a C string: every
/// string made from bytes is looked for among the interpreter's strings of the same hash, and a script can fill the
/// list of one hash with texts of its own, which every later search of that hash then walks.
class LuaName
{
public:
    explicit constexpr LuaName(const char* text) : mText(text) {}
    LuaName(const LuaName&) = delete;
    LuaName& operator=(const LuaName&) = delete;

    const char* getText() const { return mText; }
    void push(lua_State* L) const;
    /// Pushes what the table at `table` holds under the name, metamethods included, as `lua_getfield` would.
    void getFrom(lua_State* L, S32 table) const;
    /// Stores the value on top of the stack, which it pops, under the name in the table at `table`, as `lua_setfield`.
    void setIn(lua_State* L, S32 table) const;

private:
    const char* mText;
    mutable S32 mReference = 0;
    mutable U32 mInterpreter = 0;  ///< the number of the interpreter that holds the string; none is 0
};

/// The metamethod through which the host finds what scripts and classes look up.
extern const LuaName IndexName;
/// The function through which a script loads its modules.
extern const LuaName RequireName;

}  // namespace Vorn
