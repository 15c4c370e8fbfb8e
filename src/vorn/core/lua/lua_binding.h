#pragma once

// Makes a C++ class a script class.
//
// The root of a family derives from `LuaBound<Root>` (lua_object.h). Its subclasses need nothing in their headers:
// an object always reaches scripts as its most derived bound class, and a copy starts without a script value.
// The rest is one table in the class's `*_script.cpp`:
//
//     namespace Vorn {
//     namespace {
//
//     using namespace LuaBase;
//     using enum LuaArgType;
//
//     std::unique_ptr<Turret> create(lua_State* L, S32 profile)      // `profile`: which argument list matched
//     {
//         auto turret = std::make_unique<Turret>();
//         if (profile == 1)
//             turret->setPos(getPointOrXY(L, 1));
//         return turret;
//     }
//
//     S32 getAimAngle(Turret& turret, lua_State* L) { return returnFloat(L, turret.getAimAngle()); }
//
//     S32 aim(Turret& turret, lua_State* L, S32 profile) { ...; return 0; }
//
//     const BoundClass<Turret, EngineeredItem> turretClass{
//         "Turret",
//         {create, {{}, {PT}}},
//         {
//             {"getAimAngle", getAimAngle},                    // takes no arguments
//             {"aim", aim, {{NUM}, {PT}}},                     // a number, or a point
//             {"setPos", &Turret::setPosFromScript, {{PT}}},   // a member `S32 (lua_State*)` will do too
//         },
//     };
//
//     }  // namespace
//     }  // namespace Vorn
//
// A method runs only on a live object and with arguments that match its profile (`{{ANY}}` takes anything). Its
// first argument is at index 1, and it returns the number of results it pushed. It refuses by throwing
// `LuaException`. Every method of a dead object returns nil. A subclass overrides a method by listing its name again.
//
// In place of `{create, lists}` write `refuseConstruction("text")` for a class whose `new` must fail, or leave it out
// for a class without `new`. A root class is `BoundClass<Root>`.
//
// What `new` makes belongs to the script, and is deleted once no script can reach it or the script that made it ends;
// what its making took of the heap counts against the scripts' memory limit. Code that takes such an object over calls
// `bindHold`. A constructor may return a `std::shared_ptr` instead; the script then holds one share.

#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_class.h"
#include "vorn/core/lua/lua_object.h"
#include "vorn/core/lua/lua_proxy.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Vorn {

/// The constructor of a class that scripts may not create: `new` throws a `LuaException` with this text.
LuaClass::Constructor refuseConstruction(const char* message);

/// The `dynamic_cast` from the family's base of an object to `T`, remembered for the last few dynamic types, since
/// the bindings make it in every call. No bound class has a virtual base, so the distance between two parts of an
/// object follows from its dynamic type alone; while its bases are being destroyed, that type is the base's. All
/// scripts run in one interpreter, on one thread.
template <typename T>
class CachedCast
{
public:
    T* operator()(LuaObject& object)
    {
        const std::type_info* type = &typeid(object);
        Entry* entry = std::ranges::find(mEntries, type, &Entry::type);
        if (entry == std::end(mEntries)) {
            T* self = dynamic_cast<T*>(&object);
            entry = &mEntries[mNextEntry];
            mNextEntry = (mNextEntry + 1) % EntryCount;
            *entry = {type, self != nullptr,
                      self ? reinterpret_cast<char*>(self) - reinterpret_cast<char*>(&object) : 0};
            return self;
        }
        return entry->isInstance ? reinterpret_cast<T*>(reinterpret_cast<char*>(&object) + entry->offset) : nullptr;
    }

private:
    static constexpr S32 EntryCount = 4;

    struct Entry
    {
        const std::type_info* type = nullptr;
        bool isInstance = false;
        std::ptrdiff_t offset = 0;
    };

    Entry mEntries[EntryCount];
    S32 mNextEntry = 0;
};

/// The script class bound to `T`, looked up once: classes are constants that register before `main`. Null for a
/// type that is not bound.
template <typename T>
const LuaClass* findBoundClass()
{
    static const LuaClass* const luaClass = LuaClass::find(typeid(T));
    return luaClass;
}

/// A constant of this type at namespace scope registers `T` as a script class that extends `Parent`.
template <typename T, typename Parent = void>
class BoundClass : public LuaClass
{
public:
    /// One row of the method table.
    struct Method : LuaClass::Method
    {
        template <typename Function>
        Method(const char* methodName, Function function, LuaFunctionArgList profile = {})
            : LuaClass::Method{methodName, std::move(profile),
                               [function, toSelf = CachedCast<T>()](LuaObject& object, lua_State* L, S32 list) mutable {
                                   T* self = toSelf(object);  // null while its bases are being destroyed
                                   return self ? invokeWithProfile(function, list, *self, L) : LuaBase::returnNil(L);
                               }}
        {}
    };

