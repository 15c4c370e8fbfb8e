/*
 * Runs a server and its headless clients in one process, on a clock that the fixture moves by
 * ticks. Hosting writes the levels to a scratch folder and starts the first; joining adds a
 * client, connects it and waits until it sees its own ship. The play helpers then steer through
 * the client's controls or change the server's objects directly, and mostly let the game settle so
 * that the other side hears of it. GameManager owns the games, while the fixture keeps plain
 * pointers to the clients.
 */
#include "support/game/game_fixture.h"

#include "master/stats_logging.h"
#include "qor/crypto/random.h"
#include "support/core/installation.h"
#include "support/core/test_settings.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_globals.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/server/hosting.h"
#include "vorn/game/weapons/projectile.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn::Test {
namespace {

// These log types are taken out of the captured log, whose text goes into the failure messages
// below.
constexpr U32 NetworkChatter = Qor::LogConnectionProtocol | Qor::LogNetConnection | Qor::LogEventConnection |
                               Qor::LogGhostConnection | Qor::LogNetInterface | Qor::LogNetBase | Qor::LogUDP |
                               Qor::LogLuaObjectLifecycle;

/// 127.0.0.2; the server has the one before.
constexpr U32 FirstClientAddress = 0x7F000002;

constexpr F32 ArrivalDistance = 15;
constexpr F32 BrakingDistance = 100;

// Copies the robots into the scratch folder, since tests only read the installation.
void copyShippedRobots(const std::string& folder)
{
    const std::string shipped = installedPath("robots");
    Vector<std::string> names;
    getFilesFromFolder(shipped, names);
    for (const std::string& name : names)
        copyFileToDir(joinDir(shipped, name), folder);
}

}  // namespace

GameFixture::GameFixture(U32 clockStartMs) : mClock(clockStartMs), mLog(Qor::LogAll & ~NetworkChatter)
{
    // Robots and spawn points go by chance, and a test should play out the same way every time.
    constexpr std::string_view Seed = "Quarkblitz";
    Qor::Random::initialize(Seed.data(), Seed.size());

    mFolder.makeFolder("levels");
    copyShippedRobots(mFolder.makeFolder("robots"));
    // Port 0 lets the system pick a free one, so fixtures can run side by side; serverAddress()
    // tells which it was.
    mSettings = makeSettings(mFolder, {"-hostaddr", "IP:127.0.0.1:0", "-scriptsdir", installedPath("scripts")});
    // Clients get a copy of this list in addClient(), so it is empty for them too unless a test
    // fills it.
    mSettings->getMasterServerList()->clear();

    DisplayManager::initialize();
    FontManager::initialize(nullptr, false);
    // The folders are set before startLua(), so that the interpreter finds them in place.
    LuaScriptRunner::setScriptingDir(mSettings->getFolderManager()->scriptsDir);
    LuaGlobals::setFolders(*mSettings->getFolderManager());
    LuaScriptRunner::startLua();
}

GameFixture::~GameFixture()
{
    // The games go first, while the interpreter, the fonts and the display that they may use still
    // exist.
    endGames();
    Master::InsertStatsToDatabaseThread::waitForUnfinishedWrites();

    EventManager::shutdown();
    LuaScriptRunner::shutdown();
    FontManager::cleanup();
    DisplayManager::cleanup();
}

void GameFixture::endGames()
{
    // These pointers do not own the clients, so they are dropped before the clients are deleted.
    mClients.clear();
    GameManager::deleteClientGames();
    GameManager::deleteServerGame();
}

// The server

ServerGame& GameFixture::host(const std::string& level, bool dedicated)
{
    return hostLevels({level}, dedicated);
}

ServerGame& GameFixture::hostLevels(const Vector<std::string>& levels, bool dedicated)
{
    Vector<std::string> fileNames;
    for (const std::string& level : levels) {
        const bool hasFormatLine = level.find("LevelFormat") != std::string::npos;
        // The name is made before the list grows, so the first level is level0.level.
        fileNames.push_back(formatString("level%d.level", fileNames.size()));
        mFolder.write("levels/" + fileNames.back(), (hasFormatLine ? "" : "LevelFormat 2\n") + level);
    }
    return hostSource(std::make_shared<FolderLevelSource>(fileNames, mSettings->getFolderManager()->levelDir),
                      dedicated);
}

ServerGame& GameFixture::hostSource(LevelSourcePtr source, bool dedicated)
{
    // An earlier server is removed first, so a test can host again.
    GameManager::deleteServerGame();
    if (!startHosting(mSettings, std::move(source), false, dedicated))
        throw std::runtime_error("Hosting did not start:\n" + mLog.text());

    // The last step of the main loop's hosting would also join every client of the process.
    while (GameManager::getHostingModePhase() == HostingModePhase::LoadingLevels)
        server().loadNextLevelInfo();
    if (!server().startFirstLevel())
        throw std::runtime_error("No level could be read:\n" + mLog.text());
    return server();
}

ServerGame& GameFixture::server() const
{
    return require(GameManager::getServerGame(), "There is no server");
}

Qor::Address GameFixture::serverAddress() const
{
    return server().getNetInterface()->getFirstBoundInterfaceAddress();
}

