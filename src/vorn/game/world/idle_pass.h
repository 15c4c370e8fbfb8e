#pragma once

#include "vorn/core/base/types.h"

#include <unordered_set>

namespace Vorn {

class QbObject;

/// One walk of a game's objects through their idle, over a list taken before the first of them moves, since idling
/// one can add and delete others. The list holds plain pointers: while walks are under way, each of them notes every
/// object that is destroyed and then passes over it, as a safe pointer to it would read as none. The walks of a pass
/// within a pass note alike.
///
/// An object that says it is at rest after its idle is passed over until it wakes (`QbObject::wake`). The test is made
/// when its turn comes, not when the list is taken, so that one that an earlier object woke is idled in the same walk.
class IdlePass
{
public:
    /// Takes the storage of `objects`, which `~IdlePass` gives back empty for the next walk.
    explicit IdlePass(Vector<QbObject*>& objects);
    ~IdlePass();
    IdlePass(const IdlePass&) = delete;
    IdlePass& operator=(const IdlePass&) = delete;

    void add(QbObject* object) { mObjects.push_back(object); }

    /// Idles, in the order added, every object that is still in its game, not deleted and not at rest; returns how
    /// many it idled.
    template <typename Idle>
    S32 run(Idle&& idle)
    {
        S32 idled = 0;
        for (QbObject* object : mObjects) {
            if (isGone(object) || !isDue(*object))
                continue;
            idle(object);
            ++idled;
            if (!isGone(object))
                settle(*object);
        }
        return idled;
    }

    /// Called as an object is destroyed.
    static void noteDestroyed(const QbObject* object);

private:
    bool isGone(const QbObject* object) const { return !mGone.empty() && mGone.contains(object); }
    static bool isDue(const QbObject& object);
    static void settle(QbObject& object);

    static inline IdlePass* sInnermost = nullptr;

    Vector<QbObject*>& mStorage;
    Vector<QbObject*> mObjects;
    std::unordered_set<const QbObject*> mGone;
    IdlePass* mOuter;
};

}  // namespace Vorn
