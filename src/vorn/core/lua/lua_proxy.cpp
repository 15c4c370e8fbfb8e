#include "vorn/core/lua/lua_proxy.h"

#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_script_runner.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace Vorn {
namespace {

/// The element of a class's metatable that holds the metatable of its values' field tables.
constexpr S32 FieldsMetatable = 2;

// Registry references to a table from a proxy's address to its value, and to one from its address to its fields.
S32 gCache = LUA_NOREF;   // of every live object; weak
S32 gFields = LUA_NOREF;  // of every value with fields; weak

/// Pops a value into one of those tables.
void storeValue(lua_State* L, S32 tableReference, LuaProxy* proxy)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableReference);
    lua_pushlightuserdata(L, proxy);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

/// Pushes a new table whose values are weak, and keeps a registry reference to it.
S32 makeWeakTable(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

/// Removes every entry of the table at `table`.
void clearTable(lua_State* L, S32 table)
{
    for (lua_pushnil(L); lua_next(L, table);) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, table);
    }
}

/// The interpreter, with room to work in whatever it is in the middle of.
lua_State* borrowState()
{
    constexpr S32 SlotsNeeded = 8;
    lua_State* L = LuaScriptRunner::getL();
    lua_checkstack(L, SlotsNeeded);
    return L;
}

}  // namespace

LuaObject::~LuaObject()
{
    if (mLuaProxy)
        mLuaProxy->onObjectDestroyed();
}

void LuaProxy::initialize(lua_State* L)
{
    gCache = makeWeakTable(L);
    gFields = makeWeakTable(L);
}

/// Scripts find methods and fields through tables alone, which spares a call into C for each method that they look
/// up. A value without fields looks in the class's methods. The first field that a script stores gives the value a
/// metatable of its own, which looks in its fields and then, through their metatable, in the methods.
void LuaProxy::makeMetatable(lua_State* L)
{
    const S32 methods = lua_gettop(L);
    pushValueMetatable(L);
    lua_pushvalue(L, methods);
    lua_setfield(L, -2, "__index");

    lua_newtable(L);
    lua_pushvalue(L, methods);
    lua_setfield(L, -2, "__index");
    lua_rawseti(L, -2, FieldsMetatable);
    lua_replace(L, methods);
}

/// Everything of a value's metatable but "__index".
void LuaProxy::pushValueMetatable(lua_State* L)
{
    lua_newtable(L);
    lua_pushcfunction(L, writeField);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, collect);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, false);
    lua_setfield(L, -2, "__metatable");
    lua_pushboolean(L, true);
    lua_rawseti(L, -2, ProxyMark);
}

void LuaProxy::push(lua_State* L, LuaObject* object, const LuaClass* root)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }

    LuaProxy* known = object->mLuaProxy;
    if (known && known->pushValue(L))
        return;

    // A proxy without a value is about to be collected. It hands its object on to the new one.
    Ownership ownership;
    if (known) {
        known->mObject = nullptr;
        known->dropFields(L);
        ownership = std::exchange(known->mOwnership, {});
    }
    QOR_ASSERT(root, "This class is not bound for scripts");
    pushNew(L, *object, root->findMostDerived(*object), std::move(ownership));
}

void LuaProxy::pushCreation(lua_State* L, LuaClass::Creation creation, const LuaClass& luaClass)
{
    const bool isSole = !creation.share;
    pushNew(L, *creation.object, luaClass, {isSole, std::move(creation.share)});
}

void LuaProxy::pushNew(lua_State* L, LuaObject& object, const LuaClass& luaClass, Ownership ownership)
{
    auto* proxy = new (lua_newuserdata(L, sizeof(LuaProxy))) LuaProxy(object, luaClass, std::move(ownership));
    luaClass.pushMetatable(L);
    lua_setmetatable(L, -2);
    object.mLuaProxy = proxy;

    lua_pushvalue(L, -1);
    storeValue(L, gCache, proxy);
    if (!proxy->isCollectable()) {
        lua_pushvalue(L, -1);
        proxy->mHoldReference = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

void LuaProxy::refuseValue(lua_State* L, S32 index, const LuaClass& expected)
{
    luaL_argerror(L, index, lua_pushfstring(L, "%s expected, got %s", expected.getName(), LuaHost::typeName(L, index)));
    std::abort();  // the interpreter's error does not return
}

void LuaProxy::hold(LuaObject& object)
{
    LuaProxy* proxy = object.mLuaProxy;
    if (!proxy)
        return;

    proxy->mOwnership.isSole = false;
    lua_State* L = borrowState();
    if (!proxy->isCollectable() && proxy->mHoldReference == LUA_NOREF && proxy->pushValue(L))
        proxy->mHoldReference = luaL_ref(L, LUA_REGISTRYINDEX);
}

/// Pushes nothing when the collector has already found the value unreachable.
bool LuaProxy::pushValue(lua_State* L)
{
    if (mHoldReference != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, mHoldReference);
        return true;
    }

    lua_rawgeti(L, LUA_REGISTRYINDEX, gCache);
    lua_pushlightuserdata(L, this);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_isnil(L, -1))
        return true;

    lua_pop(L, 1);
    return false;
}

