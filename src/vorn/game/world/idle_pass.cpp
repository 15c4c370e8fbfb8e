#include "vorn/game/world/idle_pass.h"

#include "vorn/game/world/qb_object.h"

namespace Vorn {

IdlePass::IdlePass(Vector<QbObject*>& objects) : mStorage(objects), mObjects(std::move(objects)), mOuter(sInnermost)
{
    mObjects.clear();
    sInnermost = this;
}

IdlePass::~IdlePass()
{
    sInnermost = mOuter;
    mObjects.clear();
    mStorage = std::move(mObjects);
}

void IdlePass::noteDestroyed(const QbObject* object)
{
    for (IdlePass* pass = sInnermost; pass; pass = pass->mOuter)
        pass->mGone.insert(object);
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
