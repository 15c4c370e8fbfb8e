#include "vorn/core/lua/lua_proxy.h"

#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_object_counts.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

namespace Vorn {
namespace {

/// The element of a class's metatable that holds the metatable of its values' field tables.
constexpr S32 FieldsMetatable = 2;

/// The key of `gValues` under which a table that nothing else holds marks that no collection has passed.
constexpr S32 SentinelKey = 0;

/// The stack that a sweep needs.
constexpr S32 SweepSlots = 8;

// Registry references to the tables by link number of the values and of their field tables, both weak, and to the
// weak-keyed table from each script's environment to its number as a maker.
S32 gValues = LUA_NOREF;
S32 gFields = LUA_NOREF;
S32 gMakers = LUA_NOREF;
/// A table that keeps the values of the constructors that are running, by depth, since constructors may nest.
S32 gReserved = LUA_NOREF;
/// How many constructors are running.
U32 gReservedCount = 0;

std::vector<U32> gFreeLinks;
U32 gMakerCount = 0;
/// The links of scripts that have ended, waiting for `collectDropped`.
S32 gOrphanCount = 0;
/// What scripts made of the heap since the last step of the collector that it paid for.
std::size_t gUnpaidHeap = 0;

/// Pops a value into slot `number` of one of those tables.
void storeValue(lua_State* L, S32 tableReference, U32 number)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableReference);
    lua_insert(L, -2);
    lua_rawseti(L, -2, static_cast<S32>(number));
    lua_pop(L, 1);
}

/// Pushes slot `number` of one of those tables.
void pushStored(lua_State* L, S32 tableReference, U32 number)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableReference);
    lua_rawgeti(L, -1, static_cast<S32>(number));
    lua_remove(L, -2);
}

/// A new table with a metatable of that mode, and a registry reference to it.
S32 makeWeakTable(lua_State* L, const char* mode)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, mode);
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

void countHeld(lua_State* L, ScriptBudget::Account account, std::ptrdiff_t bytes)
{
    if (LuaLimits* limits = LuaLimits::of(L))
        limits->countHeld(account, bytes);
}

ScriptBudget::Account currentAccount(lua_State* L)
{
    const LuaLimits* limits = LuaLimits::of(L);
    return limits ? limits->getCurrentAccount() : ScriptBudget::HostAccount;
}

bool isSentinelThere(lua_State* L)
{
    pushStored(L, gValues, SentinelKey);
    const bool isThere = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return isThere;
}

void setSentinel(lua_State* L)
{
    lua_newtable(L);
    storeValue(L, gValues, SentinelKey);
}

}  // namespace

std::vector<LuaProxy::Link> LuaProxy::sLinks(1);

LuaObject::~LuaObject()
{
    releaseFromPlay();
    if (mLuaLink)
        LuaProxy::onObjectDestroyed(mLuaLink);
    if (mHeldBytes > 0 && LuaScriptRunner::isStarted() && mHeldInterpreter == LuaScriptRunner::getInterpreterNumber())
        LuaScriptRunner::getLimits().countHeld(mHeldAccount, -static_cast<std::ptrdiff_t>(mHeldBytes));
}

void LuaObject::chargeHeldToScript(lua_State* L, std::ptrdiff_t bytes)
{
    LuaLimits* limits = LuaLimits::of(L);
    if (!limits)
        return;
    // An object is charged to one script: the first that added it or had it made. At least a byte, so that the
    // script's account, by which the object is counted, is not given to another script while the object is in play.
    bytes = std::max<std::ptrdiff_t>(bytes, 1);
    if (mHeldBytes == 0) {
        mHeldAccount = limits->getCurrentAccount();
        mHeldInterpreter = LuaScriptRunner::getInterpreterNumber();
    }
    if (mHeldInterpreter != LuaScriptRunner::getInterpreterNumber())
        return;
    limits->countHeld(mHeldAccount, bytes);
    mHeldBytes += static_cast<std::size_t>(bytes);
}

void LuaObject::countInPlayForScript()
{
    if (mHeldBytes > 0 && mHeldInterpreter == LuaScriptRunner::getInterpreterNumber() &&
        !std::exchange(mIsCountedInPlay, true))
        ScriptObjectCounts::get().add(mHeldAccount);
}

