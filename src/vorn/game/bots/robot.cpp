// A robot's life: its level line, joining, spawning, dying and leaving, and the controls that its script holds.

#include "vorn/game/bots/robot.h"

#include "vorn/game/bots/robot_manager.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/script_limits/script_time_shares.h"
#include "vorn/game/protocol/player_name.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/scripting/script_context_scope.h"
#include "vorn/game/server/server_game.h"
#include "vorn/media/art/view_art.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(Robot, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

namespace {

constexpr U32 ScriptRemovalDelayMs = 100;
constexpr S32 FlightPlanLayer = 1;
const LuaName GetNameFunction("getName");
const LuaName RobotGlobal("bot");

constexpr std::array BuiltInNames{
    "Addison", "Alexis", "Amelia",  "Audrey",    "Chloe",  "Claire", "Elizabeth", "Ella",
    "Emily",   "Emma",   "Evelyn",  "Gabriella", "Hailey", "Hannah", "Isabella",  "Layla",
    "Lillian", "Lucy",   "Madison", "Natalie",   "Olivia", "Riley",  "Samantha",  "Zoe",
};

const char* nextBuiltInName()
{
    static U8 counter = 0;
    return BuiltInNames[counter++ % BuiltInNames.size()];
}

const std::string& getDefaultScript(const Game& game)
{
    return game.getSettings()->getIniSettings()->defaultRobotScript;
}

void logLevelError(S32 argc, const char** argv, const Game& game, const std::string& error)
{
    std::string line;
    for (S32 i = 0; i < argc; ++i)
        line += (i > 0 ? " " : "") + std::string(argv[i]);

    if (game.isServer())
        Qor::logMessage(Qor::LogLevelError, "Levelcode error in level %s, line \"%s\":\n\t%s",
                        game.getCurrentLevelFileName().c_str(), line.c_str(), error.c_str());
    else
        Qor::logMessage(Qor::LogLevelError, "Levelcode error, line \"%s\":\n\t%s", line.c_str(), error.c_str());
}

F32 finiteOrZero(F32 value)
{
    return std::isfinite(value) ? value : 0;
}

}  // namespace

Robot::Robot() : Ship(nullptr, TeamNeutral, {}, true)
{
    setObjectTypeNumber(RobotTypeNumber);
    mScriptType = ScriptType::Robot;
}

Robot::Robot(const Robot& other)
    : Ship(other), GameScriptRunner(other), mCurrentZone(other.mCurrentZone), mFlightPlan(other.mFlightPlan),
      mLastTargetZone(other.mLastTargetZone)
{
    removeFromGame(false);
    setOwner(nullptr);
    mPlayerRecord = nullptr;
}

Robot::~Robot()
{
    unsubscribeFromAllEvents();
    setOwner(nullptr);
    if (mClientInfo)
        leaveGame();
}

Robot* Robot::clone() const
{
    return new Robot(*this);
}

bool Robot::processArguments(S32 argc, const char** argv, Game* game)
{
    std::string error;
    if (parseLevelArguments(argc, argv, game, error)) {
        mIsOfLevelLine = true;
        return true;
    }

    logLevelError(argc, argv, *game, error);
    return false;
}

bool Robot::parseLevelArguments(S32 argc, const char** argv, Game* game, std::string& errorText)
{
    // A team without a script is ignored.
    if (argc < 2) {
        setTeam(NoTeam);
        return setScript(getDefaultScript(*game), {}, *game, errorText);
    }

    const S32 team = stringToInt(argv[0]);
    if (team != NoTeam && !game->isValidTeam(team)) {
        errorText = "Invalid team specified";
        return false;
    }

    setTeam(team);
    return setScript(argv[1], {argv + 2, argv + argc}, *game, errorText);
}

bool Robot::setScript(const std::string& fileName, const Vector<std::string>& args, const Game& game,
                      std::string& errorText)
{
    mScriptName = fileName.empty() ? "" : game.getSettings()->getFolderManager()->findBotFile(fileName);
    mScriptArgs = args;
    if (mScriptName.empty())
        errorText = "Could not find bot file " + fileName;
    return !mScriptName.empty();
}

