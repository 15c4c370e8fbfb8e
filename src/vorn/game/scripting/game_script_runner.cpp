/*
 * Gives scripts their hold on a game: the global "qb" and the methods behind it, which search the
 * level, add objects and subscribe to events. Each method gets the runner it was called on and
 * reaches the game and the grid database through getters that throw when there is none.
 * Subscribing hands the runner's address to the event manager, so the destructor withdraws it from
 * every event. The method table is kept apart from the class binding, so that other classes can
 * offer the same methods.
 */
#include "vorn/game/scripting/game_script_runner.h"

#include "qor/base/log.h"
#include "vorn/core/base/heap_tally.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/scripting/game_info.h"
#include "vorn/game/scripting/object_search.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/terrain/wall_rec.h"
#include "vorn/game/world/object_binding.h"
#include "vorn/game/world/zone.h"

namespace Vorn {

GameScriptRunner::~GameScriptRunner()
{
    // The event manager was given this object's address, which must not outlive the object. Doing
    // it in the base class covers every derived runner.
    unsubscribeFromAllEvents();
}

void GameScriptRunner::unsubscribeFromAllEvents()
{
    // Goes through every event, subscribed or not, so no record of the subscriptions is needed
    // here. `Count` itself is no event and is left out.
    for (S32 event = 0; event < EventTypeCount; ++event)
        EventManager::get()->unsubscribeImmediate(this, static_cast<EventType>(event));
}

namespace {

const LuaName GameGlobal("qb");

}  // namespace

bool GameScriptRunner::prepareEnvironment()
{
    if (!LuaScriptRunner::prepareEnvironment())
        return false;

    // The base class has to succeed first, as the global is set in the environment it prepares.
    // The push puts this runner on the Lua stack for `setSelf` to name.
    bindPush<GameScriptRunner>(getL(), this);
    setSelf(GameGlobal);
    return true;
}

Game& GameScriptRunner::getLuaGame() const
{
    // The pointer stays null unless a derived class sets it. The exception spares each method that
    // needs a game a test of its own.
    if (!mLuaGame)
        throw LuaException("Game must not be NULL!");
    return *mLuaGame;
}

GridDatabase& GameScriptRunner::getLuaGridDatabase() const
{
    if (!mLuaGridDatabase)
        throw LuaException("Grid Database must not be NULL!");
    return *mLuaGridDatabase;
}

void GameScriptRunner::handleEventFiringError(EventType event, const char* message)
{
    Qor::logMessage(Qor::LogError, "Error firing event %s: %s", getEventName(event), message);
}

namespace {

using namespace LuaBase;
using enum LuaArgType;

S32 pointCanSeePoint(GameScriptRunner& script, lua_State* L)
{
    return returnBool(L, script.getLuaGridDatabase().pointCanSeePoint(getPointOrXY(L, 1), getPointOrXY(L, 2)));
}

S32 findObjectById(GameScriptRunner& script, lua_State* L)
{
    const S32 id = getInt(L, 1);
    // A linear scan of every object in the level, which ends at the first match. An unknown id
    // costs the full scan and gives nil.
    for (DatabaseObject* entry : *script.getLuaGridDatabase().findObjects_fast()) {
        if (auto* object = static_cast<QbObject*>(entry); object->getId() == id)
            return returnObject(L, object);
    }
    return returnNil(L);
}

S32 findAllObjects(GameScriptRunner& script, lua_State* L)
{
    const ObjectSearch search(L);
    // Without types the database's own list is passed on directly, which saves copying it into the
    // search's list. `returnObjects` only reads it.
    if (!search.hasTypes())
        return ObjectSearch::returnObjects(L, *script.getLuaGridDatabase().findObjects_fast());
    return ObjectSearch::returnObjects(L, search.find(script, std::nullopt));
}

S32 findAllObjectsInArea(GameScriptRunner& script, lua_State* L)
{
    const ObjectSearch search(L);
    // The search has already popped the types, so the second corner is now on top. For a table,
    // two points and the types 3 and 5, the top falls from 5 to 3 and the corners are at 2 and 3;
    // without the table they are at 1 and 2. Reading the top before building the search would take
    // types for corners.
    const S32 lastCorner = lua_gettop(L);
    const Rect area(getPointOrXY(L, lastCorner - 1), getPointOrXY(L, lastCorner));
    return ObjectSearch::returnObjects(L, search.find(script, area));
}

/// Why a wall would be left out of the game in play, where the script would not hear of it; empty for any other
/// object, and for a wall that may join.
std::string findWallRefusal(Game& game, const QbObject& object)
{
    // The walls' limits are applied only on a server that has a game type; elsewhere the reason
    // stays empty and the wall may be added.
    const GameType* gameType = game.getGameType();
    if (!game.isServer() || !gameType)
        return {};
    if (object.getObjectTypeNumber() == PolyWallTypeNumber)
        return gameType->findWallRefusal(WallRec(static_cast<const PolyWall&>(object)), &game);
    if (object.getObjectTypeNumber() == WallItemTypeNumber)
        return gameType->findWallRefusal(WallRec(static_cast<const WallItem&>(object)), &game);
    return {};
}

/// Why a zone or speed zone would take the game past what they may cost every ship; empty for any other object.
std::string findZoneRefusal(const Game& game, const GridDatabase& database, const QbObject& object)
{
    const U8 type = object.getObjectTypeNumber();
    if (!game.isServer())
        return {};
    if (type == SpeedZoneTypeNumber)
        return SpeedZone::findExcess(database, 1);
    if (isZoneType(type))
        return Zone::findCornerExcess(database,
                                      Zone::countedCorners(static_cast<const Zone&>(object).getOutline()->size()));
    return {};
}

/// Refuses the object before anything of it is in the game.
[[noreturn]] void refuseToAdd(const std::string& reason)
{
    throw LuaException("addItem: " + reason);
}

S32 addItem(GameScriptRunner& script, lua_State* L)
{
    Game& game = script.getLuaGame();
    GridDatabase* database = &script.getLuaGridDatabase();

    QbObject* object = bindToObject<QbObject>(L, 1);
    // Adds nothing and raises no error when there is no object, or when the game is not a server
    // and the object does not belong in an editor.
    if (!object || (!game.isServer() && !object->canAddToEditor()))
        return 0;
    // An object can be in a database without having a game, so both are tested. This keeps a
    // second `addItem` of the same object from entering it twice.
    if (object->getGame() || object->isInDatabase())
        throw LuaException("The object given to addItem() is already in a game!");

    // The game holds far more for an object in play than the script's value costs, and ticks it; the script pays.
    // Walls stand still, and the level's limits on walls bound what they may cost; the editor ticks nothing.
    const bool isCounted = game.isServer() && !isWallType(object->getObjectTypeNumber());
    if (isCounted)
        LuaObject::refuseUnlessRoomInPlay(L, "addItem", game.findPlayRefusal(object->getObjectTypeNumber()));
    // Every refusal throws, so these checks all stand before the object is held or added. A
    // refused object is left as it was, with nothing to undo.
    if (const std::string refusal = findWallRefusal(game, *object); !refusal.empty())
        refuseToAdd(refusal);
    if (const std::string refusal = findZoneRefusal(game, *database, *object); !refusal.empty())
        refuseToAdd(refusal);
    if (object->getObjectTypeNumber() == TeleporterTypeNumber && game.isServer())
        if (const std::string crowding = Teleporter::findCrowding(*database, object->getPos()); !crowding.empty())
            refuseToAdd(crowding);
    LuaLimits::reserve(L, 1);
    bindHold<QbObject>(*object);
    std::ptrdiff_t growth = 0;
    {
        // The tally lives only in this block, around the adding itself, so the growth leaves out
        // the checks before and the charging after. It is read into `growth` before the tally goes
        // out of scope.
        const HeapTally tally;
        // The two kinds of wall are added by the game's own functions, while any other object adds
        // itself.
        if (object->getObjectTypeNumber() == PolyWallTypeNumber)
            game.addPolyWall(object, database);
        else if (object->getObjectTypeNumber() == WallItemTypeNumber)
            game.addWallItem(object, database);
        else
            object->addToGame(&game, database);
        growth = tally.getGrowth();
    }
    object->chargeHeldToScript(L, growth);
    // Counts the same objects that were checked for room above. The two must keep to one
    // condition, or the count would drift from what the check allows.
    if (isCounted)
        object->countInPlayForScript();
    return 0;
}

S32 getGameInfo(GameScriptRunner& script, lua_State* L)
{
    // Only a server game has this view. Elsewhere the script gets a log message and nil, not an
    // error.
    if (ServerGame* server = script.getLuaGame().asServer())
        return returnObject(L, server->getLuaGameInfo());

    Qor::logMessage(Qor::LuaBotMessage, "'getGameInfo' can only be called in-game");
    return returnNil(L);
}

S32 getPlayerCount(GameScriptRunner& script, lua_State* L)
{
    return returnInt(L, script.getLuaGame().getPlayerCount());
}

EventType getEvent(lua_State* L, S32 index)
{
    // Scripts pass an event as its number in `EventType`, so 0 is `Tick` and 1 is `ShipSpawned`.
    return static_cast<EventType>(getInt(L, index));
}

S32 subscribe(GameScriptRunner& script, lua_State* L)
{
    // The context passed on follows from the kind of script. A script of any other kind, such as
    // an editor plugin, only gets a message in the log and goes on running unsubscribed.
    if (script.getScriptType() == ScriptType::Robot)
        EventManager::get()->subscribe(&script, getEvent(L, 1), ScriptContext::Robot);
    else if (script.getScriptType() == ScriptType::Levelgen)
        EventManager::get()->subscribe(&script, getEvent(L, 1), ScriptContext::Levelgen);
    else
        Qor::logMessage(Qor::LuaBotMessage, "Calling 'subscribe()' only allowed in-game.  Not subscribing..");
    return 0;
}

S32 unsubscribe(GameScriptRunner& script, lua_State* L)
{
    EventManager::get()->unsubscribe(&script, getEvent(L, 1));
    return 0;
}

std::vector<BoundClass<GameScriptRunner>::Method> runnerClassMethods()
{
    std::vector<BoundClass<GameScriptRunner>::Method> methods;
    // Copies the shared table row by row, so a method added there appears on "qb" without a change
    // here.
    for (const RunnerMethod& method : getRunnerMethods())
        methods.emplace_back(method.name, method.function, method.profile);
    return methods;
}

const BoundClass<GameScriptRunner> runnerClass{
    "LuaScriptRunner",
    refuseConstruction("Illegal attempt to instantiate abstract class!"),
    runnerClassMethods(),
};

}  // namespace

const std::vector<RunnerMethod>& getRunnerMethods()
{
    using enum LuaArgType;
    // Built on the first call, because `runnerClass` already needs it while globals are being
    // initialised, and their order across source files is not fixed. Each inner list of a profile
    // is one accepted form of the arguments: `findAllObjects` takes a table with optional types,
    // optional types alone, or nothing.
    static const std::vector<RunnerMethod> methods{
        {"pointCanSeePoint", pointCanSeePoint, {{PT, PT}}},
        {"findObjectById", findObjectById, {{INT}}},
        {"findAllObjects", findAllObjects, {{TABLE, INTS_OPT}, {INTS_OPT}, {}}},
        {"findAllObjectsInArea", findAllObjectsInArea, {{TABLE, PT, PT, INTS}, {PT, PT, INTS}}},
        {"addItem", addItem, {{OBJECT}}},
        {"getGameInfo", getGameInfo},
        {"getPlayerCount", getPlayerCount},
        {"subscribe", subscribe, {{EVENT}}},
        {"unsubscribe", unsubscribe, {{EVENT}}},
    };
    return methods;
}

}  // namespace Vorn
