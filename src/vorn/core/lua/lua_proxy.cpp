#include "vorn/core/lua/lua_proxy.h"

#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_script_runner.h"

#include <new>
#include <utility>

namespace Vorn {
namespace {

/// The element of a metatable that marks its values as proxies.
constexpr S32 ProxyMark = 1;
/// The element of a class's metatable that holds the metatable for its values once they have fields of their own.
constexpr S32 FieldsMetatable = 2;

// Registry references to two tables from a proxy's address to its value.
S32 gCache = LUA_NOREF;  // of every live object; weak
S32 gHolds = LUA_NOREF;  // of the live objects that the program owns

/// Pops a value into one of the two tables.
void storeValue(lua_State* L, S32 tableReference, LuaProxy* proxy)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableReference);
    lua_pushlightuserdata(L, proxy);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

/// The interpreter, with room to work in whatever it is in the middle of.
lua_State* borrowState()
{
    constexpr S32 SlotsNeeded = 5;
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
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    gCache = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);
    gHolds = luaL_ref(L, LUA_REGISTRYINDEX);
}

/// A value without fields finds its methods in the table itself, which spares a call into C for each method that a
/// script looks up. The first field that a script stores gives the value a metatable that looks at its fields first.
void LuaProxy::makeMetatable(lua_State* L)
{
    const S32 methods = lua_gettop(L);
    pushValueMetatable(L, methods, false);
    pushValueMetatable(L, methods, true);
    lua_rawseti(L, -2, FieldsMetatable);
    lua_replace(L, methods);
}

void LuaProxy::pushValueMetatable(lua_State* L, S32 methods, bool hasFields)
{
    lua_newtable(L);
    lua_pushvalue(L, methods);
    if (hasFields)
        lua_pushcclosure(L, readField, 1);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, writeField);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, collect);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, false);
    lua_setfield(L, -2, "__metatable");
    lua_pushboolean(L, true);
    lua_rawseti(L, -2, ProxyMark);
}

void LuaProxy::push(lua_State* L, LuaObject* object, const std::type_info& root)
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
        ownership = std::exchange(known->mOwnership, {});
    }
    pushNew(L, *object, LuaClass::get(root).findMostDerived(*object), std::move(ownership));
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
        storeValue(L, gHolds, proxy);
    }
}

LuaProxy* LuaProxy::at(lua_State* L, S32 index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;

    lua_rawgeti(L, -1, ProxyMark);
    const bool isProxy = lua_toboolean(L, -1);
    lua_pop(L, 2);
    return isProxy ? static_cast<LuaProxy*>(lua_touserdata(L, index)) : nullptr;
}

LuaProxy& LuaProxy::check(lua_State* L, S32 index, const LuaClass& expected)
{
    LuaProxy* proxy = at(L, index);
    if (!proxy || !proxy->mClass.extends(expected))
        luaL_argerror(L, index,
                      lua_pushfstring(L, "%s expected, got %s", expected.getName(), LuaHost::typeName(L, index)));
    return *proxy;
}

void LuaProxy::hold(LuaObject& object)
{
    LuaProxy* proxy = object.mLuaProxy;
    if (!proxy)
        return;

    proxy->mOwnership.isSole = false;
    lua_State* L = borrowState();
    if (!proxy->isCollectable() && proxy->pushValue(L))
        storeValue(L, gHolds, proxy);
}

/// Pushes nothing when the collector has already found the value unreachable.
bool LuaProxy::pushValue(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, gCache);
    lua_pushlightuserdata(L, this);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_isnil(L, -1))
        return true;

    lua_pop(L, 1);
    return false;
}

void LuaProxy::onObjectDestroyed()
{
    mObject = nullptr;
    mOwnership.isSole = false;

    lua_State* L = borrowState();
    if (!pushValue(L))
        return;

    lua_pushvalue(L, LUA_GLOBALSINDEX);  // in place of the field table, which goes with the object
    lua_setfenv(L, -2);
    lua_pop(L, 1);
    mHasFields = false;

    for (const S32 table : {gCache, gHolds}) {
        lua_pushnil(L);
        storeValue(L, table, this);
    }
}

// The metatable is hidden from scripts, so the first argument of these three is always a proxy. The fields that
// scripts store in an object live in the environment table of its userdata.

S32 LuaProxy::readField(lua_State* L)
{
    const auto* proxy = static_cast<LuaProxy*>(lua_touserdata(L, 1));
    if (proxy->mHasFields && proxy->getObject()) {
        lua_getfenv(L, 1);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1))
            return 1;
    }

    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

S32 LuaProxy::writeField(lua_State* L)
{
    auto* proxy = static_cast<LuaProxy*>(lua_touserdata(L, 1));
    if (!proxy->getObject())
        return 0;

    if (!proxy->mHasFields) {
        lua_newtable(L);
        lua_setfenv(L, 1);
        proxy->mHasFields = true;
        lua_getmetatable(L, 1);
        lua_rawgeti(L, -1, FieldsMetatable);
        if (!lua_isnil(L, -1))
            lua_setmetatable(L, 1);
        lua_settop(L, 3);
    }

    lua_getfenv(L, 1);
    lua_insert(L, 2);
    lua_rawset(L, 2);
    return 0;
}

/// Leaves a dead proxy behind, because a weak table may still show the value to a script.
S32 LuaProxy::collect(lua_State* L)
{
    auto* proxy = static_cast<LuaProxy*>(lua_touserdata(L, 1));
    LuaObject* object = std::exchange(proxy->mObject, nullptr);
    const Ownership ownership = std::exchange(proxy->mOwnership, {});
    if (object)
        object->mLuaProxy = nullptr;
    if (ownership.isSole)
        delete object;
    return 0;
}

}  // namespace Vorn