void GameFixture::addLevelLine(const std::string& line)
{
    server().parseLevelLine(line, server().getGameObjDatabase(), "test");
}

S32 GameFixture::teamScore(S32 team) const
{
    return server().getPlayingTeam(team)->getScore();
}

// Players

HeadlessClient& GameFixture::addClient(const std::string& name)
{
    // Each client has a root folder of its own, client0, client1 and so on, so their files do not
    // mix.
    const std::string home = formatString("client%d", mClients.size());
    mFolder.makeFolder(home + "/levels");

    auto clientSettings = std::make_shared<GameSettings>();
    CmdLineValues& options = clientSettings->getCmdLineValues();
    options[ParamId::Name] = {name};
    options[ParamId::RootDataDir] = {mFolder.path(home)};
    clientSettings->resolveDirs();
    clientSettings->applyCmdLineValues();
    *clientSettings->getMasterServerList() = *mSettings->getMasterServerList();

    // Each client gets a loopback address of its own, as connection() finds players by address.
    // The third one, with two already there, has 127.0.0.4.
    const Qor::Address address(Qor::IPAddress{FirstClientAddress + mClients.size(), 0});
    auto client = std::make_unique<HeadlessClient>(address, clientSettings);
    // The plain pointer is taken before the move, which leaves `client` empty.
    mClients.push_back(client.get());
    GameManager::addClientGame(std::move(client));
    return *mClients.back();
}

HeadlessClient& GameFixture::join(const std::string& name, S32 team)
{
    HeadlessClient& player = addClient(name);
    // The result can be ignored, because finishJoining() checks isInGame() and throws.
    connect(player);
    return finishJoining(player, team);
}

HeadlessClient& GameFixture::joinAsHost(const std::string& name, S32 team)
{
    HeadlessClient& player = addClient(name);
    player.joinLocalGame(server().getNetInterface());
    waitForAnswer(player);
    return finishJoining(player, team);
}

bool GameFixture::connect(HeadlessClient& player, const std::string& serverPassword)
{
    return connect(player, serverAddress(), serverPassword);
}

bool GameFixture::connect(HeadlessClient& player, const Qor::Address& address, const std::string& serverPassword,
                          U32 limitMs)
{
    player.submitServerAccessPassword(address, serverPassword);
    return waitForAnswer(player, limitMs);
}

bool GameFixture::waitForAnswer(HeadlessClient& player, U32 limitMs)
{
    // A termination ends the wait as well, so a refused player does not use up the limit;
    // isInGame() then tells the two outcomes apart.
    stepUntil([&] { return player.isInGame() || player.termination; }, limitMs);
    return player.isInGame();
}

HeadlessClient& GameFixture::finishJoining(HeadlessClient& player, S32 team)
{
    if (!player.isInGame())
        throw std::runtime_error(player.getPlayerName() + " could not join:\n" + mLog.text());

    // NoTeam keeps the team that the server chose. The change comes before the wait below, so that
    // the ship waited for is the one the player has afterwards.
    if (team != NoTeam && team != info(player).getTeamIndex())
        gameType().changeClientTeam(&info(player), team);
    if (!waitForShip(player))
        throw std::runtime_error(player.getPlayerName() + " got no ship:\n" + mLog.text());

    // Without this, the fresh ship would start the test under its spawn shield.
    ship(player).endSpawnShield();
    settle();
    return player;
}

bool GameFixture::waitForShip(HeadlessClient& player)
{
    return stepUntil([&] { return player.isInGame() && isFlying(player); });
}

// Compares the client's copy of the ship with the server's own. The matching index shows that the
// client sees this very ship and not one it had before, as can happen for a moment after a
// respawn.
bool GameFixture::isFlying(const GameClient& player) const
{
    const Ship* seen = player.getLocalPlayerShip();
    const Ship* real = seen ? info(player).getShip() : nullptr;
    return real && !real->isDestroyed() && connection(player).getGhostIndex(real) == seen->getNetIndex();
}

void GameFixture::leave(HeadlessClient& player)
{
    // The client stays in mClients, so the caller's reference remains usable.
    player.closeConnectionToGameServer();
    settle();
}

void GameFixture::setLink(HeadlessClient& player, F32 loss, U32 lagMs)
{
    require(player.getConnectionToServer(), "The player is not connected").setSimulatedNetParams(loss, lagMs);
}

GameConnection& GameFixture::connection(const GameClient& player) const
{
    const GameConnection& ownEnd = require(player.getConnectionToServer(), "The player is not connected");
    // A local connection holds its other end directly. For a remote one, the server looks up the
    // address that the client's socket is bound to.
    Qor::NetConnection* otherEnd =
        ownEnd.isLocalConnection()
            ? ownEnd.getRemoteConnectionObject()
            : server().getNetInterface()->findConnection(player.getNetInterface()->getFirstBoundInterfaceAddress());
    return require(dynamic_cast<GameConnection*>(otherEnd), "The server has no connection to the player");
}

ClientInfo& GameFixture::info(const GameClient& player) const
{
    return *connection(player).getClientInfo();
}

