// The static half of LuaScriptRunner: the process's one interpreter, and what all scripts share in it.

#include "vorn/core/lua/lua_script_runner.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_class.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/script_limits/library_pace.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_object_counts.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <memory>
#include <optional>

namespace Vorn {
namespace {

// The registry keeps cached chunks from being collected, so their number is bounded.
constexpr S32 MaxCachedScripts = 17;

// The base library must come before `point`: luaopen_point replaces the global `type` that the
// base library defines, and in the other order points would report themselves as userdata. The
// array needs no closing null entry, since openLibraries walks it by its size.
constexpr luaL_Reg Libraries[] = {
    {"", luaopen_base},
    {LUA_LOADLIBNAME, luaopen_package},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_IOLIBNAME, luaopen_io},
    {LUA_OSLIBNAME, luaopen_os},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_MATHLIBNAME, luaopen_math},
    {"point", luaopen_point},
    {"gcvec", luaopen_gcvec},
    {LUA_DBLIBNAME, luaopen_debug},
};

/// Made afresh with each interpreter, which it must outlive.
std::unique_ptr<LuaLimits> gLimits;
std::unique_ptr<ScriptTimeShares> gTimeShares;
lua_State* gState = nullptr;
// Goes up with each start and is not reset by shutdown, so a registry reference noted under an
// older number is recognised as stale. The first interpreter gets 1, which leaves 0 to mean none.
U32 gInterpreterNumber = 0;
std::optional<std::string> gScriptingDir;

/// The files whose compiled chunks the registry keeps, oldest first.
Vector<std::string> gCachedScripts;

// Built on first use, because a GlobalsInstaller with static lifetime in another source file may
// be constructed before this file's own variables.
std::vector<void (*)(lua_State*)>& globalsInstallers()
{
    static std::vector<void (*)(lua_State*)> installers;
    return installers;
}

/// The prefix keeps a file name from colliding with the registry's other keys.
std::string cacheKey(const std::string& path)
{
    return "chunk:" + path;
}

// Runs on an error outside any protected call. It throws because the interpreter ends the process
// once a panic function returns; during start-up, startLua catches the exception.
S32 panic(lua_State* L)
{
    const std::string message = LuaHost::popErrorText(L);
    Qor::logMessageAll("Fatal error running Lua code: %s.  Possibly out of memory?  Shutting down Quarkblitz.",
                       message.c_str());
    throw LuaException(message);
}