void LuaObject::refuseUnlessRoomInPlay(lua_State* L, const char* call, const std::string& gameRefusal)
{
    const LuaLimits* limits = LuaLimits::of(L);
    if (!limits)
        return;
    std::string refusal = ScriptObjectCounts::get().findRefusal(limits->getCurrentAccount());
    if (refusal.empty())
        refusal = gameRefusal;
    if (!refusal.empty())
        throw LuaException(call + (": " + refusal));
}

void LuaObject::releaseFromPlay()
{
    if (std::exchange(mIsCountedInPlay, false) && LuaScriptRunner::isStarted() &&
        mHeldInterpreter == LuaScriptRunner::getInterpreterNumber())
        ScriptObjectCounts::get().remove(mHeldAccount);
}

bool LuaObject::hasRoomInPlayForWhatItMakes() const
{
    return !mIsCountedInPlay || !LuaScriptRunner::isStarted() ||
           mHeldInterpreter != LuaScriptRunner::getInterpreterNumber() ||
           ScriptObjectCounts::get().findRefusal(mHeldAccount).empty();
}

void LuaObject::countInPlayWhatItMade(LuaObject& made) const
{
    if (!mIsCountedInPlay || made.mHeldBytes > 0 || !LuaScriptRunner::isStarted() ||
        mHeldInterpreter != LuaScriptRunner::getInterpreterNumber())
        return;
    // A byte, as for what a script adds: the account stays the script's while the object is in play.
    LuaScriptRunner::getLimits().countHeld(mHeldAccount, 1);
    made.mHeldBytes = 1;
    made.mHeldAccount = mHeldAccount;
    made.mHeldInterpreter = mHeldInterpreter;
    made.mIsCountedInPlay = true;
    ScriptObjectCounts::get().add(mHeldAccount);
}

void LuaProxy::initialize(lua_State* L)
{
    gValues = makeWeakTable(L, "v");
    gFields = makeWeakTable(L, "v");
    gMakers = makeWeakTable(L, "k");
    lua_newtable(L);
    gReserved = luaL_ref(L, LUA_REGISTRYINDEX);
    gReservedCount = 0;
    setSentinel(L);
}

void LuaProxy::closeAll()
{
    // The interpreter has run every finalizer that it could; these are what the skipped ones left.
    std::vector<Link> links = std::exchange(sLinks, std::vector<Link>(1));
    gFreeLinks.clear();
    gOrphanCount = 0;
    gUnpaidHeap = 0;
    for (Link& link : links)
        if (link.object)
            link.object->mLuaLink = 0;
    for (Link& link : links)
        if (link.isSole)
            delete link.object;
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

U32 LuaProxy::newLink(LuaObject& object)
{
    U32 number = 0;
    if (gFreeLinks.empty()) {
        number = static_cast<U32>(sLinks.size());
        sLinks.emplace_back();
    } else {
        number = gFreeLinks.back();
        gFreeLinks.pop_back();
    }
    sLinks[number].object = &object;
    object.mLuaLink = number;
    return number;
}

/// Pushes nothing when the collector has already found the value unreachable.
bool LuaProxy::pushValue(lua_State* L, U32 number)
{
    const Link& link = sLinks[number];
    if (link.holdReference != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, link.holdReference);
        return true;
    }

    pushStored(L, gValues, number);
    if (!lua_isnil(L, -1))
        return true;

    lua_pop(L, 1);
    return false;
}

LuaProxy& LuaProxy::pushNewValue(lua_State* L, const LuaClass& luaClass)
{
    auto* proxy = new (lua_newuserdata(L, sizeof(LuaProxy))) LuaProxy;
    proxy->mClass = &luaClass;
    luaClass.pushMetatable(L);
    lua_setmetatable(L, -2);
    return *proxy;
}

/// Makes the value on top of the stack, and no older one, that of the link.
void LuaProxy::attach(lua_State* L, LuaProxy& proxy, U32 number)
{
    Link& link = sLinks[number];
    ++link.serial;
    proxy.mLink = number;
    proxy.mSerial = link.serial;

    // From here a refused allocation leaves a value that the collector or a sweep finds, and frees with its object.
    lua_pushvalue(L, -1);
    storeValue(L, gValues, number);
    if (!sLinks[number].isScriptOwned()) {
        lua_pushvalue(L, -1);
        sLinks[number].holdReference = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

void LuaProxy::push(lua_State* L, LuaObject* object, const LuaClass* root)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }

    U32 number = object->mLuaLink;
    if (number && pushValue(L, number))
        return;

    // A link without a value has one that is about to be collected, or was freed without its finalizer. A new value
    // takes the link over, with the scripts' claim on the object.
    if (number)
        dropFields(L, number);
    QOR_ASSERT(root, "This class is not bound for scripts");
    LuaProxy& proxy = pushNewValue(L, root->findMostDerived(*object));
    attach(L, proxy, number ? number : newLink(*object));
}