void Robot::addToGame(Game* game, GridDatabase* database)
{
    const bool isOfLevelLine = std::exchange(mIsOfLevelLine, false) && !isGhost() && game->isServer();
    if (isOfLevelLine) {
        RobotManager& robots = game->server().getRobotManager();
        if (robots.mustWaitToStart())
            return robots.waitToStart(std::unique_ptr<Robot>(this));
    }
    // A robot of the level's lines starts only while the tick has room, and its start is part of building the level.
    const ScriptTimeShares::BuildingLevel building(
        isOfLevelLine && LuaScriptRunner::isStarted() ? &LuaScriptRunner::getTimeShares() : nullptr);
    Ship::addToGame(game, database);
}

void Robot::onAddedToGame(Game* game)
{
    if (isGhost() || !game->isServer())
        return;

    mLuaGame = game;
    mLuaGridDatabase = game->getGameObjDatabase();
    createPlayerRecord();

    mDestroyed = true;
    disableCollision();

    game->server().addToBotList(this);
    EventManager::get()->fireEvent(this, EventType::PlayerJoined, &mPlayerInfo);

    if (!start()) {
        deleteObject();
        return;
    }

    // Joining spawns the robot, which must not touch anything before it has been added in full.
    if (GameType* gameType = game->getGameType()) {
        disableCollision();
        mHasJoined = true;
        gameType->addClient(mClientInfo);
        enableCollision();
    }
    Ship::onAddedToGame(game);
}

void Robot::createPlayerRecord()
{
    QOR_ASSERT(!mClientInfo, "mClientInfo should be NULL");

    const ClientClass kind = getTeam() < 0 ? ClientClass::RobotWithoutTeam : ClientClass::RobotWithTeam;
    mClientInfo = Qor::makeRef<FullClientInfo>(getGame(), nullptr, "Robot", kind);
    mClientInfo->setShip(this);
    mPlayerRecord = mClientInfo.get();
    setOwner(mClientInfo);
}

void Robot::setClientClass(ClientClass kind)
{
    mClientInfo->setClientClass(kind);
}

bool Robot::start()
{
    if (!LuaScriptRunner::isStarted())
        return prepareEnvironment();  // which fails, and says why

    Game& game = *getGame();
    if (mScriptName.empty())
        mScriptName = game.getSettings()->getFolderManager()->findBotFile(getDefaultScript(game));

    const ScriptContextScope contextScope;
    // A script that adds a robot pays for its start, or it could do its work in the `main` of robot after robot.
    const ScriptTimeShares::ChargedToCaller startedByCaller(getTimeShares());
    const bool isRunning = runScript(!game.isTestServer());
    // The script has its arguments now, as strings of its own that count against its memory. A copy kept here, for
    // each robot, would not, and is never read again.
    mScriptArgs = {};
    if (!isRunning)
        return false;

    EventManager::get()->subscribe(this, EventType::Tick, ScriptContext::Robot, true);
    mClientInfo->setName(game.makeUniqueName(retrieveName()));
    game.addToClientList(mClientInfo);
    return true;
}

std::string Robot::retrieveName()
{
    lua_State* L = getL();
    const LuaHost::StackGuard guard(L);
    if (runCmd(GetNameFunction, 1, 0))
        return "";

    // The name goes wherever a player's goes, to every scoreboard, the statistics and the logs, so what would act on
    // a terminal or a line is left out and a long one is cut. One that keeps nothing is no name.
    if (std::string name = cleanRobotName(LuaBase::getString(L, -1)); !name.empty())
        return name;

    const char* name = nextBuiltInName();
    if (!lua_isnil(L, -1) && !lua_isstring(L, -1))
        Qor::logMessage(Qor::LogWarning,
                        "Robot error retrieving name (returned value was not a string).  Using \"%s\".", name);
    return name;
}

