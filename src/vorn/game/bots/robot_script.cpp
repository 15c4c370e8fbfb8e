// The script class "Robot", which a robot's own script knows as "bot".

#include "vorn/game/bots/robot.h"

#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/scripting/object_search.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

/// What `getInterceptCourse` takes for the speed and the reach of a ship that wants to meet an object.
constexpr F32 InterceptSpeed = 256;
// At a speed of 256 a second for 3000 ms the pursuer covers 768 units, so a meeting farther than
// this from its start gives no course.
constexpr F32 InterceptTimeMs = 3000;
/// As the range of `findClosestEnemy`.
constexpr F32 WholeLevel = -1;

/// A script can make a robot and call it before adding it to a game.
ClientInfo& requireInGame(const Robot& robot)
{
    if (!robot.getClientInfo())
        throw LuaException("This robot has not been added to a game!");
    return *robot.getClientInfo();
}

// The profile is the place of the matching argument list in robotClass: 0 takes nothing, 1 takes a
// point and a team, and 2 adds a script with its arguments. When an exception leaves this
// function, the unique_ptr destroys the robot.
std::unique_ptr<Robot> create(lua_State* L, S32 profile)
{
    auto robot = std::make_unique<Robot>();
    if (profile >= 1) {
        robot->setPosFromLua(L, 1);
        robot->setTeamFromLua(L, 2);
    }
    if (profile == 2) {
        // The robot's copy of its arguments counts against the memory of the script that makes it, so it must fit
        // before it is made; the script may give one string many times.
        std::size_t size = 0;
        // Script arguments start at index 4, behind the point, the team and the script's name.
        // Only true strings are measured, and anything else counts as 0: for "ab", 7 and "xyz" the
        // size is 2 + 0 + 3 = 5.
        for (S32 i = 4; i <= lua_gettop(L); ++i)
            size += lua_type(L, i) == LUA_TSTRING ? lua_objlen(L, i) : 0;
        LuaLimits::reserve(L, size);

        Vector<std::string> args;
        for (S32 i = 4; i <= lua_gettop(L); ++i)
            args.push_back(getString(L, i));

        const Game* game = Game::getScriptGame();
        // This first text is thrown as it stands when there is no game, because the test then
        // stops before setScript, which is handed the string for its own failures.
        std::string error = "Game must not be NULL!";
        if (!game || !robot->setScript(getString(L, 3), args, *game, error))
            throw LuaException(error);
    }
    return robot;
}

// Steering

/// The argument is an angle, or a point to head for.
F32 getHeading(const Robot& robot, lua_State* L, S32 index)
{
    return lua_isnumber(L, index) ? getFloat(L, index) : robot.getActualPos().angleTo(getPointOrXY(L, index));
}

S32 setAngle(Robot& robot, lua_State* L)
{
    robot.setAim(getHeading(robot, L, 1));
    return 0;
}

S32 getAnglePt(Robot& robot, lua_State* L)
{
    return returnFloat(L, getHeading(robot, L, 1));
}

S32 setThrust(Robot& robot, lua_State* L)
{
    robot.setThrust(getFloat(L, 1), getHeading(robot, L, 2));
    return 0;
}

S32 setThrustToPt(Robot& robot, lua_State* L)
{
    const F32 distance = robot.getActualPos().distanceTo(getPointOrXY(L, 1));
    // The speed that would cover the distance in one move, so that a near point gets less than
    // full thrust. With a move time of 32, a point 16 away gives 0.5, while one 100 away gives
    // 3.125, which is cut to 1.
    const F32 speed = distance / static_cast<F32>(robot.getCurrentMove().time);
    robot.setThrust(speed > 1 ? 1 : speed, getHeading(robot, L, 1));
    return 0;
}

S32 copyMoveFromObject(Robot& robot, lua_State* L)
{
    if (const MoveObject* model = bindToObject<MoveObject>(L, 1)) {
        Move move = model->getCurrentMove();
        // The robot keeps the time of its own move, by which setThrustToPt divides; the rest comes
        // from the model. Without a model the current move stays as it is.
        move.time = robot.getCurrentMove().time;
        robot.setCurrentMove(move);
    }
    return 0;
}

S32 canSeePoint(Robot& robot, lua_State* L)
{
    requireInGame(robot);
    const Point point = getPointOrXY(L, 1);
    // A point with an infinite or NaN coordinate is answered with false before a corridor is built
    // from it. Here collideable objects of other kinds block the view too, whereas getWaypoint
    // looks at walls alone.
    return returnBool(L, point.isFinite() && robot.canSeePoint(point, false));
}