LuaProxy::Reservation::Reservation(lua_State* L, const LuaClass& luaClass) : mDepth(gReservedCount + 1)
{
    // A script may make objects for long in one call; what the collector has found meanwhile is freed here. Garbage
    // may be all that fills the memory; the allocations below refuse if it is not.
    if (LuaLimits* limits = LuaLimits::of(L); limits && limits->meritsCollection()) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        limits->noteCollection();
    }
    if (!isSentinelThere(L)) {
        sweep(L);
        setSentinel(L);
    }
    pushNewValue(L, luaClass);
    storeValue(L, gReserved, mDepth);
    gReservedCount = mDepth;
}

LuaProxy::Reservation::~Reservation()
{
    gReservedCount = mDepth - 1;
}

void LuaProxy::Reservation::pushCreation(lua_State* L, LuaClass::Creation creation, std::ptrdiff_t heapCost,
                                         U32 maker) const
{
    // None of this allocates from the interpreter until the link is made.
    pushStored(L, gReserved, mDepth);
    lua_pushnil(L);
    storeValue(L, gReserved, mDepth);
    auto& proxy = *static_cast<LuaProxy*>(lua_touserdata(L, -1));

    const U32 number = newLink(*creation.object);
    Link& link = sLinks[number];
    link.isSole = !creation.share;
    link.share = std::move(creation.share);
    link.maker = maker;
    link.heapCost = static_cast<std::size_t>(std::max<std::ptrdiff_t>(heapCost, 0));
    link.account = currentAccount(L);
    countHeld(L, link.account, static_cast<std::ptrdiff_t>(link.heapCost));
    attach(L, proxy, number);

    // The collector paces itself by what the interpreter allocates, and the game's part would go unseen.
    constexpr std::size_t StepBytes = 1024;
    gUnpaidHeap += sLinks[number].heapCost;
    if (gUnpaidHeap >= StepBytes) {
        const auto kilobytes = static_cast<S32>(std::exchange(gUnpaidHeap, 0) / StepBytes);
        lua_gc(L, LUA_GCSTEP, kilobytes);
    }
}

void LuaProxy::addHeapCost(lua_State* L, std::ptrdiff_t growth) const
{
    if (!findLink() || growth == 0)
        return;

    std::size_t& cost = sLinks[mLink].heapCost;
    const auto newCost =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(cost) + growth, 0));
    countHeld(L, sLinks[mLink].account, static_cast<std::ptrdiff_t>(newCost) - static_cast<std::ptrdiff_t>(cost));
    cost = newCost;
}

namespace {

/// Pushes the environment of the nearest caller that is a script's, and returns its number as a maker, 0 once it has
/// ended; ended scripts are passed over too unless asked for. Pushes nothing when there is none. The library's
/// functions, and the shared scripts' such as the timer's, are passed over: a script can have them call the game for
/// it, as deep in one another as it likes.
std::optional<U32> pushNearestScript(lua_State* L, bool withEnded)
{
    lua_checkstack(L, 4);
    lua_Debug debug{};
    for (S32 level = 1; lua_getstack(L, level, &debug); ++level) {
        lua_getinfo(L, "f", &debug);
        if (lua_iscfunction(L, -1)) {
            lua_pop(L, 1);
            continue;
        }

        lua_getfenv(L, -1);
        lua_remove(L, -2);
        lua_rawgeti(L, LUA_REGISTRYINDEX, gMakers);
        lua_pushvalue(L, -2);
        lua_rawget(L, -2);
        const bool isScript = !lua_isnil(L, -1);
        const auto maker = static_cast<U32>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        if (isScript && (maker != 0 || withEnded))
            return maker;
        lua_pop(L, 1);
    }
    return std::nullopt;
}

}  // namespace

U32 LuaProxy::findMaker(lua_State* L)
{
    const std::optional<U32> maker = pushNearestScript(L, false);
    if (!maker)
        return 0;
    lua_pop(L, 1);
    return *maker;
}

