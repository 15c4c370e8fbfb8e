// The interpreter's memory, charged to the scripts. Every block carries the account that it is charged to, one at a
// time from when it is made until it goes, and its bytes count there and nowhere else; what the game holds for a script
// counts on its account besides. So a script's share bounds all that it holds. Only a new block or one that grows,
// within a call from the game, is ever refused.

#include "vorn/core/script_limits/lua_limits.h"

#include <lua.hpp>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Vorn {
namespace {

/// Each block carries the account of its script just past its end, where no alignment is owed: the interpreter gives
/// the size of every block that it frees or resizes, so the tag is found without a table of blocks.
constexpr std::size_t TagSize = sizeof(ScriptBudget::Account);

ScriptBudget::Account readTag(const void* block, std::size_t size)
{
    ScriptBudget::Account account = 0;
    std::memcpy(&account, static_cast<const char*>(block) + size, TagSize);
    return account;
}

void writeTag(void* block, std::size_t size, ScriptBudget::Account account)
{
    std::memcpy(static_cast<char*>(block) + size, &account, TagSize);
}

}  // namespace

/// A new block is charged to the script that runs; one that grows or shrinks stays with the account that made it, and
/// one that goes is refunded there, whoever runs then, as when the collector frees one script's garbage during
/// another's call. The interpreter's own blocks, such as its stack, and the shared helpers' tables grow for whoever
/// runs: charged whole to the one that grows them, an innocent robot would pay for what a hoarder made. Its table of
/// texts is made anew rather than grown, and is known by its sizes, so it stays the game's as well; its buffer for
/// joining texts goes to whoever grows it. The interpreter cannot recover from a refused shrink, and the game's own
/// allocations between calls run outside any protected call, where a refusal would be fatal; so neither is ever
/// refused.
void* LuaLimits::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& limits = *static_cast<LuaLimits*>(self);
    ScriptBudget::Ledger& ledger = *limits.mLedger;
    if (limits.mNewTable)
        limits.settleTableOfTexts(
            newSize == 0 &&
            ((block == limits.mTableOfTexts && oldSize == limits.mTableOfTextsSize) || (limits.mOpening && !block)));

    const ScriptBudget::Account oldAccount = block ? readTag(block, oldSize) : ScriptBudget::HostAccount;
    const std::size_t oldBytes = block ? oldSize + TagSize : 0;
    const bool wasResized = block && limits.isResizedBlock(block, oldSize);
    if (block) {
        limits.countLargeBlock(block, oldSize, oldAccount, false, wasResized);
        limits.mTextBounds.forgetTextsIn(block, oldSize);
    }
    if (newSize == 0) {
        if (block && block == limits.mJoinBuffer)
            limits.setJoinBuffer(nullptr, 0);
        if (block)
            limits.forgetSharedTextsIn(block, oldSize);
        std::free(block);
        if (block)
            ledger.give(oldAccount, oldBytes);
        limits.mMemoryInUse -= oldBytes;
        return nullptr;
    }

    const bool grows = newSize > oldSize || !block;
    const bool isJoinBuffer = block && block == limits.mJoinBuffer;
    ScriptBudget::Account newAccount = block && !(isJoinBuffer && grows) ? oldAccount : limits.mCurrent;
    const std::size_t newBytes = newSize + TagSize;
    const std::size_t needed = newAccount == oldAccount ? newBytes - oldBytes : newBytes;
    // A block that may be the table of texts made anew is charged to the game when the script has no room for it, and
    // moved to the script at the next call of the allocator unless the old table is freed then. A table half as large
    // is never refused, since the old one goes at once.
    const bool mayBeTable = !block && limits.mayBeTableOfTexts(newSize);
    if (mayBeTable && !ledger.hasRoom(newAccount, newBytes) &&
        ledger.getUsed(newAccount) <= ledger.getShare(newAccount) &&
        (newSize < limits.mTableOfTextsSize || ledger.hasRoom(ScriptBudget::HostAccount, newBytes)))
        newAccount = ScriptBudget::HostAccount;
    if (grows && limits.mCallDepth > 0 && !ledger.hasRoom(newAccount, needed) &&
        !(mayBeTable && newAccount == ScriptBudget::HostAccount && newSize < limits.mTableOfTextsSize)) {
        ++limits.mRefusalCount;
        limits.mCollectAfterRefusal = true;
        if (block)
            limits.countLargeBlock(block, oldSize, oldAccount, true, wasResized);
        return nullptr;
    }

    // Where the block was, which is all that its shared texts are known by once it has moved.
    const auto oldAddress = reinterpret_cast<std::uintptr_t>(block);
    void* resized = std::realloc(block, newBytes);
    if (!resized) {
        if (block)
            limits.countLargeBlock(block, oldSize, oldAccount, true, wasResized);
        return nullptr;
    }
    if (oldAddress != 0)
        limits.forgetSharedTextsIn(reinterpret_cast<const void*>(oldAddress), oldSize);
    writeTag(resized, newSize, newAccount);
    // Taken first, so that a closed account whose last block is resized never looks empty, and free for another.
    ledger.take(newAccount, newBytes);
    if (block)
        ledger.give(oldAccount, oldBytes);
    limits.mMemoryInUse = limits.mMemoryInUse - oldBytes + newBytes;
    if (isJoinBuffer || (!block && newSize == limits.mJoinBufferMarker))
        limits.setJoinBuffer(resized, newSize);
    limits.countLargeBlock(resized, newSize, newAccount, true, block != nullptr);
    if (mayBeTable) {
        limits.mNewTable = resized;
        limits.mNewTableSize = newSize;
        limits.mNewTableFor = limits.mCurrent;
        limits.mNewTableChargedTo = newAccount;
        limits.mNewTableWhileCompiling = limits.mCompiling > 0;
    } else if (!block && limits.mCompiling > 0) {
        limits.shareCompiledBlock(resized, newSize);
    }
    if (grows && !limits.mWantsCollection && ledger.meritsCollection(newAccount))
        limits.mWantsCollection = true;
    return resized;
}