    /// The function behind `new`, and its argument lists.
    struct Constructor : LuaClass::Constructor
    {
        Constructor(LuaClass::Constructor constructor) : LuaClass::Constructor(std::move(constructor)) {}

        template <typename Function>
        Constructor(Function function, LuaFunctionArgList profile)
            : LuaClass::Constructor{std::move(profile), [function](lua_State* L, S32 list) {
                                        return toCreation(invokeWithProfile(function, list, L));
                                    }}
        {}
    };

    BoundClass(const char* name, const Constructor& constructor, std::initializer_list<Method> methods = {})
        : LuaClass(name, typeid(T), typeid(Parent), isInstance, constructor, {methods.begin(), methods.end()})
    {}

    BoundClass(const char* name, const Constructor& constructor, const std::vector<Method>& methods)
        : LuaClass(name, typeid(T), typeid(Parent), isInstance, constructor, {methods.begin(), methods.end()})
    {}

    explicit BoundClass(const char* name, std::initializer_list<Method> methods = {})
        : BoundClass(name, LuaClass::Constructor{}, methods)
    {}

private:
    /// The base through which `T` belongs to this family, and not to another.
    using Family = std::conditional_t<std::is_void_v<Parent>, LuaBound<T>, Parent>;

    static bool isInstance(const LuaObject& object) { return dynamic_cast<const T*>(&object) != nullptr; }

    static Creation toCreation(std::unique_ptr<T> object) { return {static_cast<Family*>(object.release()), nullptr}; }
    static Creation toCreation(std::shared_ptr<T> object) { return {static_cast<Family*>(object.get()), object}; }

    /// Passes the index of the matching argument list to those functions that ask for it.
    template <typename Function, typename... Args>
    static auto invokeWithProfile(Function function, S32 list, Args&&... args)
    {
        if constexpr (std::is_invocable_v<Function, Args..., S32>)
            return std::invoke(function, args..., list);
        else
            return std::invoke(function, args...);
    }
};

// For an object of two families, name the one that is meant: `bindPush<QbObject>(L, robot)`.

/// Pushes the one value by which scripts know the object, or nil for none.
template <typename Root>
void bindPush(lua_State* L, LuaBound<Root>* object)
{
    LuaProxy::push(L, object, findBoundClass<Root>());
}

/// Takes over an object that a script may have made: from now on the caller deletes it.
template <typename Root>
void bindHold(LuaBound<Root>& object)
{
    LuaProxy::hold(object);
}

/// Makes the object dead to scripts ahead of its destruction.
template <typename Root>
void bindSetDefunct(LuaBound<Root>& object)
{
    LuaProxy::setDefunct(object);
}

/// The proxy at `index` when the value stands for a `T`, dead or alive; otherwise null.
template <typename T>
const LuaProxy* bindProxy(lua_State* L, S32 index)
{
    const LuaProxy* proxy = LuaProxy::at(L, index);
    const LuaClass* luaClass = findBoundClass<T>();
    return proxy && luaClass && proxy->getClass().extends(*luaClass) ? proxy : nullptr;
}

/// Whether the value stands for a `T`, dead or alive.
template <typename T>
bool bindIs(lua_State* L, S32 index)
{
    return bindProxy<T>(L, index) != nullptr;
}

/// The object at `index`, or null when it is dead or the value is no `T`.
template <typename T>
T* bindToObject(lua_State* L, S32 index)
{
    static CachedCast<T> toObject;
    const LuaProxy* proxy = bindProxy<T>(L, index);
    LuaObject* object = proxy ? proxy->getObject() : nullptr;
    return object ? toObject(*object) : nullptr;
}

/// The object at `index`, or null when it is dead. A value that is no `T` raises an argument error.
template <typename T>
T* bindCheck(lua_State* L, S32 index)
{
    static CachedCast<T> toObject;
    static const LuaClass& luaClass = LuaClass::get(typeid(T));
    LuaObject* object = LuaProxy::check(L, index, luaClass).getObject();
    return object ? toObject(*object) : nullptr;
}

namespace LuaBase {

/// Returns any bound object to the script, or nil for none.
template <typename Root>
S32 returnObject(lua_State* L, LuaBound<Root>* object)
{
    bindPush(L, object);
    return 1;
}

}  // namespace LuaBase
}  // namespace Vorn