S32 getWaypoint(Robot& robot, lua_State* L)
{
    requireInGame(robot);
    const Point destination = getPointOrXY(L, 1);
    const std::optional<Point> waypoint = destination.isFinite() ? robot.getWaypoint(destination) : std::nullopt;
    return waypoint ? returnPoint(L, *waypoint) : returnNil(L);
}

// Weapons, modules and items

S32 fireWeapon(Robot& robot, lua_State* L)
{
    if (!robot.requestFire(getWeaponType(L, 1)))
        throw LuaException("The weapon given to bot:fireWeapon(weapon) is not equipped!");
    return 0;
}

S32 hasWeapon(Robot& robot, lua_State* L)
{
    return returnBool(L, robot.getLoadout().hasWeapon(getWeaponType(L, 1)));
}

S32 fireModule(Robot& robot, lua_State* L)
{
    if (!robot.requestModule(getModuleType(L, 1)))
        throw LuaException("The module given to bot:fireModule(module) is not equipped!");
    return 0;
}

S32 hasModule(Robot& robot, lua_State* L)
{
    return returnBool(L, robot.hasModule(getModuleType(L, 1)));
}

U32 getSlot(lua_State* L, S32 index)
{
    // Scripts count slots from 1 and the loadout from 0, so slot 1 becomes 0. A 0 would wrap round
    // to 4294967295, so both callers run validateArgs before they come here.
    return static_cast<U32>(getInt(L, index) - 1);
}

// These two check their own arguments, because their errors name the class "Ship".

S32 setLoadoutWeapon(Robot& robot, lua_State* L)
{
    validateArgs(L, {{WEAPON_SLOT, WEAPON_ENUM}}, "Ship", "setLoadoutWeapon");
    // The change is made on a copy of the whole loadout, so the other slots are requested as they
    // are now. A robot outside a game throws before anything is requested.
    LoadoutTracker loadout = robot.getLoadout();
    loadout.setWeapon(getSlot(L, 1), getWeaponType(L, 2));
    requireInGame(robot).requestLoadout(loadout);
    return 0;
}

S32 setLoadoutModule(Robot& robot, lua_State* L)
{
    validateArgs(L, {{MODULE_SLOT, MODULE_ENUM}}, "Ship", "setLoadoutModule");
    LoadoutTracker loadout = robot.getLoadout();
    loadout.setModule(getSlot(L, 1), getModuleType(L, 2));
    requireInGame(robot).requestLoadout(loadout);
    return 0;
}

S32 engineerDeployObject(Robot& robot, lua_State* L)
{
    return returnBool(L, requireInGame(robot).deployEngineeredObject(static_cast<U32>(getInt(L, 1))));
}

S32 dropItem(Robot& robot, lua_State*)
{
    robot.dropAllItems(DismountMode::Normal);
    return 0;
}

// Chat

void chat(Robot& robot, const std::string& message, bool global)
{
    // Comes first because the next line uses the robot's game without testing it.
    ClientInfo& player = requireInGame(robot);
    if (GameType* gameType = robot.getGame()->getGameType()) {
        if (const GameType::LineRefusal refusal =
                gameType->sendChat(player.getName(), &player, message, global, robot.getTeam(), robot.getScriptId()))
            throw LuaException(*refusal);
        // Reached only when sendChat gave no refusal, so a refused line ends in a script error and
        // fires no event.
        EventManager::get()->fireEvent(&robot, EventType::MsgReceived, message.c_str(), robot.getPlayerInfo(), global);
    }
}

S32 globalMsg(Robot& robot, lua_State* L)
{
    chat(robot, getString(L, 1), true);
    return 0;
}

S32 teamMsg(Robot& robot, lua_State* L)
{
    chat(robot, getString(L, 1), false);
    return 0;
}

S32 privateMsg(Robot& robot, lua_State* L)
{
    const ClientInfo& player = requireInGame(robot);
    if (GameType* gameType = robot.getGame()->getGameType()) {
        if (const GameType::LineRefusal refusal =
                gameType->sendPrivateChat(player.getName(), getString(L, 2), getString(L, 1), robot.getScriptId()))
            throw LuaException(*refusal);
    }
    return 0;
}

// Seeing and aiming