S32 LuaProxy::callingScript(lua_State* L)
{
    if (!pushNearestScript(L, true))
        lua_pushnil(L);
    return 1;
}

void LuaProxy::registerMaker(lua_State* L, S32 index)
{
    lua_pushvalue(L, index);
    lua_rawgeti(L, LUA_REGISTRYINDEX, gMakers);
    lua_insert(L, -2);
    lua_pushinteger(L, ++gMakerCount);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void LuaProxy::releaseMadeBy(lua_State* L, S32 index)
{
    lua_pushvalue(L, index);
    lua_rawgeti(L, LUA_REGISTRYINDEX, gMakers);
    lua_insert(L, -2);
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    const auto maker = static_cast<U32>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    lua_pushinteger(L, 0);  // ended, and no longer a maker
    lua_rawset(L, -3);
    lua_pop(L, 1);
    if (maker == 0)
        return;

    for (Link& link : sLinks) {
        if (link.maker == maker && link.isScriptOwned() && !link.isOrphan) {
            link.isOrphan = true;
            ++gOrphanCount;
        }
    }

    // A bound function further up may still be working on one of them.
    const LuaLimits* limits = LuaLimits::of(L);
    if (!limits || !limits->isCalling())
        collectDropped(L);
}

S32 LuaProxy::hasEnded(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, gMakers);
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    lua_pushboolean(L, lua_isnumber(L, -1) && lua_tointeger(L, -1) == 0);
    return 1;
}

void LuaProxy::collectDropped(lua_State* L)
{
    // What the objects freed here do when they go may bring this back.
    static bool isCollecting = false;
    if (isCollecting || !lua_checkstack(L, SweepSlots) || (gOrphanCount == 0 && isSentinelThere(L)))
        return;

    isCollecting = true;
    sweep(L);
    setSentinel(L);
    isCollecting = false;
}

void LuaProxy::sweep(lua_State* L)
{
    gOrphanCount = 0;
    for (U32 number = 1; number < sLinks.size(); ++number) {
        const Link& link = sLinks[number];
        if (!link.object || !link.isScriptOwned())
            continue;

        bool isGone = link.isOrphan;
        if (!isGone) {
            isGone = !pushValue(L, number);
            if (!isGone)
                lua_pop(L, 1);
        }
        if (isGone)
            release(L, number);
    }
}

S32 LuaProxy::countScriptOwned()
{
    return static_cast<S32>(std::ranges::count_if(sLinks, [](const Link& link) { return link.isScriptOwned(); }));
}

void LuaProxy::refuseValue(lua_State* L, S32 index, const LuaClass& expected)
{
    luaL_argerror(L, index, lua_pushfstring(L, "%s expected, got %s", expected.getName(), LuaHost::typeName(L, index)));
    std::abort();  // the interpreter's error does not return
}

void LuaProxy::hold(LuaObject& object)
{
    const U32 number = object.mLuaLink;
    if (!number)
        return;

    // It belongs to the game now; what it holds stays charged to the script that made it until it goes.
    lua_State* L = borrowState();
    Link& link = sLinks[number];
    link.isSole = false;
    if (!link.isScriptOwned() && link.holdReference == LUA_NOREF && pushValue(L, number))
        sLinks[number].holdReference = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaProxy::setDefunct(LuaObject& object)
{
    object.mIsDefunct = true;
    if (object.mLuaLink)
        dropFields(borrowState(), object.mLuaLink);
}

/// The fields go with the object. A value that has gone unreachable, but is not yet collected, may still be found
/// among the keys of a weak table, so its field table is emptied rather than only let go.
void LuaProxy::dropFields(lua_State* L, U32 number)
{
    if (!std::exchange(sLinks[number].hasFields, false))
        return;

    if (LuaLimits* limits = LuaLimits::of(L))
        limits->unshareHolders(sLinks[number].holderFields);
    sLinks[number].holderFields = 0;

    pushStored(L, gFields, number);
    if (lua_istable(L, -1))
        clearTable(L, lua_gettop(L));
    lua_pop(L, 1);
    lua_pushnil(L);
    storeValue(L, gFields, number);
}

/// Leaves the link's value, if it still has one, dead, and the number free for another object.
void LuaProxy::deaden(lua_State* L, U32 number)
{
    dropFields(L, number);
    if (pushValue(L, number)) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);  // in place of the field table
        lua_setfenv(L, -2);
        lua_pop(L, 1);
    }
    lua_pushnil(L);
    storeValue(L, gValues, number);

    Link& link = sLinks[number];
    luaL_unref(L, LUA_REGISTRYINDEX, link.holdReference);
    if (link.isOrphan)
        --gOrphanCount;
    const U32 nextSerial = link.serial + 1;
    link = Link();
    link.serial = nextSerial;
    gFreeLinks.push_back(number);
}

