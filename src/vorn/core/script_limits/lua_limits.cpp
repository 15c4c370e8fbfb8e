// The limits of one interpreter: making it, the shares that its scripts open, and the marks by which the game says
// what runs. A call from the game into the scripts is marked as it begins and ends: the clock starts with the outermost
// call, whose time all that it causes shares, and what the interpreter grew for it is given back as it ends. The thread
// that runs a script's instructions, and the account that what is allocated is charged to, are marked for as long as
// they hold, and each mark puts back the one before it as it ends.

#include "vorn/core/script_limits/lua_limits.h"

#include <lua.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace Vorn {
namespace {

/// The size of the texts that are joined when the interpreter opens, to make its buffer for joining.
constexpr std::size_t JoinBufferMarker = 1000;

}  // namespace

LuaLimits::LuaLimits() : mLedger(std::make_shared<ScriptBudget::Ledger>(DefaultMemoryLimit)) {}

lua_State* LuaLimits::newState()
{
    // What was known of an interpreter that these limits had before is gone with it.
    mTableOfTexts = mNewTable = mJoinBuffer = nullptr;
    mJoinBufferSize = 0;
    mTableOfTextsSize = 0;
    mLargeBlocks = {};
    mLargestPower = -1;
    mResizedBlocks.clear();
    mRunning = nullptr;
    mSharedTexts.clear();
    mLongestSharedText = 0;
    mSharedHolders = 0;
    mMayReachSharedHolders = false;
    mCompiling = 0;
    mOpening = true;
    lua_State* L = lua_newstate(allocate, this);
    mOpening = false;
    if (L) {
        // Joins two texts, so that the buffer is made now, at a size that nothing else has then.
        const std::string half(JoinBufferMarker / 2, 'j');
        mJoinBufferMarker = JoinBufferMarker;
        lua_pushfstring(L, "%s%s", half.c_str(), half.c_str());
        lua_pop(L, 1);
        mJoinBufferMarker = 0;
    }
    // Threads copy the hook of the thread that creates them, so every coroutine is covered as well.
    if (L)
        lua_sethook(L, checkTime, LUA_MASKCOUNT, getInstructionsPerCheck());
    return L;
}

LuaLimits* LuaLimits::of(lua_State* L)
{
    void* self = nullptr;
    return lua_getallocf(L, &self) == allocate ? static_cast<LuaLimits*>(self) : nullptr;
}

ScriptBudget LuaLimits::openBudget(ScriptType type)
{
    // The scripts that could have taken something from a shared holder have all ended, and no shared place keeps one.
    if (mSharedHolders == 0 && !mLedger->hasOpenScript())
        mMayReachSharedHolders = false;
    return ScriptBudget(mLedger, mLedger->getShareFor(type));
}

void LuaLimits::reserve(lua_State* L, std::size_t bytes)
{
    const LuaLimits* limits = of(L);
    if (limits && limits->wouldRefuse(bytes))
        lua_newuserdata(L, std::min(bytes, std::numeric_limits<std::size_t>::max() / 2));  // refused
}

LuaLimits::Running::Running(lua_State* thread) : mLimits(of(thread))
{
    if (!mLimits)
        return;
    mOuter = std::exchange(mLimits->mRunning, thread);
    mLimits->paceHook(thread);
}

LuaLimits::Running::~Running()
{
    if (!mLimits)
        return;
    mLimits->mRunning = mOuter;
    if (mOuter)
        mLimits->paceHook(mOuter);
}

LuaLimits::Call::Call(lua_State* L) : mLimits(of(L)), mState(L), mRunning(L)
{
    if (!mLimits)
        return;

    if (mLimits->mCallDepth++ == 0) {
        mLimits->mCallStart = Clock::now();
        mLimits->mGamesAtCallStart = mLimits->mLedger->getUsed(ScriptBudget::HostAccount);
    }
    mRefusalsAtStart = mLimits->mRefusalCount;
}

/// What filled the share is most likely garbage once the refused call has ended. It is collected there, in the time
/// and on the account of the call that was refused, which its script pays for: left to the next call, which may be
/// another script's or the game's own, a script refused in every tick had that call spend a whole collection for it.
LuaLimits::Call::~Call()
{
    if (!mLimits)
        return;

    --mLimits->mCallDepth;
    if (wasMemoryRefused() && std::exchange(mLimits->mCollectAfterRefusal, false))
        mLimits->collectProtected(mState);
    if (mLimits->mCallDepth == 0)
        mLimits->giveBackWhatTheCallGrew(mState);
}

bool LuaLimits::Call::wasMemoryRefused() const
{
    return mLimits && mLimits->mRefusalCount != mRefusalsAtStart;
}

LuaLimits::Compiling::Compiling(lua_State* L) : mLimits(of(L))
{
    if (mLimits)
        ++mLimits->mCompiling;
}

LuaLimits::Compiling::~Compiling()
{
    if (mLimits)
        --mLimits->mCompiling;
}

LuaLimits::ChargeTo::ChargeTo(lua_State* L, ScriptBudget::Account account)
    : mLimits(of(L)), mLogSource(ScriptBudget::logSourceOf(account))
{
    if (!mLimits)
        return;
    mOuter = std::exchange(mLimits->mCurrent, account);
    // The pace depends on the running script's share, so the next instruction keeps to the new one's.
    mLimits->paceRunning();
}

LuaLimits::ChargeTo::~ChargeTo()
{
    if (!mLimits)
        return;
    mLimits->mCurrent = mOuter;
    mLimits->paceRunning();
}

}  // namespace Vorn