S32 findVisibleObjects(Robot& robot, lua_State* L)
{
    requireInGame(robot);
    GridDatabase::ObjectList& found = ObjectSearch(L).find(robot, robot.getVisibleArea());
    // The list is filtered in place before it goes to the script. Only ships are tested:
    // canSeeShip drops the robot itself, destroyed ships and those that are not visible to it,
    // while other kinds of object stay.
    found.eraseIf([&](const DatabaseObject* object) {
        return isShipType(object->getObjectTypeNumber()) && !robot.canSeeShip(static_cast<const Ship&>(*object));
    });
    return ObjectSearch::returnObjects(L, found);
}

S32 findClosestEnemy(Robot& robot, lua_State* L)
{
    requireInGame(robot);

    // An area left empty makes the search cover the whole level, which a script asks for with -1.
    // No argument means the area the robot can see at the moment, and another number is the range
    // of a rectangle around its position.
    std::optional<Rect> area;
    if (lua_gettop(L) == 0)
        area = robot.getVisibleArea();
    else if (const F32 range = getFloat(L, 1); range != WholeLevel)
        area = Rect(robot.getActualPos(), range);
    return returnObject(L, robot.findClosestEnemy(area));
}

S32 returnCourse(const Robot& robot, lua_State* L, F32 speed, F32 lifetimeMs)
{
    requireInGame(robot);
    // The speed is in units a second but the lifetime in milliseconds. A null target is allowed
    // and gives nil, as do a ship the robot cannot see, a target out of reach and cover in the
    // way.
    const std::optional<F32> angle = robot.calcInterceptCourse(bindToObject<QbObject>(L, 1), speed, lifetimeMs);
    return angle ? returnFloat(L, *angle) : returnNil(L);
}

S32 getFiringSolution(Robot& robot, lua_State* L)
{
    if (robot.activeWeaponType() >= WeaponCount)
        return returnNil(L);

    const WeaponInfo& weapon = WeaponInfo::getWeaponInfo(robot.activeWeaponType());
    return returnCourse(robot, L, static_cast<F32>(weapon.projectileVelocity),
                        static_cast<F32>(weapon.projectileLifeTime));
}

S32 getInterceptCourse(Robot& robot, lua_State* L)
{
    return returnCourse(robot, L, InterceptSpeed, InterceptTimeMs);
}

/// Its own, and those of its "qb".
std::vector<BoundClass<Robot, Ship>::Method> robotMethods()
{
    // Each entry joins a script name to its function and to the argument lists it accepts. The two
    // loadout setters accept ANY so that their own validateArgs call is the one that judges the
    // arguments.
    std::vector<BoundClass<Robot, Ship>::Method> methods{
        {"setAngle", setAngle, {{PT}, {NUM}}},
        {"getAnglePt", getAnglePt, {{PT}}},
        {"canSeePoint", canSeePoint, {{PT}}},
        {"getWaypoint", getWaypoint, {{PT}}},
        {"setThrust", setThrust, {{NUM, NUM}, {NUM, PT}}},
        {"setThrustToPt", setThrustToPt, {{PT}}},
        {"fireWeapon", fireWeapon, {{WEAPON_ENUM}}},
        {"hasWeapon", hasWeapon, {{WEAPON_ENUM}}},
        {"fireModule", fireModule, {{MODULE_ENUM}}},
        {"hasModule", hasModule, {{MODULE_ENUM}}},
        {"setLoadoutWeapon", setLoadoutWeapon, {{ANY}}},
        {"setLoadoutModule", setLoadoutModule, {{ANY}}},
        {"globalMsg", globalMsg, {{STR}}},
        {"teamMsg", teamMsg, {{STR}}},
        {"privateMsg", privateMsg, {{STR, STR}}},
        {"findVisibleObjects", findVisibleObjects, {{TABLE, INTS}, {INTS}}},
        {"findClosestEnemy", findClosestEnemy, {{}, {NUM}}},
        {"getFiringSolution", getFiringSolution, {{OBJECT}}},
        {"getInterceptCourse", getInterceptCourse, {{OBJECT}}},
        {"engineerDeployObject", engineerDeployObject, {{INT}}},
        {"dropItem", dropItem},
        {"copyMoveFromObject", copyMoveFromObject, {{MOVOBJ}}},
    };
    for (const RunnerMethod& method : getRunnerMethods())
        methods.emplace_back(method.name, method.function, method.profile);
    return methods;
}

const BoundClass<Robot, Ship> robotClass{
    "Robot", {create, {{}, {PT, TEAM_INDX}, {PT, TEAM_INDX, STRS}}}, robotMethods()};

}  // namespace
}  // namespace Vorn
