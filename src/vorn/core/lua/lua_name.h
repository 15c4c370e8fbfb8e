#pragma once

#include "vorn/core/base/types.h"

struct lua_State;

namespace Vorn {

/// A name that the host looks up in scripts again and again, such as that of an event handler. The interpreter keeps
/// the string, so that pushing it costs neither hashing nor a search of the interpreter's strings; a new interpreter
/// makes it anew. Each one should live as long as the program.
class LuaName
{
public:
    explicit constexpr LuaName(const char* text) : mText(text) {}
    LuaName(const LuaName&) = delete;
    LuaName& operator=(const LuaName&) = delete;

    const char* getText() const { return mText; }
    void push(lua_State* L) const;

private:
    const char* mText;
    mutable S32 mReference = 0;
    mutable U32 mInterpreter = 0;  ///< the number of the interpreter that holds the string; none is 0
};

}  // namespace Vorn
