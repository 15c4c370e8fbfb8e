/*
 * Keeps the list of awake objects and walks a batch of them through their idle, highest list stamp
 * first. `add` fills the queue, the first `takeNext` sorts it, and objects that wake later go into
 * a heap that is merged with it. Passes under way form a chain from `sInnermost` through `mOuter`,
 * which the static notes follow so that outer passes hear of destroyed and woken objects too. A
 * nested pass must therefore end before the one around it.
 */
#include "vorn/game/world/idle_pass.h"

#include "vorn/game/world/grid_database.h"
#include "vorn/game/world/qb_object.h"

#include <algorithm>
#include <limits>

namespace Vorn {
namespace {

constexpr auto isOlder = [](const IdlePass::Entry& a, const IdlePass::Entry& b) { return a.stamp < b.stamp; };
constexpr auto isNewer = [](const IdlePass::Entry& a, const IdlePass::Entry& b) { return a.stamp > b.stamp; };

}  // namespace

AwakeObjects::~AwakeObjects()
{
    for (QbObject* object : mObjects)
        object->mAwakeEntry.clear();
}

void AwakeObjects::add(QbObject& object)
{
    QbObject::AwakeEntry& entry = object.mAwakeEntry;
    if (entry.list == this)
        return;
    if (entry.list)
        entry.list->remove(object);
    entry.list = this;
    entry.slot = mObjects.size();
    mObjects.push_back(&object);
}

void AwakeObjects::remove(QbObject& object)
{
    QbObject::AwakeEntry& entry = object.mAwakeEntry;
    if (entry.list != this)
        return;
    // The last object fills the gap, so nothing else has to shift: removing A from A, B, C leaves
    // C, B. When the object is itself the last, `moved` is that same object, so its entry may be
    // cleared only at the end.
    QbObject* moved = mObjects.back();
    mObjects[entry.slot] = moved;
    moved->mAwakeEntry.slot = entry.slot;
    mObjects.pop_back();
    entry.clear();
}

IdlePass::IdlePass(Storage& entries, const GridDatabase& database)
    : mStorage(entries), mQueue(std::move(entries)), mDatabase(database), mLastStamp(GridDatabase::getLastListStamp()),
      mTurnStamp(std::numeric_limits<U64>::max()), mOuter(sInnermost)
{
    mQueue.clear();
    sInnermost = this;
}

IdlePass::~IdlePass()
{
    sInnermost = mOuter;
    mQueue.clear();
    mStorage = std::move(mQueue);
}

void IdlePass::add(QbObject* object)
{
    mQueue.push_back({object->getListStamp(), object});
}

QbObject* IdlePass::takeNext()
{
    // The objects awake come mostly in their order already, and sorting them costs less than a heap of them all.
    if (!mIsRunning) {
        if (!std::ranges::is_sorted(mQueue, isNewer))
            std::ranges::sort(mQueue, isNewer);
        mIsRunning = true;
    }
    const bool hasQueued = mNext < mQueue.size();
    Entry next{};
    // With 9, 5 and 2 queued and 9 already taken, an object of stamp 7 that wakes goes before 5.
    // On equal stamps the queue goes first.
    if (!mWoken.empty() && (!hasQueued || mWoken.front().stamp > mQueue[mNext].stamp)) {
        std::ranges::pop_heap(mWoken, isOlder);
        next = mWoken.back();
        mWoken.pop_back();
    } else if (hasQueued) {
        next = mQueue[mNext++];
    } else {
        return nullptr;
    }
    mTurnStamp = next.stamp;
    return next.object;
}

void IdlePass::queue(QbObject* object)
{
    if (!mIsRunning)
        return mQueue.push_back({object->getListStamp(), object});
    mWoken.push_back({object->getListStamp(), object});
    std::ranges::push_heap(mWoken, isOlder);
}

void IdlePass::noteDestroyed(const QbObject* object)
{
    // The pointer is kept for comparison, so that `run` can skip the object before reading it.
    for (IdlePass* pass = sInnermost; pass; pass = pass->mOuter)
        pass->mGone.insert(object);
}

void IdlePass::noteWoken(QbObject* object)
{
    // Only one that was in the list when the walk began, and whose place the walk has still to reach.
    const U64 stamp = object->getListStamp();
    // With `mLastStamp` 20 and the turn at 12, stamp 8 is queued, 12 and 15 are too late, and 25
    // is too new. Before the first turn `mTurnStamp` is the highest U64, so it holds nothing back.
    for (IdlePass* pass = sInnermost; pass; pass = pass->mOuter)
        if (object->getDatabase() == &pass->mDatabase && stamp <= pass->mLastStamp && stamp < pass->mTurnStamp &&
            object->getObjectTypeNumber() != BarrierTypeNumber)
            pass->queue(object);
}

bool IdlePass::isDue(const QbObject& object)
{
    return object.isInDatabase() && !object.isDeleted() && !object.isResting();
}

void IdlePass::settle(QbObject& object)
{
    if (object.isAtRest())
        object.rest();
}

}  // namespace Vorn
