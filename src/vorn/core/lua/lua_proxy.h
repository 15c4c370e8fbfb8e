#pragma once

#include "vorn/core/lua/lua_class.h"

#include <lua.hpp>

namespace Vorn {

/// The content of the userdata that stands for an object. An object has at most one, and each side cuts the link
/// when it goes, so neither can dangle. The value of an object that the program owns is held for as long as the
/// object lives, which keeps the fields that scripts store in it; one that a script made is collected like any value.
class LuaProxy
{
public:
    /// Creates the registry's tables in a new interpreter.
    static void initialize(lua_State* L);

    /// Replaces the table of methods on top of the stack by a metatable for values that have those methods.
    static void makeMetatable(lua_State* L);

    /// `root` is the class of the family's root, which must be bound.
    static void push(lua_State* L, LuaObject* object, const LuaClass* root);
    static void pushCreation(lua_State* L, LuaClass::Creation creation, const LuaClass& luaClass);

    /// The proxy at a stack position, or null for any other value. Inline, as every method call makes this test.
    static LuaProxy* at(lua_State* L, S32 index)
    {
        return lua_type(L, index) == LUA_TUSERDATA ? markedAt(L, index) : nullptr;
    }

    /// The proxy at a stack position; raises an argument error unless it is of the expected class.
    static LuaProxy& check(lua_State* L, S32 index, const LuaClass& expected)
    {
        LuaProxy* proxy = at(L, index);
        if (!proxy || !proxy->mClass.extends(expected))
            refuseValue(L, index, expected);
        return *proxy;
    }

    static void hold(LuaObject& object);
    static void setDefunct(LuaObject& object);

    const LuaClass& getClass() const { return mClass; }

    /// Whether the object may go as soon as no script can reach this value.
    bool isCollectable() const { return mOwnership.isSole || mOwnership.share; }

    /// Null once the object is dead.
    LuaObject* getObject() const { return mObject && !mObject->mIsDefunct ? mObject : nullptr; }

private:
    friend class LuaObject;

    /// The scripts' claim on an object that one of them made.
    struct Ownership
    {
        bool isSole = false;
        std::shared_ptr<void> share;
    };

    LuaProxy(LuaObject& object, const LuaClass& luaClass, Ownership ownership)
        : mClass(luaClass), mObject(&object), mOwnership(std::move(ownership))
    {}

    static void pushNew(lua_State* L, LuaObject& object, const LuaClass& luaClass, Ownership ownership);
    /// The element of a metatable that marks its values as proxies.
    static constexpr S32 ProxyMark = 1;

    /// The userdata at `index` if its metatable carries the proxies' mark, which no script can reach. The mark, and
    /// not a list of the blocks handed out, is the proof: the collector may free a value without running its
    /// finalizer (when calling it fails), and the block may then come back as another kind of userdata. Inline, as
    /// `at` is.
    static LuaProxy* markedAt(lua_State* L, S32 index)
    {
        if (!lua_getmetatable(L, index))
            return nullptr;

        lua_rawgeti(L, -1, ProxyMark);
        const bool isProxy = lua_toboolean(L, -1);
        lua_pop(L, 2);
        return isProxy ? static_cast<LuaProxy*>(lua_touserdata(L, index)) : nullptr;
    }
    [[noreturn]] static void refuseValue(lua_State* L, S32 index, const LuaClass& expected);
    static void pushValueMetatable(lua_State* L);
    static S32 writeField(lua_State* L);
    /// Whether the key at `key` names a method of the class.
    bool isMethodName(lua_State* L, S32 key) const;
    static S32 collect(lua_State* L);

    bool pushValue(lua_State* L);
    void makeFields(lua_State* L);
    void dropFields(lua_State* L);
    void onObjectDestroyed();

    const LuaClass& mClass;
    LuaObject* mObject;
    Ownership mOwnership;
    /// The registry's own reference to the value of an object that the program owns: it holds the value, and is the
    /// one lookup that finds it again.
    S32 mHoldReference = LUA_NOREF;
    bool mHasFields = false;
};

}  // namespace Vorn
