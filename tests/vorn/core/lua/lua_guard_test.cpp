/*
 * Native functions that throw different kinds of C++ exception are called from Lua, directly,
 * through pcall, and through a nested protected call, to see where each failure ends up. A refusal
 * or a script's own error can be caught by the script; a stop or another C++ exception passes
 * every protected call and ends the run. A second test follows the running script's kind through a
 * collection and a restart of the interpreter.
 */
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/script_limits/script_stop.h"

#include <new>
#include <stdexcept>

namespace Vorn::Test {
namespace {

using enum LuaArgType;

S32 runOutOfMemory(lua_State*)
{
    throw std::bad_alloc();
}

S32 failPlainly(lua_State*)
{
    throw std::runtime_error("plain failure");
}

S32 refuse(lua_State*)
{
    throw LuaException("Refused");
}

S32 stop(lua_State* L)
{
    return ScriptStop::stopScript(L, "Stopped");
}

/// Calls the function that it is given under its own protected call, as a game object's callback does.
S32 callBack(lua_State* L)
{
    // The call consumes the function it runs, so a copy is pushed and the argument stays at
    // position 1.
    lua_pushvalue(L, 1);
    // A script error comes back as a nonzero status and is turned into an ordinary return value
    // with a prefix. A stop never shows that prefix, because it does not return here.
    if (LuaHost::protectedCall(L, 0, 1) != 0)
        return LuaBase::returnString(L, "failed: " + LuaHost::popErrorText(L));
    // The single result that was asked for is on top of the stack, and a function that returns
    // nothing would yield nil.
    return 1;
}

const LuaStaticLibrary guardFunctions("Guard", {{"runOutOfMemory", runOutOfMemory},
                                                {"failPlainly", failPlainly},
                                                {"refuse", refuse},
                                                {"stop", stop},
                                                {"callBack", callBack, {{ANY}}}});

class LuaGuardTest : public ScriptTest
{};

TEST_F(LuaGuardTest, ExceptionsOfEveryKindLeaveTheScriptWithTheirText)
{
    // The game's refusal is the script's error; a stop, or a fault of the game's own code, ends the whole call.
    const std::pair<const char*, const char*> cases[] = {
        {"Guard.runOutOfMemory()", "exception: std::bad_alloc"},
        {"pcall(Guard.runOutOfMemory)", "exception: std::bad_alloc"},
        {"Guard.failPlainly()", "exception: plain failure"},
        {"return pcall(Guard.refuse)", "false Refused"},
        {"return Guard.callBack(function() Guard.refuse() end)", "failed: test:1: Refused"},
        {"return Guard.callBack(function() return select(2, pcall(Guard.refuse)) end)", "Refused"},
        {"Guard.callBack(function() Guard.stop() end)", "exception: Stopped"},
        {"pcall(Guard.callBack, function() pcall(Guard.stop) end)", "exception: Stopped"},
        {"return Guard.callBack(function() error('boom', 0) end)", "failed: boom"},
        {"return Guard.callBack(function() return 7 end)", "7"},
        {"return Guard.callBack(3)", "failed: attempt to call a number value"},
    };
    // Pairs of cases differ in one layer. Guard.refuse under pcall gives a plain false with its
    // text, while runOutOfMemory under the same pcall still ends the whole run.
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(run(code), expected) << code;
    // The interpreter must still run code after the failures above.
    EXPECT_EQ(run("return 1"), "1");
}

TEST_F(LuaGuardTest, TheRunningKindSurvivesCollectionAndANewInterpreter)
{
    lua_State* L = LuaScriptRunner::getL();
    EXPECT_EQ(LuaBase::getScriptContext(L), ScriptContext::Robot);
    LuaBase::setScriptContext(L, ScriptContext::Plugin);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(LuaBase::getScriptContext(L), ScriptContext::Plugin);
    lua_getfield(L, LUA_REGISTRYINDEX, "running_script_context");
    // The kind is kept in the registry as a plain number, 2 for Plugin, so a collection has
    // nothing to take away.
    EXPECT_EQ(lua_tointeger(L, -1), 2);
    lua_pop(L, 1);

    LuaScriptRunner::shutdown();
    ASSERT_TRUE(LuaScriptRunner::startLua());
    L = LuaScriptRunner::getL();
    for (S32 i = 0; i < 50; ++i) {  // fill the slots that the last interpreter's references used
        lua_newtable(L);
        luaL_ref(L, LUA_REGISTRYINDEX);
    }
    // The new interpreter starts at Robot again and does not carry over Plugin from the old one.
    EXPECT_EQ(LuaBase::getScriptContext(L), ScriptContext::Robot);
    LuaBase::setScriptContext(L, ScriptContext::Console);
    EXPECT_EQ(LuaBase::getScriptContext(L), ScriptContext::Console);
    // luaL_ref pops the tables that it stores, so reading and setting the kind must leave the
    // stack empty too.
    EXPECT_EQ(lua_gettop(L), 0);
    // The script's environment went with the closed interpreter and has to be built again in this
    // one.
    ASSERT_TRUE(script.prepareEnvironment());
}

}  // namespace
}  // namespace Vorn::Test