/// Frees the link, and the object with it when the scripts own it alone.
void LuaProxy::release(lua_State* L, U32 number)
{
    Link& link = sLinks[number];
    LuaObject* object = link.object;
    const bool isSole = link.isSole;
    const std::shared_ptr<void> share = std::move(link.share);
    countHeld(L, link.account, -static_cast<std::ptrdiff_t>(link.heapCost));
    deaden(L, number);

    if (object)
        object->mLuaLink = 0;
    if (isSole)
        delete object;
}

void LuaProxy::onObjectDestroyed(U32 number)
{
    sLinks[number].object = nullptr;
    sLinks[number].isSole = false;
    release(borrowState(), number);
}

// The metatable is hidden from scripts, so the first argument of these two is always a proxy. The fields that
// scripts store in an object live in the environment table of its userdata.

/// With the value at index 1, gives it a table of fields and the metatable that looks there.
void LuaProxy::makeFields(lua_State* L)
{
    lua_newtable(L);
    const S32 fields = lua_gettop(L);
    mClass->pushMetatable(L);
    lua_rawgeti(L, -1, FieldsMetatable);
    lua_setmetatable(L, fields);
    lua_pop(L, 1);

    pushValueMetatable(L);
    lua_pushvalue(L, fields);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, 1);

    lua_pushvalue(L, fields);
    storeValue(L, gFields, mLink);
    lua_setfenv(L, 1);
    sLinks[mLink].hasFields = true;
}

/// Objects are shared, and so are their fields. One under the name of a method would hide it from every script.
S32 LuaProxy::writeField(lua_State* L)
{
    auto* proxy = static_cast<LuaProxy*>(lua_touserdata(L, 1));
    if (!proxy->getObject())
        return 0;
    if (proxy->isMethodName(L, 2))
        return luaL_error(L, "'%s' is a method of %s, and no field may take its name", lua_tostring(L, 2),
                          proxy->mClass->getName());

    if (!sLinks[proxy->mLink].hasFields)
        proxy->makeFields(L);

    lua_getfenv(L, 1);
    proxy->countSharedField(L, 4, 2, 3);
    lua_insert(L, 2);
    lua_rawset(L, 2);
    return 0;
}

namespace {

/// Whether a value may hold others, which may change: a game object's fields are counted as they are written.
bool isHolder(lua_State* L, S32 index)
{
    switch (lua_type(L, index)) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
        return true;
    case LUA_TUSERDATA:
        return !LuaProxy::at(L, index);
    default:
        return false;
    }
}

}  // namespace

void LuaProxy::countSharedField(lua_State* L, S32 fields, S32 key, S32 value) const
{
    LuaLimits* limits = LuaLimits::of(L);
    if (!limits)
        return;
    lua_pushvalue(L, key);
    lua_rawget(L, fields);
    const bool heldOne = isHolder(L, -1);
    lua_pop(L, 1);
    const bool holdsOne = isHolder(L, value);
    U32& holderFields = sLinks[mLink].holderFields;
    if (holdsOne && !heldOne) {
        ++holderFields;
        limits->shareHolder();
    } else if (heldOne && !holdsOne) {
        --holderFields;
        limits->unshareHolders(1);
    }
    limits->shareText(L, value);
}

bool LuaProxy::isMethodName(lua_State* L, S32 key) const
{
    mClass->pushMetatable(L);
    IndexName.push(L);
    lua_rawget(L, -2);
    lua_pushvalue(L, key);
    lua_rawget(L, -2);
    const bool isMethod = !lua_isnil(L, -1);
    lua_pop(L, 3);
    return isMethod;
}

/// Leaves a dead value behind, because a weak table may still show it to a script.
S32 LuaProxy::collect(lua_State* L)
{
    const auto* proxy = static_cast<const LuaProxy*>(lua_touserdata(L, 1));
    if (proxy->mLink != 0 && proxy->findLink())
        release(L, proxy->mLink);
    return 0;
}

}  // namespace Vorn