void LuaProxy::setDefunct(LuaObject& object)
{
    object.mIsDefunct = true;
    if (object.mLuaProxy)
        object.mLuaProxy->dropFields(borrowState());
}

/// The fields go with the object. A value that has gone unreachable, but is not yet collected, may still be found
/// among the keys of a weak table, so its field table is emptied rather than only let go.
void LuaProxy::dropFields(lua_State* L)
{
    if (!mHasFields)
        return;

    mHasFields = false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, gFields);
    lua_pushlightuserdata(L, this);
    lua_rawget(L, -2);
    if (lua_istable(L, -1))
        clearTable(L, lua_gettop(L));
    lua_pop(L, 2);
    lua_pushnil(L);
    storeValue(L, gFields, this);
}

void LuaProxy::onObjectDestroyed()
{
    mObject = nullptr;
    mOwnership.isSole = false;

    lua_State* L = borrowState();
    dropFields(L);
    if (!pushValue(L))
        return;

    lua_pushvalue(L, LUA_GLOBALSINDEX);  // in place of the field table
    lua_setfenv(L, -2);
    lua_pop(L, 1);

    lua_pushnil(L);
    storeValue(L, gCache, this);
    luaL_unref(L, LUA_REGISTRYINDEX, std::exchange(mHoldReference, LUA_NOREF));
}

// The metatable is hidden from scripts, so the first argument of these two is always a proxy. The fields that
// scripts store in an object live in the environment table of its userdata.

/// With the value at index 1, gives it a table of fields and the metatable that looks there.
void LuaProxy::makeFields(lua_State* L)
{
    lua_newtable(L);
    const S32 fields = lua_gettop(L);
    mClass.pushMetatable(L);
    lua_rawgeti(L, -1, FieldsMetatable);
    lua_setmetatable(L, fields);
    lua_pop(L, 1);

    pushValueMetatable(L);
    lua_pushvalue(L, fields);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, 1);

    lua_pushvalue(L, fields);
    storeValue(L, gFields, this);
    lua_setfenv(L, 1);
    mHasFields = true;
}

/// Objects are shared, and so are their fields. One under the name of a method would hide it from every script.
S32 LuaProxy::writeField(lua_State* L)
{
    auto* proxy = static_cast<LuaProxy*>(lua_touserdata(L, 1));
    if (!proxy->getObject())
        return 0;
    if (proxy->isMethodName(L, 2))
        return luaL_error(L, "'%s' is a method of %s, and no field may take its name", lua_tostring(L, 2),
                          proxy->mClass.getName());

    if (!proxy->mHasFields)
        proxy->makeFields(L);

    lua_getfenv(L, 1);
    lua_insert(L, 2);
    lua_rawset(L, 2);
    return 0;
}

bool LuaProxy::isMethodName(lua_State* L, S32 key) const
{
    mClass.pushMetatable(L);
    lua_pushliteral(L, "__index");
    lua_rawget(L, -2);
    lua_pushvalue(L, key);
    lua_rawget(L, -2);
    const bool isMethod = !lua_isnil(L, -1);
    lua_pop(L, 3);
    return isMethod;
}

/// Leaves a dead proxy behind, because a weak table may still show the value to a script.
S32 LuaProxy::collect(lua_State* L)
{
    auto* proxy = static_cast<LuaProxy*>(lua_touserdata(L, 1));
    LuaObject* object = std::exchange(proxy->mObject, nullptr);
    const Ownership ownership = std::exchange(proxy->mOwnership, {});
    proxy->dropFields(L);
    if (object)
        object->mLuaProxy = nullptr;
    if (ownership.isSole)
        delete object;
    return 0;
}

}  // namespace Vorn