void openLibraries(lua_State* L)
{
    for (const luaL_Reg& library : Libraries) {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    LuaHost::guardStandardLibraries(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    LuaHost::installRequire(L, LUA_GLOBALSINDEX, -1, *gScriptingDir);
    lua_pop(L, 1);
}

// Stands behind every loose function: upvalue 1 is the profile, upvalue 2 the name of its library.
// The arguments are validated before the bound function sees them.
S32 callStaticFunction(lua_State* L)
{
    const auto* profile = static_cast<const LuaStaticFunctionProfile*>(lua_touserdata(L, lua_upvalueindex(1)));
    LuaBase::validateArgs(L, profile->argList, lua_tostring(L, lua_upvalueindex(2)), profile->functionName);
    return profile->function(L);
}

void registerLooseFunctions(lua_State* L)
{
    for (auto& [library, profiles] : getStaticFunctionProfiles()) {
        // Both branches leave one table on the stack, the globals or a new library, so the same
        // loop fills either and one pop clears it. The second push is the copy that lua_setglobal
        // consumes.
        if (library == "global") {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        } else {
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setglobal(L, library.c_str());
        }

        for (LuaStaticFunctionProfile& profile : profiles) {
            // The closure holds the profile's address, so the profiles must not move while the
            // interpreter lives.
            lua_pushlightuserdata(L, &profile);
            lua_pushstring(L, library.c_str());
            lua_pushcclosure(L, LuaHost::guarded<callStaticFunction>, 2);
            lua_setfield(L, -2, profile.functionName);
        }
        lua_pop(L, 1);
    }

    // The first statement copies whatever getRandomNumber is at this moment, so it must follow the
    // registration above; a nil there would remove math.random. A failed statement leaves its
    // message on the stack, which the pop clears.
    for (const char* statement : {"math.random = getRandomNumber", "math.tau = math.pi * 2"})
        if (luaL_dostring(L, statement))
            lua_pop(L, 1);
}

void loadCompileRunHelper(lua_State* L, const char* fileName)
{
    const std::string path = joinDir(*gScriptingDir, fileName);
    LuaHost::compileFile(L, path);
    if (LuaHost::protectedCall(L, 0, 0) != 0)
        throw LuaException("Error running " + path + ": " + LuaHost::popErrorText(L));
}

// The file is only compiled here, not run: its chunk waits in the registry under `key`.
void loadCompileSaveHelper(lua_State* L, const char* fileName, const char* key)
{
    LuaHost::compileFile(L, joinDir(*gScriptingDir, fileName));
    lua_setfield(L, LUA_REGISTRYINDEX, key);
}

// The panic function comes first, so that an unprotected error in a later step becomes an
// exception. Libraries, classes and loose functions are in place before the helper scripts run.
// Every step must leave the stack as it found it, which the assertion at the end checks.
void configure(lua_State* L)
{
    lua_atpanic(L, panic);
    openLibraries(L);
    LuaClass::registerClasses(L);
    registerLooseFunctions(L);
    for (const auto install : globalsInstallers())
        install(L);

    loadCompileRunHelper(L, "lua_helper_functions.lua");
    loadCompileRunHelper(L, "timer.lua");
    loadCompileSaveHelper(L, "robot_helper_functions.lua", LuaScriptRunner::RobotHelperKey);
    loadCompileSaveHelper(L, "levelgen_helper_functions.lua", LuaScriptRunner::LevelgenHelperKey);
    loadCompileRunHelper(L, "sandbox.lua");
    QOR_ASSERT(lua_gettop(L) == 0 || LuaBase::dumpStack(L), "Stack not cleared!");
}

}  // namespace

// An installer registered after startLua takes effect only with the next interpreter.
LuaScriptRunner::GlobalsInstaller::GlobalsInstaller(void (*install)(lua_State*))
{
    globalsInstallers().push_back(install);
}

void LuaScriptRunner::setScriptingDir(const std::string& folder)
{
    gScriptingDir = folder;
}

const std::string& LuaScriptRunner::getScriptingDir()
{
    QOR_ASSERT(gScriptingDir, "Must set scripting folder before starting Lua interpreter!");
    return *gScriptingDir;
}

bool LuaScriptRunner::startLua()
{
    QOR_ASSERT(!gState, "L should not have been created yet!");
    QOR_ASSERT(gScriptingDir, "Must set scripting folder before starting Lua interpreter!");

    // Before any script runs, so that none can make the library look faster or slower than it is.
    LibraryPace::measureOnce();
    try {
        gLimits = std::make_unique<LuaLimits>();
        gTimeShares = std::make_unique<ScriptTimeShares>();
        gLimits->watchTimeShares(gTimeShares.get());
        gState = gLimits->newState();
        ++gInterpreterNumber;
        ScriptObjectCounts::startAnew();
        if (!gState)
            throw LuaException("Could not instantiate the Lua interpreter.");
        configure(gState);
        return true;
    } catch (const LuaException& exception) {
        Qor::logMessage(Qor::LogError, "=====FATAL LUA ERROR=====\n%s\n=========================", exception.what());
        // Also clears up a half-finished start: if newState returned null, lua_close is skipped
        // and the rest is still released.
        shutdown();
        return false;
    }
}

void LuaScriptRunner::shutdown()
{
    // Closing deletes the objects that scripts own, and those may still ask for the interpreter.
    if (gState)
        lua_close(gState);
    gState = nullptr;
    LuaProxy::closeAll();
    // Must follow lua_close, which frees its blocks through the allocator of these limits.
    gLimits.reset();
    gTimeShares.reset();
    // The chunks went with the registry. A path left here would make pushCachedChunk skip
    // compiling in the next interpreter and push nil.
    gCachedScripts.clear();
}

bool LuaScriptRunner::isStarted()
{
    return gState != nullptr;
}

U32 LuaScriptRunner::getInterpreterNumber()
{
    return gInterpreterNumber;
}

lua_State* LuaScriptRunner::getL()
{
    QOR_ASSERT(gState, "L not yet instantiated!");
    return gState;
}

LuaLimits& LuaScriptRunner::getLimits()
{
    QOR_ASSERT(gLimits, "L not yet instantiated!");
    return *gLimits;
}

ScriptTimeShares& LuaScriptRunner::getTimeShares()
{
    QOR_ASSERT(gTimeShares, "L not yet instantiated!");
    return *gTimeShares;
}

// Takes the registry key itself, so callers with a cached file's path must pass it through
// cacheKey.
void LuaScriptRunner::deleteScript(const std::string& key)
{
    if (!gState)
        return;

    lua_pushnil(gState);
    lua_setfield(gState, LUA_REGISTRYINDEX, key.c_str());
}

void LuaScriptRunner::pushCachedChunk(const std::string& path)
{
    lua_State* L = getL();
    // A hit does not move the path within the list, so chunks leave by the age of their
    // compilation, not by their last use.
    if (!gCachedScripts.contains(path)) {
        LuaHost::compileFile(L, path);
        lua_setfield(L, LUA_REGISTRYINDEX, cacheKey(path).c_str());
        gCachedScripts.push_back(path);
    }
    // The 18th file brings the list to 18, so the front one goes and 17 remain. The path just
    // added is at the back and cannot be the one dropped.
    if (gCachedScripts.size() > MaxCachedScripts) {
        deleteScript(cacheKey(gCachedScripts.front()));
        gCachedScripts.erase(0);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, cacheKey(path).c_str());
}

void LuaScriptRunner::clearScriptCache()
{
    for (const std::string& path : gCachedScripts)
        deleteScript(cacheKey(path));
    gCachedScripts.clear();
}

// Leaves exactly one value on the stack of `L`, which is nil when no script can be named.
S32 LuaScriptRunner::pushCallingScript(lua_State* L)
{
    LuaProxy::callingScript(L);
    if (!lua_isnil(L, -1))
        return 1;

    lua_pop(L, 1);
    // An environment is kept as a registry reference, which means nothing in another interpreter;
    // hence the comparison of interpreter numbers before it is used.
    const LuaScriptRunner* running = gTimeShares ? gTimeShares->getRunningScript() : nullptr;
    // On the stack of the thread that asks, which may be a coroutine's.
    if (running && running->mEnvironmentInterpreter == gInterpreterNumber)
        lua_rawgeti(L, LUA_REGISTRYINDEX, running->mEnvironment);
    else
        lua_pushnil(L);
    return 1;
}

}  // namespace Vorn
