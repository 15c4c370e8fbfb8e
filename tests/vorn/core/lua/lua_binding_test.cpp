/*
 * Small C++ classes are bound to Lua and driven by scripts, to pin down which value stands for an
 * object, who owns it, and what remains when either side lets go. Thing keeps a count of live
 * instances, and the tests compare it after collections, shutdowns and refused allocations. The
 * global gAdopted holds an object taken over from a script, and gLastVoice watches the newest
 * shared one. Both outlive a single call, so the fixture releases the adopted object before it
 * checks that the count is back at zero.
 */
#include "support/core/script_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/lua_limits.h"

namespace Vorn::Test {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// Construction and copying both raise the count and destruction lowers it, so a leak or a double
// deletion shows up as a wrong number.
struct Thing : LuaBound<Thing>
{
    Thing() { ++count; }
    // The weight is not copied, so a copy starts at 0 whatever its source weighs; a test relies on
    // this to tell the two apart.
    Thing(const Thing& other) : LuaBound(other) { ++count; }
    ~Thing() override { --count; }

    S32 getWeight(lua_State* L) { return returnInt(L, weight); }

    S32 weight = 0;
    // Memory outside the object itself, whose size a script can change, for the test of memory
    // accounting.
    std::vector<S32> load;
    static inline S32 count = 0;
};

struct Voice : LuaBound<Voice>
{};

struct Crate : Thing
{};

/// Has no script class of its own.
struct SmallCrate : Crate
{};

struct TalkingCrate : Crate, Voice
{};

std::unique_ptr<Thing> gAdopted;
// Weak, so that watching a voice does not keep it alive and expiry shows that the script's share
// is gone.
std::weak_ptr<Voice> gLastVoice;

// The profile is the index of the argument list that matched: 0 for the empty list, 1 for the
// single integer. The argument may be read only in the second case.
std::unique_ptr<Crate> createCrate(lua_State* L, S32 profile)
{
    auto crate = std::make_unique<Crate>();
    crate->weight = profile == 1 ? getInt(L, 1) : -1;
    return crate;
}

std::shared_ptr<Voice> createVoice(lua_State*)
{
    auto voice = std::make_shared<Voice>();
    gLastVoice = voice;
    return voice;
}

// Ownership passes to gAdopted, and bindHold then ties the script's value to the object, so that a
// field such as label is still there after a collection.
S32 adopt(Thing&, lua_State* L)
{
    gAdopted.reset(bindCheck<Thing>(L, 1));
    bindHold(*gAdopted);
    return 0;
}

// Collects while a method is running. Called on a temporary, as in
// Crate.new():countAfterCollecting(), it shows that the receiver survives its own call.
S32 countAfterCollecting(Thing&, lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return returnInt(L, Thing::count);
}

/// A light userdata with the bits of the block of the value that it is given, as a script could make one.
S32 forgeFromBlock(Thing&, lua_State* L)
{
    lua_pushlightuserdata(L, lua_touserdata(L, 1));
    return 1;
}

/// Makes a crate with the script allowed this many bytes more than it holds now, and says whether that worked.
S32 makeWithinSpare(Thing&, lua_State* L)
{
    LuaLimits& limits = LuaScriptRunner::getLimits();
    ScriptBudget::Ledger& ledger = limits.getLedger();
    const ScriptBudget::Account account = limits.getCurrentAccount();
    const std::size_t share = ledger.getShare(account);
    const std::size_t spare = getInt(L, 1);
    // The constructor is looked up and garbage is collected before the share is lowered, so that
    // the spare bytes go to making the crate and not to the preparation.
    lua_getglobal(L, "Crate");
    lua_getfield(L, -1, "new");
    lua_gc(L, LUA_GCCOLLECT, 0);
    ledger.setShare(account, ledger.getUsed(account) + spare);
    // The protected call brings a refusal back here as a result, so the old share is restored on
    // either outcome, before anything more is pushed.
    const bool isMade = lua_pcall(L, 0, 0, 0) == 0;
    ledger.setShare(account, share);
    return returnBool(L, isMade);
}

S32 loadOrUnload(Thing& thing, lua_State* L)
{
    thing.load.resize(getInt(L, 1));
    // Shrinking a vector with resize alone keeps its capacity, so load(0) would free nothing
    // without this.
    thing.load.shrink_to_fit();
    return 0;
}

// Runs after construction with the constructor's arguments on the stack. Crate.new(5) starts with
// weight 5 and gains 1000 for one argument, giving 1005; Crate.new() stays at -1.
S32 finishCrate(Crate& crate, lua_State* L)
{
    crate.weight += 1000 * lua_gettop(L);
    return 0;
}

// The child comes first on purpose: classes register in any order.
const BoundClass<Crate, Thing> crateClass{
    "Crate",
    {createCrate, {{}, {INT}}},
    {
        {"kind", [](Crate&, lua_State* L) { return returnString(L, "crate"); }},
        {"__postctor", finishCrate, {{ANY}}},
    },
};

// Scripts know Thing as Item, and error messages use that name. Entries without an argument list
// take whatever they are given, as old:kind('unchecked') does, though the receiver is still
// checked.
const BoundClass<Thing> thingClass{
    "Item",
    refuseConstruction("Too abstract"),
    {
        {"getWeight", &Thing::getWeight},
        {"kind", [](Thing&, lua_State* L) { return returnString(L, "thing"); }},
        {"adopt", adopt, {{ITEM}}},
        {"countAfterCollecting", countAfterCollecting},
        {"forge", forgeFromBlock, {{ANY}}},
        {"makeWithinSpare", makeWithinSpare, {{INT}}},
        {"load", loadOrUnload, {{INT}}},
    },
};

const BoundClass<Voice> voiceClass("Voice", {createVoice, {}});

class LuaBindingTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        // The adopted object must go first, or it would still be counted in the check below.
        gAdopted.reset();
        ScriptTest::TearDown();
        EXPECT_EQ(Thing::count, 0);
    }
};