bool LuaLimits::mayBeTableOfTexts(std::size_t size) const
{
    if (!std::has_single_bit(size))
        return false;
    // The first table is made while the interpreter opens, with a free of no block after it, as some other first
    // blocks have; the last such is the table.
    if (mOpening)
        return true;
    return mTableOfTexts && (size == 2 * mTableOfTextsSize || 2 * size == mTableOfTextsSize);
}

void LuaLimits::settleTableOfTexts(bool isTable)
{
    void* const table = std::exchange(mNewTable, nullptr);
    ScriptBudget::Ledger& ledger = *mLedger;
    const ScriptBudget::Account owner = isTable ? ScriptBudget::HostAccount : mNewTableFor;
    if (owner != mNewTableChargedTo) {
        const std::size_t bytes = mNewTableSize + TagSize;
        ledger.take(owner, bytes);
        ledger.give(mNewTableChargedTo, bytes);
        countLargeBlock(table, mNewTableSize, mNewTableChargedTo, false, false);
        writeTag(table, mNewTableSize, owner);
        countLargeBlock(table, mNewTableSize, owner, true, false);
        if (!isTable && ledger.getUsed(owner) > ledger.getShare(owner))
            mOverdrawn = owner;
    }
    if (isTable) {
        mTableOfTexts = table;
        mTableOfTextsSize = mNewTableSize;
    } else if (mNewTableWhileCompiling) {
        shareCompiledBlock(table, mNewTableSize);
    }
}

bool LuaLimits::takeOverdrawn()
{
    // The table is made anew within one call of the interpreter's, so a block still unsettled between two is none.
    if (mNewTable)
        settleTableOfTexts(false);
    // Only while it is still past its share: once the block is freed, the account may serve another script.
    if (mOverdrawn == ScriptBudget::HostAccount || mOverdrawn != mCurrent ||
        mLedger->getUsed(mOverdrawn) <= mLedger->getShare(mOverdrawn))
        return false;
    mOverdrawn = ScriptBudget::HostAccount;
    return true;
}

void LuaLimits::countHeld(ScriptBudget::Account account, std::ptrdiff_t bytes)
{
    if (bytes >= 0)
        mLedger->take(account, static_cast<std::size_t>(bytes));
    else
        mLedger->give(account, static_cast<std::size_t>(-bytes));
    mMemoryInUse += bytes;
}

void LuaLimits::noteCollection()
{
    mLedger->noteCollection();
    mWantsCollection = false;
}

/// A script's garbage counts against its share until the collector frees it, and the collector paces itself by the
/// whole interpreter: a small share may fill with garbage long before it comes round. So a script whose share is
/// nearly full has a collection of its own, between two of its instructions, before it is refused.
void LuaLimits::collectIfMerited(lua_State* L)
{
    if (!mWantsCollection)
        return;
    lua_gc(L, LUA_GCCOLLECT, 0);
    noteCollection();
}

void LuaLimits::collectProtected(lua_State* L)
{
    // A collection calls the finalizers, whose stack may grow; inside another call of the game's, that can be refused,
    // and the error must end the collection rather than leave through the game's code.
    const auto collect = [](lua_State* state) {
        lua_gc(state, LUA_GCCOLLECT, 0);
        return 0;
    };
    if (lua_cpcall(L, collect, nullptr) != 0)
        lua_pop(L, 1);
    noteCollection();
}

/// Every call from the game runs on the interpreter's one stack, which is the game's block and grows for whoever
/// recurses deeply; it shrinks only as collections find it mostly unused, by half at each. So a call that left the game
/// holding much more than when it began collects, in its own time, until the game's part is back or stops shrinking:
/// else a robot that recursed once, or was stopped for it, left the game holding many megabytes that no share counted.
void LuaLimits::giveBackWhatTheCallGrew(lua_State* L)
{
    constexpr std::size_t MuchGrowth = std::size_t{1} << 20;
    // Enough halvings to bring the largest stack that the limit allows back to a few kilobytes.
    constexpr S32 MostCollections = 16;
    std::size_t held = mLedger->getUsed(ScriptBudget::HostAccount);
    for (S32 i = 0; i < MostCollections && held > mGamesAtCallStart + MuchGrowth; ++i) {
        collectProtected(L);
        const std::size_t left = mLedger->getUsed(ScriptBudget::HostAccount);
        if (left >= held)
            return;
        held = left;
    }
}

}  // namespace Vorn
