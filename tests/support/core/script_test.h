#pragma once

#include "support/core/scratch_folder.h"
#include "support/qor/log_capture.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/lua/lua_script_runner.h"

#include <gtest/gtest.h>

namespace Vorn::Test {

/// Defines `collectWithoutFinalizers(drop)`, which calls `drop` and collects where the interpreter cannot call
/// finalizers: one level below the limit of nested calls, and one above it, where a collection skips every finalizer
/// that it meets. What `drop` let go of is then freed without them.
constexpr const char* FinalizerSkipper = R"(
    function collectWithoutFinalizers(drop)
        local bottom, acted = false, false
        local function nest()
            local ok = pcall(nest)
            if not ok then
                if not bottom then bottom = true error("up", 0) end
                if not acted then
                    acted = true
                    drop()
                    pcall(collectgarbage, "collect")
                    for _ = 1, 2000 do pcall(collectgarbage, "step") end
                end
            end
        end
        nest()
        collectgarbage("collect")
    end
)";

/// A script that belongs to no game.
class PlainScript : public LuaScriptRunner
{
public:
    explicit PlainScript(const std::string& path = "", const Vector<std::string>& args = {});

    using LuaScriptRunner::runHelperInEnvironment;

    void killScript() override { wasKilled = true; }

    /// Runs a chunk and gives its results joined by blanks, or "error: " or "exception: " and the message.
    std::string run(const std::string& code);

    template <typename Root>
    void setGlobal(const char* name, LuaBound<Root>* object)
    {
        bindPush(getL(), object);
        setSelf(name);
    }

    bool wasKilled = false;
};

/// An interpreter with the shipped helper scripts, and one script with its environment ready.
class ScriptTest : public ::testing::Test
{
protected:
    struct Case
    {
        std::string code;
        std::string expected;
    };

    void SetUp() override;
    void TearDown() override;

    std::string run(const std::string& code) { return script.run(code); }

    /// Each expression gives exactly the expected text.
    void expectValues(std::initializer_list<Case> cases);

    /// Each statement fails with a message that holds the expected text.
    void expectErrors(std::initializer_list<Case> cases);

    LogCapture log;
    ScratchFolder folder;
    PlainScript script;
};

}  // namespace Vorn::Test
