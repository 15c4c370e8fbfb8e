#pragma once

#include "vorn/core/base/types.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/script_context.h"
#include "vorn/core/script_limits/script_budget.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <optional>
#include <string>

struct lua_State;

namespace Vorn {

class LuaLimits;

/// One script with its private environment; the static half is the process's one interpreter.
///
/// It knows nothing of the game: a subclass adds the script's own globals in `prepareEnvironment`. Every operation
/// leaves alone what lies on the stack beneath its arguments, so a script may cause another script to run.
class LuaScriptRunner
{
public:
    /// The helper chunks that `runHelperInEnvironment` can run.
    static constexpr const char* RobotHelperKey = "robot_helper_functions";
    static constexpr const char* LevelgenHelperKey = "levelgen_helper_functions";

    /// As `runCmd`'s argument count: everything on the stack.
    static constexpr S32 WholeStack = -1;

    /// A constant of this type at namespace scope defines globals in every new interpreter, after the classes and
    /// libraries and before the helper scripts.
    struct GlobalsInstaller
    {
        explicit GlobalsInstaller(void (*install)(lua_State*));
    };

    /// Names the folder of the helper scripts and of the modules that scripts may `require`.
    static void setScriptingDir(const std::string& folder);

    /// Creates the interpreter. On failure it logs why, and no script will run.
    static bool startLua();
    static void shutdown();
    static bool isStarted();
    /// Counts the interpreters started, from 1, so that what refers into one can tell it from the next.
    static U32 getInterpreterNumber();
    static lua_State* getL();
    /// What a call into the scripts may spend. They return to the defaults with each new interpreter.
    static LuaLimits& getLimits();
    /// How much of the server's time each script takes. They return to the defaults with each new interpreter.
    static ScriptTimeShares& getTimeShares();

    static void clearScriptCache();

    /// Runs the scripts' timer callbacks that have come due: each script's in one call, in the order of their first.
    static void tickTimer(U32 elapsedMs);
    /// Says the gaps of the scripts' lines that have ended: at each tick, and while a suspended game stands still too.
    static void sayEndedLogGaps(U32 elapsedMs);

    /// A function for the timer: calls the function given second with the arguments after it, as a callback of the
    /// script of the environment given first, within that script's share; a script that it refuses memory is stopped.
    static S32 runCallback(lua_State* L);

    /// Drops every pending timer callback.
    static void initializeTimer();
    /// The environment of the script that calls, for the timer: the nearest script's function on the stack, or else the
    /// script whose call the game is running, where the script left no function of its own on the way (a tail call, a
    /// coroutine that one of the library's functions runs in).
    static S32 pushCallingScript(lua_State* L);
    /// For the timer: the call that runs the events of the script of the environment at that index, or of none, is
    /// that script's from now on, and is stopped when it takes the script past its share.
    static void nameTimedScript(lua_State* L, S32 environment);

    static void deleteScript(const std::string& key);

    LuaScriptRunner();

    /// The copy has the same file and arguments, but an id of its own and no environment yet.
    LuaScriptRunner(const LuaScriptRunner& other);
    LuaScriptRunner& operator=(const LuaScriptRunner&) = delete;
    virtual ~LuaScriptRunner();

    const std::string& getScriptId() const { return mScriptId; }
    /// What the script holds of its host, from the time that its environment is prepared until it is let go.
    ScriptBudget& getBudget() { return mBudget; }

    /// Gives the script a fresh copy of the global table, and of every table that it reaches.
    virtual bool prepareEnvironment();

    /// Stops a script that has failed. The runner must outlive the call.
    virtual void killScript() = 0;
    virtual const char* getErrorMessagePrefix() const { return "SCRIPT"; }

    /// Prepares the environment, runs the file and calls its "main". Returns whether all went well.
    bool runScript(bool cacheScript);
    bool loadScript(bool cacheScript);
    bool runMain();
    bool runMain(const Vector<std::string>& args);
    bool runString(const std::string& code);

    /// Calls a function of the script with the top values of the stack, which its results replace. Returns true when
    /// the call *failed*; the failure has then been reported and the script killed.
    bool runCmd(const LuaName& function, S32 resultCount, S32 argCount = WholeStack);

    bool hasFunction(const LuaName& function) const;

    /// Logs an error under this runner's prefix.
    [[gnu::format(printf, 2, 3)]] void logError(const char* format, ...) const;

protected:
    /// Makes the script's environment that of the function on top of the stack.
    void setEnvironment() const;
    void pushStackTracer() const;
    void setLuaArgs(const Vector<std::string>& args) const;

    /// Pops a value, such as an object pushed by `bindPush`, into a global of the script.
    void setSelf(const char* name) const;
    void setSelf(const LuaName& name) const;

    bool runHelperInEnvironment(const char* key, ScriptContext context);

    /// For a script that has been stopped: no later call finds its globals, and its share returns to the pool. When it
    /// holds much, that is freed at once, since it may have been stopped for filling its share.
    void releaseEnvironment();

    std::string mScriptName;  ///< The path of the script's file; empty for none.
    Vector<std::string> mScriptArgs;
    std::string mScriptId;
    ScriptType mScriptType = ScriptType::NotSet;

private:
    static const std::string& getScriptingDir();
    static void pushCachedChunk(const std::string& path);
    /// The runner whose environment is at the index, or null for an environment that is no runner's now.
    static LuaScriptRunner* findRunner(lua_State* L, S32 environment);
    /// Takes the timer events of the scripts that have ended out of the queue.
    static void forgetTimerEvents();
    /// Runs the due timer events of the script that comes first, and returns when the next event comes due, or nothing
    /// when the call fails.
    static std::optional<F64> runNextScriptsTimerEvents();

    /// Reports and stops a script that has taken more than its share of the server's time, once its call has ended.
    void stopForTakingTooMuchTime(ScriptTimeShares::Excess excess);

    void pushEnvironment() const;
    /// Pushes the function of that name from the script's environment. Pushes nothing when there is none.
    bool pushFunction(const LuaName& function) const;
    void forgetEnvironment();
    S32 runChunk(S32 errorHandler) const;
    void callFunction(const LuaName& function, S32 resultCount, S32 argCount) const;

    /// The script's environment, held in the registry of the interpreter of that number; 0 while it has none.
    S32 mEnvironment = 0;
    U32 mEnvironmentInterpreter = 0;
    ScriptBudget mBudget;
};

}  // namespace Vorn
