#include "support/core/script_test.h"
#include "support/core/thread_clock.h"
#include "vorn/core/base/string_utils.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

namespace Vorn::Test {
namespace {

/// The interpreter's hash of a text: seeded by its length, it mixes in one byte in every (length / 32 + 1) from the
/// end. Texts of 32 to 63 bytes that differ only in the other bytes share one hash.
U32 textHash(std::string_view text)
{
    U32 hash = static_cast<U32>(text.size());
    const std::size_t step = (text.size() >> 5) + 1;
    for (std::size_t left = text.size(); left >= step; left -= step)
        hash ^= (hash << 5) + (hash >> 2) + static_cast<unsigned char>(text[left - 1]);
    return hash;
}

/// Holds in the registry `count` texts of 32 to 39 bytes whose hashes agree with that of `name` in the bits that pick
/// its list in the interpreter's table of texts while the table has at most 65,536 lists: a script can make such texts
/// with a few templates, and keep them in its share.
void holdTextsAimedAt(lua_State* L, const char* name, S32 count)
{
    constexpr U32 ListBits = 0xFFFF;
    constexpr std::size_t ShortestHashedInPart = 32;
    constexpr std::size_t Lengths = 8;
    U64 seed = 0x9E3779B97F4A7C15;
    const auto nextLetter = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<char>('A' + seed % 26);
    };

    const U32 aim = textHash(name) & ListBits;
    std::vector<std::string> templates;
    for (std::size_t length = ShortestHashedInPart; length < ShortestHashedInPart + Lengths; ++length) {
        std::string text(length, 'x');
        do {
            for (std::size_t hashed = length - 1; hashed >= 1 && hashed < length; hashed -= 2)
                text[hashed] = nextLetter();
        } while ((textHash(text) & ListBits) != aim);
        templates.push_back(text);
    }

    lua_createtable(L, count, 0);
    for (S32 i = 0; i < count; ++i) {
        std::string text = templates[i % Lengths];
        // The bytes at even places from the end are not hashed.
        for (S32 digit = 0, rest = i / Lengths; digit < 4; ++digit, rest /= 26)
            text[text.size() - 2 - 2 * digit] = static_cast<char>('a' + rest % 26);
        lua_pushlstring(L, text.data(), text.size());
        lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, "aimed texts");
}

void dropHeldTexts(lua_State* L)
{
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "aimed texts");
    lua_gc(L, LUA_GCCOLLECT, 0);
}

double fastestSeconds(const std::function<void()>& work)
{
    double fastest = 1e9;
    for (S32 round = 0; round < 3; ++round) {
        const auto start = ThreadClock::now();
        work();
        fastest = std::min(fastest, std::chrono::duration<double>(ThreadClock::now() - start).count());
    }
    return fastest;
}

using LuaNameTest = ScriptTest;

// A list of 10,000 texts costs every search of it some 10 us, which would make the game's work below ten to a hundred
// times as slow as it is.
TEST_F(LuaNameTest, TheGamesWorkCostsTheSameWhereverAScriptsTextsCrowdTheInterpreter)
{
    constexpr S32 CrowdSize = 10000;
    struct Work
    {
        const char* aimedAt;
        std::function<void()> run;
    };
    lua_State* L = LuaScriptRunner::getL();
    run("p = point.new(1, 2); v = gcvec.new(1, 2)");
    run("Timer:scheduleRepeating(function() return true end, 1)");
    const Work works[] = {
        {"point", [&] { run("for _ = 1, 2000 do local _ = type(p) end"); }},
        {"gcvec.vec", [&] { run("for _ = 1, 1000 do local _ = v + v end"); }},
        {"timer_runs_for",
         [] {
             for (S32 tick = 0; tick < 500; ++tick)
                 LuaScriptRunner::tickTimer(1);
         }},
        {"_tick",
         [] {
             for (S32 tick = 0; tick < 500; ++tick)
                 LuaScriptRunner::tickTimer(1);
         }},
    };

    for (const Work& work : works) {
        const double alone = fastestSeconds(work.run);
        holdTextsAimedAt(L, work.aimedAt, CrowdSize);
        const double crowded = fastestSeconds(work.run);
        dropHeldTexts(L);
        EXPECT_LT(crowded, 3 * alone + 0.002) << work.aimedAt << ": " << crowded << " s, alone " << alone << " s";
    }
    EXPECT_FALSE(log.contains("Error")) << log.text();
}

// A script that starts in play, such as a robot that a player adds, names the globals and metamethods of its
// environment: a list of 50,000 texts, a tenth of what a generator's share holds, costs each search of it some 0.05 ms,
// which made a start take three to seven times as long.
TEST_F(LuaNameTest, AScriptStartsInTheSameTimeWhereverAScriptsTextsCrowdTheInterpreter)
{
    constexpr S32 CrowdSize = 50000;
    lua_State* L = LuaScriptRunner::getL();
    const auto startScripts = [] {
        for (S32 i = 0; i < 60; ++i) {
            PlainScript started("started.lua", {"1"});
            ASSERT_TRUE(started.prepareEnvironment());
            EXPECT_EQ(started.run("return type(math.floor), type(string.len), type(table.insert)"),
                      "function function function");
        }
    };
    for (const char* name : {"__index", "__newindex", "_G", "require", "_LOADED"}) {
        const double alone = fastestSeconds(startScripts);
        holdTextsAimedAt(L, name, CrowdSize);
        const double crowded = fastestSeconds(startScripts);
        dropHeldTexts(L);
        EXPECT_LT(crowded, 2 * alone + 0.001) << name << ": " << crowded << " s, alone " << alone << " s";
    }
    EXPECT_FALSE(log.contains("Error")) << log.text();
}

}  // namespace
}  // namespace Vorn::Test
