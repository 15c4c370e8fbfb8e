/*
 * Maintains the counts behind RefPtr and the observer lists behind SafePtr, and answers class
 * queries through an object's registration. An observed object holds the head of a doubly linked
 * list threaded through its SafePtrLinks, so linking and unlinking need neither a search nor an
 * allocation.
 */
#include "qor/base/object.h"

#include "qor/base/assert.h"
#include "qor/base/class_registry.h"

namespace Qor {

RefPtrData::~RefPtrData()
{
    QOR_ASSERT(mRefCount == 0, "Error! Object deleted with non-zero reference count!");
}

void RefPtrData::deleteSelf()
{
    delete this;
}

void RefPtrData::decRef()
{
    if (--mRefCount == 0)
        deleteSelf();
}

SafePtrData::~SafePtrData()
{
    // Each pass unlinks the head, which moves `mFirstSafePtr` on, so the loop ends with every
    // observer null.
    while (mFirstSafePtr)
        mFirstSafePtr->unregisterReference();
}

void SafePtrLink::observe(const SafePtrData* object)
{
    // Must come first: registering overwrites `mObserved` and `mNextSafePtr`, which unlinking from
    // the old list needs.
    unregisterReference();
    registerReference(object);
}

void SafePtrLink::registerReference(const SafePtrData* object)
{
    mObserved = object;
    if (!object)
        return;

    mNextSafePtr = std::exchange(object->mFirstSafePtr, this);
    if (mNextSafePtr)
        mNextSafePtr->mPrevSafePtr = this;
}

void SafePtrLink::unregisterReference()
{
    if (!mObserved)
        return;

    // A null `mPrevSafePtr` marks the head, whose predecessor is the object itself.
    if (mPrevSafePtr)
        mPrevSafePtr->mNextSafePtr = mNextSafePtr;
    else
        mObserved->mFirstSafePtr = mNextSafePtr;
    if (mNextSafePtr)
        mNextSafePtr->mPrevSafePtr = mPrevSafePtr;

    mObserved = nullptr;
    mPrevSafePtr = nullptr;
    mNextSafePtr = nullptr;
}

const char* Object::getClassName() const
{
    const NetClassRep* registration = getNetClassRep();
    QOR_ASSERT(registration, "Cannot get class name from non-declared dynamic class");
    return registration->getClassName();
}

U32 Object::getClassId(U32 classGroup) const
{
    const NetClassRep* registration = getNetClassRep();
    QOR_ASSERT(registration, "Cannot get class id from non-declared dynamic class");
    return registration->getClassId(classGroup);
}

Object* Object::createByName(const char* className)
{
    return NetClassRep::createByName(className);
}

}  // namespace Qor
