#pragma once

#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_script_runner.h"

namespace Vorn {

/// Puts the running-script context back as it was, for code that runs scripts and may itself have been called by one.
/// The interpreter must exist.
class ScriptContextScope
{
public:
    ScriptContextScope() : mContext(LuaBase::getScriptContext(LuaScriptRunner::getL())) {}
    ~ScriptContextScope() { LuaBase::setScriptContext(LuaScriptRunner::getL(), mContext); }

    ScriptContextScope(const ScriptContextScope&) = delete;
    ScriptContextScope& operator=(const ScriptContextScope&) = delete;

private:
    ScriptContext mContext;
};

}  // namespace Vorn
