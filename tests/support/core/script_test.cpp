/*
 * Runs Lua chunks in a script's environment and turns their outcome into one string, which the
 * fixture compares with what a test expects. SetUp() starts the interpreter before it prepares the
 * script, and TearDown() checks that the stack is empty before shutting it down.
 */
#include "support/core/script_test.h"

#include "support/core/installation.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_host.h"

namespace Vorn::Test {

PlainScript::PlainScript(const std::string& path, const Vector<std::string>& args)
{
    mScriptName = path;
    mScriptArgs = args;
}

std::string PlainScript::run(const std::string& code)
{
    lua_State* L = getL();
    const LuaHost::StackGuard guard(L);
    // Results are counted from here, so whatever lay on the stack before is not taken for one.
    const S32 base = lua_gettop(L);

    if (LuaHost::compile(L, code, "=test") != 0)
        return "error: " + LuaHost::popErrorText(L);
    setEnvironment();

    try {
        const LuaLimits::ChargeTo charge(L, getBudget());
        // LUA_MULTRET keeps all results of the chunk, however many there are.
        if (LuaHost::protectedCall(L, 0, LUA_MULTRET) != 0)
            return "error: " + LuaHost::popErrorText(L);
    } catch (const LuaException& exception) {
        return std::string("exception: ") + exception.what();
    }

    Vector<std::string> results;
    // Each round leaves the stack as it found it, so the top stays the last result. `return 1,
    // nil` gives "1 nil".
    for (S32 i = base + 1; i <= lua_gettop(L); ++i) {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        results.push_back(LuaBase::getString(L, -1));
        lua_pop(L, 1);
    }
    return joinStrings(results, " ");
}

void ScriptTest::SetUp()
{
    LuaScriptRunner::setScriptingDir(installedPath("scripts"));
    ASSERT_TRUE(LuaScriptRunner::startLua());
    ASSERT_TRUE(script.prepareEnvironment());
}

void ScriptTest::TearDown()
{
    // A test may have shut the interpreter down itself, and then there is no stack to look at.
    if (LuaScriptRunner::isStarted()) {
        EXPECT_EQ(lua_gettop(LuaScriptRunner::getL()), 0) << "something was left on the stack";
    }
    LuaScriptRunner::shutdown();
}

void ScriptTest::expectValues(std::initializer_list<Case> cases)
{
    for (const Case& row : cases)
        EXPECT_EQ(run("return " + row.code), row.expected) << row.code;
}

void ScriptTest::expectErrors(std::initializer_list<Case> cases)
{
    for (const Case& row : cases) {
        const std::string outcome = run(row.code);
        // The prefix is needed as well as the text, so a chunk that merely returns the expected
        // words does not pass as failed.
        const bool failed = outcome.starts_with("error: ") || outcome.starts_with("exception: ");
        EXPECT_TRUE(failed && outcome.find(row.expected) != std::string::npos) << row.code << " gave " << outcome;
    }
}

}  // namespace Vorn::Test
