#pragma once

#include "vorn/core/base/types.h"

#include <unordered_set>

namespace Vorn {

class GridDatabase;
class QbObject;

/// The objects of a game that are not at rest, in no order. An object is listed when it joins the game and whenever
/// it wakes, and leaves the list when it rests, leaves the game or is destroyed; so the idle pass never reads one at
/// rest.
class AwakeObjects
{
public:
    AwakeObjects() = default;
    AwakeObjects(const AwakeObjects&) = delete;
    AwakeObjects& operator=(const AwakeObjects&) = delete;
    ~AwakeObjects();

    void add(QbObject& object);
    void remove(QbObject& object);
    const Vector<QbObject*>& all() const { return mObjects; }

private:
    Vector<QbObject*> mObjects;
};

/// One walk of a game's objects through their idle, newest first as they stand in the list of all objects of its
/// database, over those that were awake when it began, since idling one can add and delete others. It holds plain
/// pointers: while walks are under way, each of them notes every object that is destroyed and then passes over it, as
/// a safe pointer to it would read as none. The walks of a pass within a pass note alike.
///
/// An object that says it is at rest after its idle is passed over until it wakes (`QbObject::wake`). One that wakes
/// while a walk is under way, and stands further on in the list than the walk has come, has its turn in that walk, as
/// it would have had in a walk over every object.
class IdlePass
{
public:
    struct Entry
    {
        U64 stamp;  ///< the object's list stamp when it was queued
        QbObject* object;
    };
    using Storage = Vector<Entry>;

    /// Takes the storage of `entries`, which `~IdlePass` gives back empty for the next walk.
    IdlePass(Storage& entries, const GridDatabase& database);
    ~IdlePass();
    IdlePass(const IdlePass&) = delete;
    IdlePass& operator=(const IdlePass&) = delete;

    void add(QbObject* object);

    /// Idles every object that is still in its game, not deleted and not at rest, when its turn comes; returns how
    /// many it idled.
    template <typename Idle>
    S32 run(Idle&& idle)
    {
        S32 idled = 0;
        const QbObject* last = nullptr;
        for (QbObject* object = takeNext(); object; object = takeNext()) {
            if (object == last || isGone(object) || !isDue(*object))
                continue;
            last = object;
            idle(object);
            ++idled;
            if (!isGone(object))
                settle(*object);
        }
        return idled;
    }

    /// Called as an object is destroyed.
    static void noteDestroyed(const QbObject* object);
    /// Called as an object at rest wakes.
    static void noteWoken(QbObject* object);

private:
    bool isGone(const QbObject* object) const { return !mGone.empty() && mGone.contains(object); }
    static bool isDue(const QbObject& object);
    static void settle(QbObject& object);
    /// The newest of those still to come; null at the end.
    QbObject* takeNext();
    void queue(QbObject* object);

    static inline IdlePass* sInnermost = nullptr;

    Storage& mStorage;
    /// Newest first once the walk runs, taken from `mNext` on; those that wake during the walk wait in `mWoken`, a
    /// heap with the newest on top, and each turn goes to the newer of the two.
    Storage mQueue;
    S32 mNext = 0;
    Storage mWoken;
    std::unordered_set<const QbObject*> mGone;
    const GridDatabase& mDatabase;
    /// The newest object in the list when the walk began, and the one whose turn it is.
    U64 mLastStamp;
    U64 mTurnStamp;
    bool mIsRunning = false;
    IdlePass* mOuter;
};

}  // namespace Vorn
