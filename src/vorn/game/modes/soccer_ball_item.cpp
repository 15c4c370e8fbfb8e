/*
 * Moves the ball and keeps track of who gets the credit for a goal. Contact with a ship, or a hit
 * from a shot, records the last toucher; entering a goal zone hands that record to the game type
 * and starts the roll-out timer. While it runs, idle slows the ball, and as it ends the server
 * moves the ball to a spawn point and forgets the toucher. Contacts with ships and goal zones are
 * judged on the server only.
 */
#include "vorn/game/modes/soccer_ball_item.h"

#include "qor/crypto/random.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/modes/soccer_game_type.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/weapons/weapon_fire.h"
#include "vorn/game/world/level_words.h"
#include "vorn/media/art/item_art.h"

namespace Vorn {
namespace {

constexpr F32 Mass = 4;
constexpr U32 RollOutMs = 1500;
constexpr F32 RollOutDrag = 0.95f;  // the share of its speed that the ball loses, per second
constexpr F32 DockRadius = 7;

}  // namespace

QOR_IMPLEMENT_CLASS(SoccerBallItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

SoccerBallItem::SoccerBallItem() : MoveItem({}, true, SoccerBallRadius, Mass)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(SoccerBallItemTypeNumber);
    mSendHomeTimer.setPeriod(RollOutMs);
}

SoccerBallItem::~SoccerBallItem() = default;

SoccerBallItem* SoccerBallItem::clone() const
{
    return new SoccerBallItem(*this);
}

bool SoccerBallItem::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv);
    return MoveItem::processArguments(words.numbers.size(), words.numbers.data(), game);
}

void SoccerBallItem::onAddedToGame(Game* game)
{
    MoveItem::onAddedToGame(game);
    // Done before the server test, so that clients also know the ball and can point an arrow at
    // it.
    if (auto* soccer = findMode<SoccerGameType>(game))
        soccer->setBall(this);
    if (!game->isServer())
        return;

    setScopeAlways();
    mInitialPos = getActualPos();
    auto* spawnPoint = new FlagSpawn(mInitialPos, 0);
    spawnPoint->addToGame(game, game->getGameObjDatabase());
}

void SoccerBallItem::idle(IdleCallPath path)
{
    if (mSendHomeTimer.update(mCurrentMove.time)) {
        if (!isGhost())
            sendHome();
    } else if (isRollingOut()) {
        // A tick of 0.1 s leaves 90.5% of the speed. The lower bound of 0 keeps a tick longer than
        // about 1.05 s from turning the ball round.
        setActualVel(getActualVel() * std::max(0.0f, 1 - RollOutDrag * getTickSeconds()));
    } else if (getActualVel() != Point()) {
        // Everybody is chasing the ball, so every update tells where it is.
        markPositionDirty();
    }
    MoveItem::idle(path);
}

bool SoccerBallItem::collide(QbObject* other)
{
    // Until the ball is back, no goal zone and no ship contact counts, so one goal cannot score
    // twice.
    if (isRollingOut())
        return true;

    if (other->getObjectTypeNumber() == GoalZoneTypeNumber) {
        if (!isGhost())
            enterGoal(static_cast<GoalZone&>(*other));
        return false;
    }

    if (Ship* ship = asShip(other); ship && !isGhost())
        recordPlayerTouch(*ship, ship->getTeam());
    return true;
}

TestFunc SoccerBallItem::getCollisionTestFunc() const
{
    return [](U8 type) { return isItemContactType(type) || type == GoalZoneTypeNumber; };
}

void SoccerBallItem::enterGoal(const GoalZone& goal)
{
    mSendHomeTimer.reset();
    if (auto* soccer = findMode<SoccerGameType>(getGame()))
        soccer->scoreGoal(mLastPlayerTouch, mLastPlayerTouchName, mLastPlayerTouchTeam, getActualPos(), goal.getTeam(),
                          goal.getScore());
}

void SoccerBallItem::damageObject(DamageInfo* info)
{
    applyDamageImpulse(info);

    QbObject* damager = info->damagingObject;
    if (!damager)
        return;

    // A shot credits its shooter, but with the team the shot itself has. Anything that is neither
    // ship nor weapon wipes the record, and a shot without a shooting ship leaves it as it was.
    if (Ship* ship = asShip(damager))
        recordPlayerTouch(*ship, ship->getTeam());
    else if (getWeaponType(damager) == WeaponNone)
        resetPlayerTouch();
    else if (Ship* shooter = asShip(getShooter(damager)))
        recordPlayerTouch(*shooter, damager->getTeam());
}

void SoccerBallItem::recordPlayerTouch(Ship& ship, S32 team)
{
    mLastPlayerTouch = &ship;
    mLastPlayerTouchTeam = team;
    mLastPlayerTouchName = ship.getClientInfo() ? ship.getClientInfo()->getName() : StringTableEntry();
}

void SoccerBallItem::resetPlayerTouch()
{
    mLastPlayerTouch = nullptr;
    mLastPlayerTouchTeam = NoTeam;
    mLastPlayerTouchName = StringTableEntry();
}

void SoccerBallItem::sendHome()
{
    QOR_ASSERT(!isGhost(), "Should only run on server!");

    const Vector<QbObject*> spawnPoints = getGame()->getGameObjDatabase()->query(FlagSpawnTypeNumber);
    // The upper bound is the last index, so an empty list must not get here. The chosen point also
    // becomes the fallback for the next time.
    if (!spawnPoints.empty())
        mInitialPos = spawnPoints[Qor::Random::readI(0, spawnPoints.size() - 1)]->getPos();

    setPosVelAng(mInitialPos, {}, 0);
    setMaskBits(PositionMask | WarpPositionMask);
    // The ball has jumped to a new place, so its extent in the database has to follow, or searches
    // would go by the old one.
    updateExtentInDatabase();
    resetPlayerTouch();
}

void SoccerBallItem::renderItem(const Point& pos)
{
    renderSoccerBall(pos);
}

void SoccerBallItem::renderEditor(F32, bool)
{
    renderItem(getRenderPos());
}

void SoccerBallItem::renderDock()
{
    renderSoccerBall(getRenderPos(), DockRadius);
}

}  // namespace Vorn