void Robot::leaveGame()
{
    ServerGame& game = mLuaGame->server();
    dropAllItems(DismountMode::MountWasKilled);
    EventManager::get()->fireEvent(this, EventType::PlayerLeft, &mPlayerInfo);

    if (GameType* gameType = game.getGameType(); gameType && mHasJoined)
        gameType->removeClient(mClientInfo);
    game.removeFromClientList(mClientInfo.get());
    game.removeFromBotList(this);

    Qor::logMessage(Qor::LogLuaObjectLifecycle, "Robot %s terminated (%d bots left)", mScriptName.c_str(),
                    game.getRobotCount());
}

void Robot::removeForScript()
{
    if (getGame())
        deleteObject(ScriptRemovalDelayMs);
}

bool Robot::spawn(const Point& spawnPoint)
{
    QOR_ASSERT(!isGhost(), "Server only, dude!");

    mFlightPlan.clear();
    mCurrentZone = -1;
    // A robot that joined before the level had rules is added to them when the level has loaded.
    mHasJoined = true;

    try {
        resetForSpawn(spawnPoint);
    } catch (const LuaException& exception) {
        logError("Robot error during spawn: %s.  Shutting robot down.", exception.what());
        return false;
    }

    if (!isCollisionEnabled())
        enableCollision();
    setMaskBits(RevivalMask);
    EventManager::get()->update();
    return true;
}

void Robot::kill()
{
    if (std::exchange(mDestroyed, true))
        return;

    setMaskBits(ExplodedMask);
    if (!isGhost() && getOwner())
        getOwner()->setPreviousLoadout(mShipLoadout);
    disableCollision();
    dropAllItems(DismountMode::MountWasKilled);
}

void Robot::idle(IdleCallPath path)
{
    QOR_ASSERT(path != IdleCallPath::ServerClientMove, "Should never idle with ServerProcessingUpdatesFromClient");
    if (mDestroyed)
        return;

    if (path == IdleCallPath::ServerMainLoop) {
        mRespawnFlashTimer.update(mCurrentMove.time);
        Ship::idle(IdleCallPath::ServerClientMove);
    } else {
        Ship::idle(path);
    }
}

/// The server's own robot is drawn only by a host who wants to see where robots are going.
void Robot::renderLayer(S32 layerIndex)
{
    if (isGhost())
        Ship::renderLayer(layerIndex);
    else if (layerIndex == FlightPlanLayer && !mFlightPlan.empty())
        renderNavigationPath(getActualPos(), mFlightPlan.back(), mFlightPlan);
}

bool Robot::prepareEnvironment()
{
    if (!GameScriptRunner::prepareEnvironment())
        return false;

    bindPush<QbObject>(getL(), this);
    setSelf(RobotGlobal);
    return runHelperInEnvironment(RobotHelperKey, ScriptContext::Robot);
}

void Robot::killScript()
{
    releaseEnvironment();
    deleteObject();
}

void Robot::handleEventFiringError(EventType event, const char* message)
{
    logError("Error handling event %s: %s. Shutting bot down.", getEventName(event), message);
    killScript();
}

void Robot::clearMove()
{
    const U32 time = mCurrentMove.time;
    mCurrentMove = Move(0, 0, mCurrentMove.angle);
    mCurrentMove.time = time;
}

void Robot::setThrust(F32 speed, F32 angle)
{
    // One that is merely enormous would still overflow in the ship's arithmetic.
    if (!std::isfinite(speed * speed))
        speed = 0;

    mCurrentMove.x = finiteOrZero(std::cos(angle) * speed);
    mCurrentMove.y = finiteOrZero(std::sin(angle) * speed);
}

void Robot::setAim(F32 angle)
{
    mCurrentMove.angle = finiteOrZero(angle);
}

bool Robot::requestFire(WeaponType weapon)
{
    for (U32 slot = 0; slot < ShipWeaponCount; ++slot) {
        if (mShipLoadout.getWeapon(slot) == weapon) {
            selectWeapon(static_cast<S32>(slot));
            mCurrentMove.fire = true;
            return true;
        }
    }
    return false;
}

bool Robot::requestModule(ShipModule module)
{
    for (U32 slot = 0; slot < ShipModuleCount; ++slot) {
        if (mShipLoadout.getModule(slot) == module) {
            mCurrentMove.modulePrimary[slot] = true;
            return true;
        }
    }
    return false;
}

}  // namespace Vorn