TEST_F(LuaBindingTest, AnObjectIsOneValueOfItsDeepestBoundClass)
{
    // SmallCrate is not bound itself, so its value takes the nearest bound base, Crate.
    SmallCrate crate;
    crate.weight = 7;
    script.setGlobal("a", &crate);
    // The label is set, the last reference dropped and a collection run; b.label still reads
    // 'mine' below, since fields last as long as the object and not as long as the script's
    // reference.
    run("a.label = 'mine'; a = nil; collectgarbage()");

    Crate copy(crate);
    script.setGlobal("a", &crate);
    script.setGlobal("b", &crate);
    script.setGlobal("copy", &copy);
    script.setGlobal<Thing>("none", nullptr);

    expectValues({
        {"rawequal(a, b), a == copy, none", "true false nil"},
        {"a:kind(), a:getWeight(), Item.metatable.kind(a)", "crate 7 thing"},
        {"b.label, copy.label", "mine nil"},
    });

    // Fields are shared, so one under a method's name would hide the method from every other script.
    expectErrors({{"copy.getWeight = 'own'", "'getWeight' is a method of Crate, and no field may take its name"},
                  {"copy.__postctor = 1", "'__postctor' is a method of Crate"}});
    expectValues({{"copy:getWeight(), copy:kind(), copy.label", "0 crate nil"}});
}

TEST_F(LuaBindingTest, AnObjectOfTwoFamiliesIsAValueInEach)
{
    TalkingCrate crate;
    // Each base has its own binding, so one object yields two unequal values, and a method of one
    // family refuses the other's value.
    script.setGlobal<Thing>("asThing", &crate);
    script.setGlobal<Voice>("asVoice", &crate);

    expectValues({{"asThing == asVoice, asThing:kind(), asVoice.kind", "false crate nil"}});
    expectErrors({{"asThing.kind(asVoice)", "Crate expected, got userdata"}});
}

TEST_F(LuaBindingTest, DeadObjectsAnswerNilAndLeaveNothingToASuccessor)
{
    std::optional<Crate> crate(std::in_place);
    script.setGlobal("old", &*crate);
    run("old.label = 'mine'");

    crate.emplace();  // at the same address
    script.setGlobal("new", &*crate);
    // The address is the same for both objects, so the old value must not reach the new one by it,
    // and the new one must not inherit the label.
    expectValues({{"old:getWeight(), old:kind('unchecked'), old.label", "nil nil nil"},
                  {"new == old, new.label, new:kind()", "false nil crate"}});

    run("new.label = 'mine'");
    // The object still exists here; marking it is enough to make its methods and fields answer
    // nil.
    bindSetDefunct(*crate);
    expectValues({{"new:kind(), new.label", "nil nil"}});

    // A weak table's keys still show a value that the collector has finished with.
    run("seen = setmetatable({}, {__mode = 'k'}); do local gone = Crate.new(); gone.label = 'mine'; seen[gone] = 1 "
        "end");
    run("collectgarbage(); for value in pairs(seen) do last = value end");
    expectValues({{"last.label, last:kind(), last.kind ~= nil", "nil nil true"}});
}

