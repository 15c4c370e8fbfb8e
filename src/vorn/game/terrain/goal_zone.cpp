/*
 * Reports ships that touch the zone and shows its captures. The server's object hands each touch
 * to the game type and sends team and score to its ghosts. A ghost that sees its team change
 * starts a blink, which `idle` counts down and `render` draws from the count and the timer.
 */
#include "vorn/game/terrain/goal_zone.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

constexpr U32 FlashHalfPeriodMs = 500;
// Counted in half-periods, and an odd count is the lit phase: 5, 3 and 1 are lit, 4 and 2 dark.
// That is three blinks in 2.5 seconds.
constexpr S32 CaptureFlashCount = 5;

}  // namespace

QOR_IMPLEMENT_CLASS(GoalZone, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

GoalZone::GoalZone() : TeamZone(GoalZoneTypeNumber) {}

GoalZone* GoalZone::clone() const
{
    return new GoalZone(*this);
}

void GoalZone::setTeam(S32 team)
{
    TeamZone::setTeam(team);
    setMaskBits(TeamMask);
}

void GoalZone::setCapturer(ClientInfo* capturer)
{
    mCapturer = capturer;
}

void GoalZone::idle(IdleCallPath path)
{
    // The count is tested before the timer is advanced, so the timer stands still unless a blink
    // is running.
    if (path == IdleCallPath::ClientOtherObject && isFlashing() && mFlashTimer.update(mCurrentMove.time)) {
        mFlashTimer.resetTo(FlashHalfPeriodMs);
        --mFlashCount;
    }
}

bool GoalZone::collide(QbObject* other)
{
    // Ghosts stay out of it, so a touch is reported by the server alone. The type test must come
    // before the cast to `Ship`.
    if (!isGhost() && isShipType(other->getObjectTypeNumber()))
        if (GameType* gameType = getGame()->getGameType())
            gameType->shipTouchZone(static_cast<Ship*>(other), this);
    return false;
}

U32 GoalZone::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    TeamZone::packUpdate(connection, updateMask, stream);
    // The flag tells the reader whether a score follows, so both sides must keep this order.
    if (stream->writeFlag(updateMask & InitialMask))
        stream->writeS32(mScore);
    return 0;
}

void GoalZone::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    // Must be read before the base class overwrites the team.
    const S32 oldTeam = getTeam();
    TeamZone::unpackUpdate(connection, stream);
    if (stream->readFlag())
        stream->readS32(&mScore);

    // A first update is no capture, or a joining client would see owned zones blink. Nor is a
    // change to neutral.
    const bool wasCaptured = !isInitialUpdate() && getTeam() != oldTeam && getTeam() != TeamNeutral;
    if (wasCaptured) {
        // Both values are needed before the wake, because `isAtRest` takes a zero in either for
        // rest.
        mFlashTimer.resetTo(FlashHalfPeriodMs);
        mFlashCount = CaptureFlashCount;
        wake();
    }
}

F32 GoalZone::getGlow() const
{
    const GameType* gameType = getGame()->getGameType();
    if (!gameType)
        return 0;

    const S32 glowingTeam = gameType->getGlowingZoneTeam();
    // A negative team lights every zone, while 1 lights just those of team 1.
    return glowingTeam < 0 || glowingTeam == getTeam() ? gameType->getZoneGlowTimer().getFraction() : 0;
}

void GoalZone::render()
{
    renderGoalZone(getColor(), *getOutline(), *getFill(), getCentroid(), getFlashBit(), getGlow(),
                   isFlashing() ? mFlashTimer.getFraction() : 0,
                   getGame()->getSettings()->getIniSettings()->oldGoalFlash);
}

void GoalZone::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    renderGoalZone(getColor(), *getOutline(), *getFill(), getCentroid(), false, 0, 0, false);
    PolygonObject::renderEditor(currentScale, snappingToWallCorners);
}

void GoalZone::renderDock()
{
    renderGoalZoneDock(getColor(), *getOutline(), *getFill());
}

}  // namespace Vorn
