#pragma once

#include "vorn/core/lua/lua_class.h"
#include "vorn/core/script_limits/script_budget.h"

#include <lua.hpp>

#include <cstddef>
#include <vector>

namespace Vorn {

/// The content of the userdata that stands for an object. An object has at most one value. Between the two stands a
/// link, which the program keeps: the object knows the link's number, and the value that number with a serial, so
/// a value whose link has gone is dead, and neither side can dangle. The value of an object that the program owns is
/// held for as long as the object lives, which keeps the fields that scripts store in it; one that a script made is
/// collected like any value, and its object with it.
///
/// The collector may free a value without calling its finalizer (when the call itself fails, at the limit of nested
/// calls). So what a script owns is also found by sweeping the links, once a collection has passed, for values that
/// are gone; and when a script ends, what it made goes with it. The heap that the game spends on what a script made
/// counts against that script's share.
class LuaProxy
{
public:
    /// Creates the registry's tables in a new interpreter.
    static void initialize(lua_State* L);
    /// After the interpreter has closed: frees what its scripts owned, and cuts every object's link.
    static void closeAll();

    /// Replaces the table of methods on top of the stack by a metatable for values that have those methods.
    static void makeMetatable(lua_State* L);

    /// `root` is the class of the family's root, which must be bound.
    static void push(lua_State* L, LuaObject* object, const LuaClass* root);

    /// A constructor's value, made before the object exists and kept aside, so that no refused allocation can strand
    /// the object: dead until `pushCreation` gives it the object. Making it refuses when the script's memory is full.
    /// Constructors nest, and each keeps its value at its own depth. One that fails, as a script may have it do again
    /// and again under `pcall`, leaves its value there for the next at that depth to take the place of.
    class Reservation
    {
    public:
        Reservation(lua_State* L, const LuaClass& luaClass);
        /// Touches no value: it also runs while the interpreter unwinds an error.
        ~Reservation();

        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        /// Pushes the value with its new object. `heapCost` is what making it took of the game's heap, and `maker` the
        /// script that `findMaker` gave.
        void pushCreation(lua_State* L, LuaClass::Creation creation, std::ptrdiff_t heapCost, U32 maker) const;

    private:
        U32 mDepth;
    };
    /// The script whose function is the nearest caller, or 0 for none that is known.
    static U32 findMaker(lua_State* L);
    /// Counts what a method of an object that a script owns took of the heap, or gave back, against its limit.
    void addHeapCost(lua_State* L, std::ptrdiff_t growth) const;

    /// The proxy at a stack position, or null for any other value. Inline, as every method call makes this test.
    static LuaProxy* at(lua_State* L, S32 index)
    {
        return lua_type(L, index) == LUA_TUSERDATA ? markedAt(L, index) : nullptr;
    }

    /// The proxy at a stack position; raises an argument error unless it is of the expected class.
    static LuaProxy& check(lua_State* L, S32 index, const LuaClass& expected)
    {
        LuaProxy* proxy = at(L, index);
        if (!proxy || !proxy->mClass->extends(expected))
            refuseValue(L, index, expected);
        return *proxy;
    }

    static void hold(LuaObject& object);
    static void setDefunct(LuaObject& object);

    /// Names the script whose functions run in the environment at `index`: what they make is that script's.
    static void registerMaker(lua_State* L, S32 index);
    /// The script of that environment has ended. What it made and no game holds is freed, at once or, while a call
    /// from the game runs, when it returns.
    static void releaseMadeBy(lua_State* L, S32 index);
    /// A function for the timer: the environment of the script that is calling, whose callbacks must not run on after
    /// it, however they reach its code; nil for none.
    static S32 callingScript(lua_State* L);
    /// A function for the timer: whether the environment given is that of a script that has ended.
    static S32 hasEnded(lua_State* L);
    /// Frees what scripts own and can no longer reach: the objects of values that the collector has freed without
    /// their finalizers, and those of scripts that have ended. Cheap unless a collection has passed since the last
    /// time. Only for where no bound function is running.
    static void collectDropped(lua_State* L);

    /// The objects that scripts own, and have not yet been freed.
    static S32 countScriptOwned();

    const LuaClass& getClass() const { return *mClass; }

    /// Whether the object may go as soon as no script can reach this value.
    bool isCollectable() const
    {
        const Link* link = findLink();
        return link && link->isScriptOwned();
    }

    /// Null once the object is dead.
    LuaObject* getObject() const
    {
        const Link* link = findLink();
        return link && link->object && !link->object->mIsDefunct ? link->object : nullptr;
    }

private:
    friend class LuaObject;

    /// What ties an object to its value, by number: the slot of a table of the registry holds the value.
    struct Link
    {
        bool isScriptOwned() const { return isSole || share; }

        LuaObject* object = nullptr;
        /// Changes whenever the value of this number changes, which makes every older value dead.
        U32 serial = 0;
        /// The scripts' claim on an object that one of them made.
        bool isSole = false;
        std::shared_ptr<void> share;
        /// The registry's reference that holds the value of an object that the program owns.
        S32 holdReference = LUA_NOREF;
        bool hasFields = false;
        /// How many of its fields hold a value that holds others, which every script may reach.
        U32 holderFields = 0;
        /// The script that made it, or 0; and whether that script has ended.
        U32 maker = 0;
        bool isOrphan = false;
        /// What it holds of the game's heap, counted against the share of the script that made it.
        std::size_t heapCost = 0;
        ScriptBudget::Account account = ScriptBudget::HostAccount;
    };

    /// The links by number; the first is never used, so that 0 stands for none.
    static std::vector<Link> sLinks;

    const Link* findLink() const
    {
        return mLink < sLinks.size() && sLinks[mLink].serial == mSerial ? &sLinks[mLink] : nullptr;
    }

    /// The element of a metatable that marks its values as proxies.
    static constexpr S32 ProxyMark = 1;

    /// The userdata at `index` if its metatable carries the proxies' mark, which no script can reach. The mark, and
    /// not a list of the blocks handed out, is the proof: the collector may free a value without running its
    /// finalizer, and the block may then come back as another kind of userdata. Inline, as `at` is.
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
    /// Counts what the field of the key at `key`, in the field table at `fields`, is about to take: every script may
    /// reach it.
    void countSharedField(lua_State* L, S32 fields, S32 key, S32 value) const;
    /// Whether the key at `key` names a method of the class.
    bool isMethodName(lua_State* L, S32 key) const;
    static S32 collect(lua_State* L);

    static U32 newLink(LuaObject& object);
    static bool pushValue(lua_State* L, U32 number);
    static LuaProxy& pushNewValue(lua_State* L, const LuaClass& luaClass);
    static void attach(lua_State* L, LuaProxy& proxy, U32 number);
    static void dropFields(lua_State* L, U32 number);
    static void deaden(lua_State* L, U32 number);
    static void release(lua_State* L, U32 number);
    static void sweep(lua_State* L);
    static void onObjectDestroyed(U32 number);

    void makeFields(lua_State* L);

    const LuaClass* mClass;
    U32 mLink = 0;
    U32 mSerial = 0;
};

}  // namespace Vorn