TEST_F(LuaBindingTest, ScriptsOwnWhatTheyMakeUntilItIsTakenOver)
{
    expectValues({{"Crate.new():getWeight(), Crate.new(5):getWeight()", "-1 1005"}});
    run("kept = Crate.new(); do local given = Crate.new(); given.label = 'given'; kept:adopt(given) end");
    run("Voice.new(); collectgarbage()");
    // The two are kept and the adopted crate; the unreferenced voice has been collected.
    EXPECT_EQ(Thing::count, 2);
    EXPECT_TRUE(gLastVoice.expired());

    script.setGlobal("again", gAdopted.get());
    // The third is the temporary crate on which the method is called.
    expectValues({{"again.label", "given"}, {"Crate.new():countAfterCollecting()", "3"}});

    run("voice = Voice.new()");
    const std::shared_ptr<Voice> share = gLastVoice.lock();
    LuaScriptRunner::shutdown();
    // Closing the interpreter destroys kept but not the adopted crate, which C++ owns, and gives
    // up the script's share of the voice.
    EXPECT_EQ(Thing::count, 1);
    EXPECT_EQ(share.use_count(), 1);
}

TEST_F(LuaBindingTest, AValueFreedWithoutItsFinalizerLetsGoOfItsObject)
{
    run(FinalizerSkipper);
    run("crate, voice = Crate.new(), Voice.new()");
    const std::shared_ptr<Voice> kept = gLastVoice.lock();
    // With finalizers bypassed, freeing the value's memory has to destroy the crate and drop the
    // share of the voice.
    run("collectWithoutFinalizers(function() crate, voice = nil, nil end)");
    EXPECT_EQ(Thing::count, 0);
    EXPECT_EQ(kept.use_count(), 1);

    // As the game may push an object that it shares, such as a menu's row, once more.
    script.setGlobal("again", kept.get());
    expectValues({{"again ~= nil, rawequal(again, again)", "true true"}});
}

TEST_F(LuaBindingTest, WhatAnObjectOfAScriptHoldsCountsAgainstTheScriptsMemory)
{
    const LuaLimits& limits = LuaScriptRunner::getLimits();
    constexpr S32 Count = 1 << 20;
    const std::size_t atStart = limits.getMemoryInUse();
    run("crate = Crate.new() crate:load(" + intToString(Count) + ")");
    // The load is 2^20 integers of four bytes, or 4 MiB. The checks below allow 1 MiB and 4 MiB
    // over the start, which leaves room for whatever else the script allocates.
    EXPECT_GT(limits.getMemoryInUse(), atStart + Count * sizeof(S32));

    run("crate:load(0)");
    EXPECT_LT(limits.getMemoryInUse(), atStart + Count);
    run("crate:load(" + intToString(Count) + ") crate = nil collectgarbage()");
    EXPECT_LT(limits.getMemoryInUse(), atStart + Count);
}

TEST_F(LuaBindingTest, AConstructorThatIsRefusedMemoryLeavesNoObject)
{
    // Every step of making a value in turn is the one refused.
    run(R"(
        crate = Crate.new()
        made = 0
        for spare = 0, 1000, 4 do
            if crate:makeWithinSpare(spare) then made = made + 1 end
        end
        collectgarbage()
    )");
    // The loop makes 251 attempts, so these bounds ensure that it saw both refusals and successes.
    expectValues({{"made > 0 and made < 250", "true"}});
    EXPECT_EQ(Thing::count, 1);
}

TEST_F(LuaBindingTest, WrongReceiversAndArgumentsAreErrors)
{
    run("crate = Crate.new()");
    // A light userdata is named a point in these messages, which is why the forged value is
    // refused as one.
    expectErrors({
        {"crate.getWeight()", "Item expected, got no value"},
        {"crate.getWeight(point.one)", "Item expected, got point"},
        {"crate.getWeight(crate:forge(crate))", "Item expected, got point"},
        {"crate.getWeight(gcvec.one)", "Item expected, got userdata"},
        {"crate:adopt(Voice.new())", "function Item::adopt()\nExpected:\n\tItem Object\n"},
        {"Crate.new({})", "Crate::constructor()\nExpected one of the following:\n\tEmpty parameter list\n\tInteger\n"},
        {"Item.new()", "error: test:1: Too abstract"},
        {"crate:__gc()", "a nil value"},
        {"Crate.metatable.kind = print", "Attempt to modify read-only table"},
    });
    expectValues({{"getmetatable(crate), Crate.metatable.__extends, crate:kind()", "false nil crate"}});
}

TEST_F(LuaBindingTest, RobotHelperGivesTheNameHookAlone)
{
    ASSERT_TRUE(script.runHelperInEnvironment(LuaScriptRunner::RobotHelperKey, ScriptContext::Robot));
    expectValues({{"getName(), main, onTick", "nil nil nil"}});
}

}  // namespace
}  // namespace Vorn::Test
