/*
 * Carries out what server and client games share: deleting objects, choosing those to advance in a
 * tick, the viewing ranges, and questions about the level's rules. Deletion is mostly deferred:
 * objects wait in a list with a delay until processDeleteList finds them due, and cleanUp flushes
 * that list at the end of a level. Questions about the rules go to mGameType, a SafePtr that is
 * null without a level, and each has an answer for that case, while setGameTime requires a level.
 */
#include "vorn/game/rules/game.h"

#include "master/database_access_thread.h"
#include "master/name_to_address_thread.h"
#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/weapons/blast_chain.h"
#include "vorn/game/world/idle_pass.h"

#include <ranges>

namespace Vorn {
namespace {

// Each scope range exceeds the matching visible range by 150 on both axes, so objects reach the
// client before they come into view. Keep that margin when changing either.
constexpr Point ScopeRange(750, 600);
constexpr Point SensorScopeRange(950, 750);
constexpr Point VisibleRange(600, 450);
constexpr Point SensorVisibleRange(800, 600);

constexpr F64 MsPerMinute = 60000;

}  // namespace

Game::Game(const Qor::Address& bindAddress, GameSettingsPtr settings)
    : mSettings(std::move(settings)), mGameObjDatabase(std::make_unique<GridDatabase>()),
      mBlastChain(std::make_unique<BlastChain>()), mNetInterface(new GameNetInterface(bindAddress, this)),
      mSecondaryThread(std::make_unique<Master::DatabaseAccessThread>())
{}

Game::~Game()
{
    // Does nothing when scripts already point at another game, so destroying an old game leaves
    // the new one in place.
    clearScriptGame(this);
}

void Game::idle(U32)
{
    mSecondaryThread->finishCompletedJobs();
}

void Game::cleanUp()
{
    mGameObjDatabase->removeEverythingFromDatabase();
    mBlastChain->clear();
    clearTeams();
    // With the largest time step, every entry with a smaller delay is due at once.
    processDeleteList(U32Max);
    mScopeAlwaysList.clear();

    // A ghosted game type belongs to its connection, so only one that was made here is deleted.
    if (mGameType && !mGameType->isGhost())
        delete mGameType.get();
}

ServerGame& Game::server()
{
    QOR_ASSERT(asServer(), "Not a ServerGame");
    return *asServer();
}

GameClient& Game::client()
{
    QOR_ASSERT(asClient(), "Not implemented for this class!");
    return *asClient();
}

void Game::clearScriptGame(const Game* game)
{
    if (sScriptGame == game)
        sScriptGame = nullptr;
}

void Game::seedRandomNumberGenerator(const std::string& name)
{
    struct
    {
        U32 time = Qor::getRealMilliseconds();
        std::array<char, 12> name{};
    } seed;
    // Copies at most 12 characters and no terminator, and a shorter name leaves the rest zero.
    // With the 4 bytes of time the struct has 16 bytes and no padding, so all of it is defined.
    name.copy(seed.name.data(), seed.name.size());
    Qor::Random::addEntropy(&seed, sizeof seed);
}

GridDatabase* Game::getServerGameObjectDatabase()
{
    // Needs a running server game in this process, as the pointer is used unchecked.
    return GameManager::getServerGame()->getGameObjDatabase();
}

void Game::computeWorldObjectExtents()
{
    mWorldExtents = mGameObjDatabase->getExtents();
}

void Game::addScopeAlwaysObject(QbObject* object)
{
    // Drops the entries of deleted objects at each addition, which keeps the list from growing
    // with dead ones.
    mScopeAlwaysList.eraseIf([](const SafePtr<QbObject>& entry) { return entry.isNull(); });
    mScopeAlwaysList.push_back(object);
}

void Game::addToDeleteList(QbObject* object, U32 delayMs)
{
    QOR_ASSERT(object->getRefCount() == 0, "Can't delete ghosting Object");
    mPendingDeletes.push_back({object, delayMs});
}

void Game::processDeleteList(U32 timeDelta)
{
    // A destructor may queue further objects, so those that are due leave the list before any is deleted.
    Vector<SafePtr<QbObject>> due;
    mPendingDeletes.eraseIf([&](DeleteRef& entry) {
        // The comparison is strict: a delay of 100 falls to 60 after a step of 40 and to 0 after
        // one of 60, and the object goes in the next step that is longer than 0.
        if (timeDelta > entry.delay) {
            due.push_back(entry.object);
            return true;
        }
        entry.delay -= timeDelta;
        return false;
    });

    // If deleting one object takes another along, that entry has become null, and deleting null
    // does nothing.
    for (const SafePtr<QbObject>& object : due)
        delete object.get();
}

void Game::deleteObjects(TestFunc test)
{
    for (QbObject* object : mGameObjDatabase->query(test))
        if (object->getRefCount() == 0)  // a ghost is its connection's to release
            object->deleteObject();
}

void Game::forEachObjectToIdle(const std::function<void(QbObject*)>& idle)
{
    IdlePass pass(mObjectsToIdle, *mGameObjDatabase);
    // Newest last in the list as they mostly join it, so taken from its end.
    for (QbObject* object : mAwakeObjects.all() | std::views::reverse)
        if (object->getDatabase() == mGameObjDatabase.get() && object->getObjectTypeNumber() != BarrierTypeNumber)
            pass.add(object);  // walls are many, and never change

    mObjectsIdledInLastPass = pass.run(idle);
}

Point Game::getScopeRange(bool sensorEquipped)
{
    return sensorEquipped ? SensorScopeRange : ScopeRange;
}

Point Game::computePlayerVisArea(const Ship* ship)
{
    const bool hasSensor = ship->hasModule(ModuleSensor);
    // The view moves from the old range to the new one as the fraction goes from 0 to 1. At 0.25 a
    // ship with a sensor sees 650 by 487.5, and one without sees 750 by 562.5.
    const Point from = hasSensor ? VisibleRange : SensorVisibleRange;
    const Point to = hasSensor ? SensorVisibleRange : VisibleRange;
    return from + (to - from) * ship->getViewScaleFraction();
}

void Game::setGameType(GameType* gameType)
{
    mGameType = gameType;
}

void Game::setPreviousLevelName(const std::string&) {}

bool Game::isTeamGame() const
{
    return mGameType && mGameType->isTeamGame();
}

bool Game::levelHasLoadoutZone() const
{
    return mGameType && mGameType->levelHasLoadoutZone();
}

bool Game::objectCanDamageObject(QbObject* damager, QbObject* victim) const
{
    // Without rules everything can damage everything.
    return !mGameType || mGameType->objectCanDamageObject(damager, victim);
}

Color Game::getObjTeamColor(const QbObject* object) const
{
    return mGameType ? mGameType->getTeamColorOfObject(object) : getTeamColor(object->getTeam());
}

void Game::onFlagMounted(S32 team)
{
    if (mGameType)
        mGameType->setTeamHasFlag(team, true);
}

void Game::itemDropped(Ship* ship, MountableItem* item, DismountMode dismountMode)
{
    if (mGameType)
        mGameType->itemDropped(ship, item, dismountMode);
}

S32 Game::getRemainingGameTime() const
{
    return mGameType ? static_cast<S32>(mGameType->getRemainingGameTime()) : 0;
}

void Game::setGameTime(F32 minutes)
{
    QOR_ASSERT(mGameType, "Null gametype!");
    // The F64 factor keeps the product in double precision: 1.5 minutes give 90000 ms. A negative
    // time saturates to 0, which the next line passes on as unlimited.
    const U32 ms = saturatingCast<U32>(minutes * MsPerMinute);
    mGameType->setTimeRemaining(ms, ms == 0);
    mGameType->broadcastGameTime();
}

void Game::addPolyWall(QbObject* wall, GridDatabase* database)
{
    // The database is the caller's choice, so a wall can be put into another one than the game's
    // own.
    wall->addToGame(this, database);
}

void Game::addWallItem(QbObject* wall, GridDatabase* database)
{
    wall->addToGame(this, database);
}

}  // namespace Vorn
