#pragma once

// Object, the root of everything networked or queued, and its two kinds of pointer: RefPtr owns, SafePtr observes.
// Neither is thread-safe.

#include "qor/base/types.h"

#include <concepts>
#include <utility>

namespace Qor {

class NetClassRep;
class SafePtrLink;

/// The reference count behind RefPtr. A copy of an object starts with no references.
class RefPtrData
{
public:
    RefPtrData() = default;
    RefPtrData(const RefPtrData&) {}
    RefPtrData& operator=(const RefPtrData&) { return *this; }
    virtual ~RefPtrData();

    /// Called when the last reference goes.
    virtual void deleteSelf();

    void incRef() { ++mRefCount; }
    void decRef();
    U32 getRefCount() const { return mRefCount; }

private:
    U32 mRefCount = 0;
};

/// The list of SafePtrs that observe an object. A copy of an object starts unobserved.
class SafePtrData
{
public:
    SafePtrData() = default;
    SafePtrData(const SafePtrData&) {}
    SafePtrData& operator=(const SafePtrData&) { return *this; }
    virtual ~SafePtrData();

private:
    friend class SafePtrLink;
    mutable SafePtrLink* mFirstSafePtr = nullptr;
};

/// Base of all that is reference counted, observed, or created through the class registry.
/// An object that any RefPtr counts must be deleted only by its last RefPtr.
class Object : public RefPtrData, public SafePtrData
{
public:
    /// The registration of the object's class; null for a class that has none.
    virtual NetClassRep* getNetClassRep() const { return nullptr; }

    const char* getClassName() const;
    U32 getClassId(U32 classGroup) const;

    /// A new object of the registered class with exactly that name, or null. The caller owns it.
    static Object* createByName(const char* className);
};

/// An owning pointer: the object deletes itself when the last one lets go.
template <class T>
class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(T* object) : mObject(object)
    {
        if (mObject)
            mObject->incRef();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr(RefPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}

    template <class Derived>
    requires std::convertible_to<Derived*, T*> RefPtr(const RefPtr<Derived>& other) : RefPtr(other.get()) {}

    ~RefPtr()
    {
        if (mObject)
            mObject->decRef();
    }

    /// The old object is released last, so its destructor already sees the new one here.
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(mObject, other.mObject);
        return *this;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    operator T*() const { return mObject; }

    bool isNull() const { return mObject == nullptr; }
    bool isValid() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

/// The untyped half of a SafePtr: one node of an object's list of observers.
class SafePtrLink
{
public:
    bool isNull() const { return mObserved == nullptr; }
    bool isValid() const { return mObserved != nullptr; }

protected:
    SafePtrLink() = default;
    SafePtrLink(const SafePtrLink& other) { registerReference(other.mObserved); }
    ~SafePtrLink() { unregisterReference(); }

    SafePtrLink& operator=(const SafePtrLink& other)
    {
        observe(other.mObserved);
        return *this;
    }

    void observe(const SafePtrData* object);

private:
    friend class SafePtrData;

    void registerReference(const SafePtrData* object);
    void unregisterReference();

    const SafePtrData* mObserved = nullptr;
    SafePtrLink* mPrevSafePtr = nullptr;
    SafePtrLink* mNextSafePtr = nullptr;
};

/// An observing pointer: it keeps nothing alive and reads as null once its object is destroyed.
/// T needs to be complete only where an object is assigned.
template <class T>
class SafePtr : public SafePtrLink
{
public:
    SafePtr() = default;
    SafePtr(T* object) { set(object); }

    SafePtr& operator=(T* object)
    {
        set(object);
        return *this;
    }

    void set(T* object)
    {
        mObject = object;
        observe(object);
    }

    T* get() const { return isValid() ? mObject : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

private:
    T* mObject = nullptr;
};

}  // namespace Qor