Ship& GameFixture::ship(const GameClient& player) const
{
    return require(info(player).getShip(), "The player has no ship");
}

// Time

void GameFixture::tick(U32 ms)
{
    beginTick(ms);
    GameManager::idle(ms);
}

void GameFixture::beginTick(U32 ms)
{
    // The clock moves first, so the actions and the games both run at the new time.
    mClock.advance(ms);
    for (const auto& action : mTickActions)
        action();
}

void GameFixture::step(U32 ms)
{
    // The last tick takes what is left: two and a half ticks' worth of time gives two whole ticks
    // and a half one.
    for (; ms > 0; ms -= std::min(ms, TickMs))
        tick(std::min(ms, TickMs));
}

bool GameFixture::stepUntil(const std::function<bool()>& condition, U32 limitMs)
{
    // The condition is tested before the first tick, so one that already holds costs no game time,
    // and again after the last. A limit of 0 tests it once.
    for (U32 waited = 0; !condition(); waited += TickMs) {
        if (waited >= limitMs)
            return false;
        tick();
    }
    return true;
}

bool GameFixture::stepUntilInRealTime(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + DefaultRealWait;
    for (U32 waited = 0; !condition(); waited += TickMs) {
        // Gives up only when both the game time and the real time have run out. This suits
        // conditions that depend on work outside the game's clock, such as another thread's, for
        // which ticks may pass too fast.
        if (waited >= DefaultWaitMs && std::chrono::steady_clock::now() >= giveUp)
            return false;
        tick();
    }
    return true;
}

void GameFixture::onEachTick(std::function<void()> action)
{
    mTickActions.push_back(std::move(action));
}

// Play

void GameFixture::place(const GameClient& player, const Point& position)
{
    ship(player).placeAt(position, true);
    // Stops the ship, which would otherwise drift on from the new place with its old speed.
    ship(player).setActualVel({});
}

void GameFixture::touch(const GameClient& player, const Point& position)
{
    place(player, position);
    settle();
}

void GameFixture::fly(HeadlessClient& player, const Point& direction, U32 ms)
{
    // Caps the thrust at full power but keeps weaker ones: (3, 4) becomes (0.6, 0.8), while (0.3,
    // 0.4) stays. The floor of 1 also avoids dividing by zero for no direction.
    const Point thrust = direction / std::max(direction.len(), 1.0f);
    player.controls.set(thrust.x, thrust.y, player.controls.angle);
    step(ms);
    // Lets go of the thrust but keeps the angle, so the ship still coasts and aims as before.
    player.controls.set(0, 0, player.controls.angle);
}

bool GameFixture::flyTo(HeadlessClient& player, const Point& target, U32 limitMs)
{
    // Ends without arrival when the time is up or the client no longer has a ship, as after its
    // destruction.
    for (U32 flown = 0; flown < limitMs && player.getLocalPlayerShip(); flown += TickMs) {
        const Point way = target - player.getLocalPlayerShip()->getActualPos();
        if (way.len() < ArrivalDistance) {
            settle();
            return true;
        }
        // Thrust falls with the distance inside BrakingDistance, so the ship does not overshoot:
        // 200 units away it is capped at full, 50 away it is half.
        fly(player, way / BrakingDistance, TickMs);
    }
    return false;
}

void GameFixture::fireAt(HeadlessClient& player, const Point& target, U32 ms)
{
    const Point way = target - ship(player).getActualPos();
    // The angle is in radians from the x axis, so a target straight along positive y gives half of
    // pi. It stays set after the shot.
    player.controls.angle = std::atan2(way.y, way.x);
    player.controls.fire = true;
    step(ms);
    player.controls.fire = false;
}

void GameFixture::stir(HeadlessClient& player)
{
    // Either branch changes the angle, so the controls differ from before whatever they were.
    player.controls.angle = player.controls.angle == 0 ? 1 : 0;
    settle();
}

void GameFixture::kill(const GameClient& victim, const GameClient& killer)
{
    // The shot lives on the stack and `hit` points to it, so both serve only for the call to
    // kill() below. Victim and killer each need a ship. Nothing is settled here, so the caller has
    // to step the game before clients can see the death.
    Projectile shot(WeaponPhaser, ship(victim).getActualPos(), {}, &ship(killer));
    DamageInfo hit{.collisionPoint = shot.getPos(), .impulseVector = {}, .damageAmount = 1, .damagingObject = &shot};
    ship(victim).kill(&hit);
}

void GameFixture::equip(const GameClient& player, const std::string& loadout)
{
    ship(player).applyLoadout(LoadoutTracker(loadout));
    settle();
}

void GameFixture::setRole(const GameClient& player, ClientRole role)
{
    // The server's own record changes first, since the check for the level list below reads it.
    // Then the player is told over its connection, and the game type announces the role by name.
    info(player).setRole(role);
    connection(player).s2cSetRole(static_cast<U32>(role), false);
    gameType().s2cClientChangedRoles(info(player).getName(), static_cast<U32>(role));
    if (info(player).isLevelChanger())
        connection(player).sendLevelList();
    settle();
}

}  // namespace Vorn::Test
