/*
 * Makes the class descriptions that register themselves at construction available to scripts.
 * `registerClasses` links each class to its parent and then installs a global table and a hidden
 * metatable for it. A script's call arrives in `callMethod` or `callConstructor`, which finds its
 * description through a pointer stored in the Lua closure, checks the arguments and runs the C++
 * function. Since Lua holds these plain pointers, the descriptions must stay at their addresses
 * for as long as scripts can call them.
 */
#include "vorn/core/lua/lua_class.h"

#include "vorn/core/base/heap_tally.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"

#include <algorithm>

namespace Vorn {
namespace {

// A static inside a function exists as soon as the first class registers, whatever order the
// source files are initialized in. It also outlives class constants of static duration, whose
// destructors still erase themselves from it.
std::vector<const LuaClass*>& registeredClasses()
{
    static std::vector<const LuaClass*> classes;
    return classes;
}

template <typename T>
void pushPointer(lua_State* L, const T& target)
{
    // The address serves both as a registry key and as a closure's upvalue. Nothing records its
    // type, so `upvalue` must be asked for the same `T`.
    lua_pushlightuserdata(L, const_cast<T*>(&target));
}

template <typename T>
const T& upvalue(lua_State* L, S32 number)
{
    return *static_cast<const T*>(lua_touserdata(L, lua_upvalueindex(number)));
}

/// Takes a method's receiver off the stack, and keeps the collector from deleting its object under the method.
class Receiver
{
public:
    Receiver(lua_State* L, const LuaProxy& proxy) : mState(L)
    {
        if (proxy.isCollectable()) {
            lua_pushvalue(L, 1);
            mReference = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        // With the receiver gone, the arguments start at index 1, where `validateArgs` and the
        // methods look for them.
        lua_remove(L, 1);
    }

    /// Whether the receiver is an object that a script owns, whose value this holds for the call.
    bool isScriptOwned() const { return mReference != LUA_NOREF; }

    ~Receiver()
    {
        // This also runs when the method throws, so a refused call does not leave the object
        // pinned in the registry.
        if (mReference != LUA_NOREF)
            luaL_unref(mState, LUA_REGISTRYINDEX, mReference);
    }

    // A copy would release the same reference twice.
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

private:
    lua_State* mState;
    S32 mReference = LUA_NOREF;
};

S32 refuseWrite(lua_State* L)
{
    return luaL_error(L, "Attempt to modify read-only table");
}

/// Pushes a table through which the one at `table` can be read but not changed.
void pushReadOnlyView(lua_State* L, S32 table)
{
    // The view itself stays empty, so each ordinary write meets a missing key and reaches
    // `__newindex`.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushvalue(L, table);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, refuseWrite);
    lua_setfield(L, -2, "__newindex");
    // With this field set, `getmetatable` gives scripts false, and `setmetatable` refuses to
    // replace the metatable.
    lua_pushboolean(L, false);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
}

const LuaName PostconstructorName("__postctor");

/// With a constructor's arguments and then the new object on the stack, calls its "__postctor" if it has one.
void callPostconstructor(lua_State* L)
{
    // The object's index is also the number of values to pass: with two arguments it sits at 3,
    // and the call receives the object, then arguments 1 and 2.
    const S32 object = lua_gettop(L);
    PostconstructorName.getFrom(L, object);
    if (lua_isfunction(L, -1)) {
        luaL_checkstack(L, object, "too many arguments");
        lua_pushvalue(L, object);
        for (S32 arg = 1; arg < object; ++arg)
            lua_pushvalue(L, arg);
        lua_call(L, object, 0);
    }
    // Drops the nil or other value found under the name, so that the object is on top again.
    lua_settop(L, object);
}

}  // namespace

LuaClass::Constructor refuseConstruction(const char* message)
{
    // `ANY` lets each call through the argument check, so that the script sees this text and not a
    // complaint about arguments. Only the pointer is captured, so the text must outlive the
    // constructor.
    return {{{LuaArgType::ANY}}, [message](lua_State*, S32) -> LuaClass::Creation { throw LuaException(message); }};
}

LuaClass::LuaClass(const char* name, const std::type_info& type, const std::type_info& parentType,
                   InstanceTest isInstance, Constructor constructor, std::vector<Method> methods)
    : mName(name), mType(type), mParentType(parentType), mIsInstance(isInstance), mConstructor(std::move(constructor)),
      mMethods(std::move(methods))
{
    // The owner is set once the methods are in their final vector, whose elements Lua will point
    // to.
    for (Method& method : mMethods)
        method.owner = this;
    registeredClasses().push_back(this);
}

LuaClass::~LuaClass()
{
    std::erase(registeredClasses(), this);
}

void LuaClass::registerClasses(lua_State* L)
{
    // The three passes must stay separate. A child may have registered before its parent, and
    // installing a class copies methods from its whole chain of parents, so all links must exist
    // first. Clearing keeps a repeated call from listing children twice.
    LuaProxy::initialize(L);
    for (const LuaClass* luaClass : registeredClasses()) {
        luaClass->mChildren.clear();
        luaClass->mMostDerived.clear();
    }
    for (const LuaClass* luaClass : registeredClasses())
        luaClass->linkToParent();
    for (const LuaClass* luaClass : registeredClasses())
        luaClass->install(L);
}

const LuaClass* LuaClass::find(const std::type_info& type)
{
    const auto& classes = registeredClasses();
    const auto found = std::ranges::find_if(classes, [&](const LuaClass* known) { return known->mType == type; });
    return found != classes.end() ? *found : nullptr;
}

const LuaClass& LuaClass::get(const std::type_info& type)
{
    const LuaClass* luaClass = find(type);
    QOR_ASSERT(luaClass, "This class is not bound for scripts");
    return *luaClass;
}

bool LuaClass::extends(const std::type_info& type) const
{
    return mType == type || (mParent && mParent->extends(type));
}

bool LuaClass::extends(std::string_view name) const
{
    return mName == name || (mParent && mParent->extends(name));
}

bool LuaClass::extends(const LuaClass& ancestor) const
{
    return this == &ancestor || (mParent && mParent->extends(ancestor));
}

const LuaClass& LuaClass::findMostDerived(const LuaObject& object) const
{
    // The answer is remembered per dynamic type and per starting class. The reference stays valid
    // during the search, which does not touch this map.
    const LuaClass*& found = mMostDerived[&typeid(object)];
    if (!found)
        found = &searchMostDerived(object);
    return *found;
}

const LuaClass& LuaClass::searchMostDerived(const LuaObject& object) const
{
    // Follows the first child that accepts the object, and stops at the class none of whose
    // children does.
    for (const LuaClass* child : mChildren)
        if (child->mIsInstance(object))
            return child->searchMostDerived(object);
    return *this;
}

void LuaClass::pushMetatable(lua_State* L) const
{
    pushPointer(L, *this);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void LuaClass::linkToParent() const
{
    // A root class names `void` as its parent.
    if (mParentType == typeid(void))
        return;

    mParent = find(mParentType);
    QOR_ASSERT(mParent, "Registering items is stuck -- check binding class/subclass declarations!");
    mParent->mChildren.push_back(this);
}

void LuaClass::install(lua_State* L) const
{
    lua_newtable(L);
    const S32 methods = lua_gettop(L);
    addMethodsTo(L, methods);

    // What scripts know as the class's "metatable" shows the methods only; the real one stays hidden.
    lua_newtable(L);
    pushReadOnlyView(L, methods);
    lua_setfield(L, -2, "metatable");
    if (mConstructor.create) {
        pushPointer(L, *this);
        lua_pushcclosure(L, LuaHost::guarded<callConstructor>, 1);
        lua_setfield(L, -2, "new");
    }
    lua_setglobal(L, mName);

    LuaProxy::makeMetatable(L);
    // `lua_rawset` wants the key beneath the value, so the pointer is moved under the metatable.
    pushPointer(L, *this);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

/// Inherited methods go into the same table, so that finding one is a single lookup.
void LuaClass::addMethodsTo(lua_State* L, S32 table) const
{
    // Parents go first, so that a method of the same name listed here replaces theirs. An
    // inherited method keeps its own owner, against which `callMethod` checks the receiver.
    if (mParent)
        mParent->addMethodsTo(L, table);

    for (const Method& method : mMethods) {
        pushPointer(L, method);
        lua_pushcclosure(L, LuaHost::guarded<callMethod>, 1);
        lua_setfield(L, table, method.name);
    }
}

S32 LuaClass::callMethod(lua_State* L)
{
    const auto& method = upvalue<Method>(L, 1);
    const LuaClass& luaClass = *method.owner;

    const LuaProxy& proxy = LuaProxy::check(L, 1, luaClass);
    const Receiver receiver(L, proxy);
    LuaObject* object = proxy.getObject();
    // A dead object answers nil before its arguments are looked at, so even unfit ones raise no
    // error.
    if (!object)
        return LuaBase::returnNil(L);

    const S32 profile = LuaBase::validateArgs(L, method.argList, luaClass.mName, method.name);
    if (!receiver.isScriptOwned())
        return method.call(*object, L, profile);

    // What the method makes such an object hold, such as the points of a wall, counts against the scripts' memory.
    std::ptrdiff_t growth = 0;
    S32 resultCount = 0;
    {
        const HeapTally tally;
        resultCount = method.call(*object, L, profile);
        growth = tally.getGrowth();
    }
    // The proxy can still be used here although its value has left the stack, because `receiver`
    // holds a reference to it.
    proxy.addHeapCost(L, growth);
    return resultCount;
}

/// The value comes first, so that an allocation that the memory limit refuses finds no object to strand.
S32 LuaClass::callConstructor(lua_State* L)
{
    const auto& luaClass = upvalue<LuaClass>(L, 1);
    const Constructor& constructor = luaClass.mConstructor;
    const S32 argCount = lua_gettop(L);

    const S32 profile = LuaBase::validateArgs(L, constructor.argList, luaClass.mName, "constructor");
    const U32 maker = LuaProxy::findMaker(L);
    const LuaProxy::Reservation reservation(L, luaClass);

    std::ptrdiff_t heapCost = 0;
    Creation creation{};
    {
        const HeapTally tally;
        creation = constructor.create(L, profile);
        heapCost = tally.getGrowth();
    }
    // Removes whatever the constructor function left above the arguments, since
    // `callPostconstructor` takes everything below the object to be an argument.
    lua_settop(L, argCount);
    reservation.pushCreation(L, std::move(creation), heapCost, maker);
    callPostconstructor(L);
    return 1;
}

}  // namespace Vorn
