/*
 * Lays out an arrow of two chevrons from a line's two vertices and pushes the ships that touch it
 * the way it points. The drawn points and the collision outline are both derived from the vertices
 * and, for a turning zone, the game's clock, so they must be laid out again whenever one of these
 * changes. On contact, `collide` decides whether the ship counts here, and `collided` skips one
 * that is already on its way, moves it to the centre line if snapping is on, and sets its
 * velocity. The server sends the settings to the ghosts, which lay out their own arrow and predict
 * the push with the same code.
 */
#include "vorn/game/terrain/speed_zone.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/game/world/level_words.h"
#include "vorn/game/world/move_object.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

// The arrow: two chevrons, one behind the other
constexpr F32 ArrowLength = 64;
constexpr F32 ChevronThickness = ArrowLength / 3;
constexpr F32 ChevronHalfWidth = 19;
constexpr F32 ChevronInset = 3;
constexpr F32 ChevronSweep = 22;  ///< How far the tip is ahead of the wings.
// The front tip thus lies 46 + 21.3 + 22 + 3, about 92.3 units, ahead of the base.
constexpr F32 ChevronSpacing = 46;

/// The velocity that a push gives, in multiples of the zone's speed.
constexpr F32 PushFactor = 1.5f;
/// A snapped ship lands this many seconds of the push ahead of where it was.
constexpr F32 SnapLeadSeconds = 0.001f;
/// A client that has been sent the settings this often has a zone that keeps moving.
constexpr U32 MovingZoneUpdates = 3;

// Holds every U16, so a speed set by `setSpeedUnclamped` also survives the trip.
constexpr U8 SpeedBits = 16;
constexpr S32 CoordinateCount = 4;
constexpr std::string_view RotateOption = "Rotate=";
constexpr const char* SnapOption = "SnapEnabled";

}  // namespace

QOR_IMPLEMENT_CLASS(SpeedZone, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

SpeedZone::SpeedZone()
{
    setObjectTypeNumber(SpeedZoneTypeNumber);
    setNetFlags(Ghostable);
    preparePoints();
}

SpeedZone* SpeedZone::clone() const
{
    return new SpeedZone(*this);
}

std::string SpeedZone::findExcess(const GridDatabase& database, S32 added)
{
    // With 999 zones present, one more still fits and two do not.
    if (database.countOfType(SpeedZoneTypeNumber) + added <= MaxInGame)
        return {};
    return formatString("The level would have more than %d speed zones", MaxInGame);
}

void SpeedZone::setSpeed(U16 speed)
{
    mSpeed = std::clamp(speed, MinSpeed, MaxSpeed);
}

void SpeedZone::onAddedToGame(Game* game)
{
    SimpleLine::onAddedToGame(game);
    if (!isGhost())
        setScopeAlways();
}

// The arrow

void SpeedZone::generatePoints(const Point& start, const Point& towards, Vector<Point>& points, Vector<Point>& outline)
{
    // Only the direction of `towards` counts, not its distance. For an arrow along (1, 0),
    // `across` becomes (0, 1).
    Point along = towards - start;
    along.normalize();
    const Point tip = start + along * ArrowLength;
    Point across(start.y - tip.y, tip.x - start.x);
    across.normalize();

    const Point leftWing = start + across * ChevronHalfWidth;
    const Point rightWing = start - across * ChevronHalfWidth;

    // Each chevron adds its inner notch, left wing back and front, tip, then right wing front and
    // back. The first gets indices 0 to 5, the second 6 to 11.
    points.clear();
    for (const F32 base : {0.0f, ChevronSpacing}) {
        const Point wingBack = along * (base + ChevronInset);
        const Point wingFront = along * (base + ChevronThickness + ChevronInset);

        points.push_back(start + along * (base + ChevronThickness));
        points.push_back(leftWing + wingBack);
        points.push_back(leftWing + wingFront);
        points.push_back(start + along * (base + (ChevronThickness + ChevronSweep + ChevronInset)));
        points.push_back(rightWing + wingFront);
        points.push_back(rightWing + wingBack);
    }

    outline.clear();
    // These indices rely on the order above: right back of the rear chevron, right front, tip and
    // left front of the front one, left back of the rear one. From a base at (0, 0) along x, that
    // is (3, -19), (70.3, -19), (92.3, 0), (70.3, 19), (3, 19).
    for (const S32 corner : {5, 10, 9, 8, 1})
        outline.push_back(points[corner]);
}

Point SpeedZone::getTurnedEnd() const
{
    if (mRotateSpeed == 0)
        return getVert(1);

    const GameType* gameType = getGame() ? getGame()->getGameType() : nullptr;
    const F32 elapsedMs = gameType ? static_cast<F32>(gameType->getElapsedGameTime()) : 0;

    Point direction = getVert(1) - getVert(0);
    // The angle comes from the total elapsed time rather than from small steps, so no error builds
    // up from tick to tick. At 0.5 radians per second, 4000 ms give a turn of 2 radians.
    direction.setAngle(direction.ATAN2() + elapsedMs * mRotateSpeed * 0.001f);
    // An extreme rotation speed can make the angle overflow; the arrow then points as it was laid.
    return direction.isFinite() ? getVert(0) + direction : getVert(1);
}

void SpeedZone::preparePoints()
{
    generatePoints(getVert(0), getTurnedEnd(), mArrowPoints, mPolyBounds);
    setExtent(Rect(mArrowPoints));
}

Rect SpeedZone::calcExtents() const
{
    // Ships must find the arrow, and the editor the line.
    Rect extent(mArrowPoints);
    extent.unionRect(SimpleLine::calcExtents());
    return extent;
}

void SpeedZone::onPointsChanged()
{
    // Uses vertex 1 as it stands, without the rotation. The arrow comes first because
    // `calcExtents` reads its points.
    generatePoints(getVert(0), getVert(1), mArrowPoints, mPolyBounds);
    SimpleLine::onPointsChanged();
}

void SpeedZone::idle(IdleCallPath)
{
    if (mRotateSpeed != 0)
        preparePoints();
}

// The push

bool SpeedZone::collide(QbObject* other)
{
    // The ship being snapped is touching this very arrow, so without the flag its sweep would stop
    // here at once.
    if (sSnapping || !isShipType(other->getObjectTypeNumber()))
        return false;

    // A client predicts only its own ship; the server tells it of the others.
    const GameClient* client = isGhost() ? getClientGame() : nullptr;
    const GameConnection* connection = client ? client->getConnectionToServer() : nullptr;
    return !connection || connection->getControlObject() == other;
}

bool SpeedZone::collided(QbObject* other, U32 stateIndex)
{
    auto& ship = static_cast<MoveObject&>(*other);
    const Point direction = getTurnedEnd() - getVert(0);
    Point impulse = direction;
    impulse.normalize(mSpeed);

    const Point velocity = ship.getVel(stateIndex);
    if (isAlreadyLaunched(velocity, impulse))
        return true;
    if (mSnapEnabled && !snapToCentreLine(ship, stateIndex, direction, impulse))
        return true;

    // At a speed of 2000, a snapped ship leaves at exactly 3000 along the arrow, while an
    // unsnapped one keeps its old velocity and gains 3000.
    ship.setVel(stateIndex, mSnapEnabled ? impulse * PushFactor : velocity + impulse * PushFactor);
    // Limited to the server's actual state, so that predictions and other states do not announce
    // the same push again.
    if (!ship.isGhost() && stateIndex == ActualState)
        announcePush(ship);
    return true;
}

/// A ship touches the arrow in many moves as it crosses, and only the first may push it.
bool SpeedZone::isAlreadyLaunched(const Point& velocity, const Point& impulse) const
{
    const F32 speed = mSpeed;
    Point course = velocity;
    course.normalize(speed);
    // Both vectors have length `speed`, so this distance measures only the angle between them.
    const F32 deviation = course.distanceTo(impulse);

    // A deviation below `speed` means less than 60 degrees off. At 2000, a ship within that angle
    // and faster than 1600 is left alone.
    if (!mSnapEnabled)
        return deviation < speed && velocity.len() > speed * 0.8f;

    // The course off a fixed snapping zone is meant to be exact.
    const bool isFixed = mRotateSpeed == 0 && mUnpackInit < MovingZoneUpdates;
    // At 2000 the tolerance is 10 for a fixed zone, about 0.3 degrees, and 1000 for a moving one,
    // about 29 degrees.
    const F32 tolerance = speed * 0.5f * (isFixed ? 0.01f : 1);
    return deviation < tolerance && velocity.len() > speed;
}

/// False, with the ship left as it was, when something is in the way.
bool SpeedZone::snapToCentreLine(MoveObject& ship, U32 stateIndex, const Point& direction, const Point& impulse) const
{
    const Point start = getVert(0);
    const Point pos = ship.getPos(stateIndex);
    const Point velocity = ship.getVel(stateIndex);

    Point axis = direction;
    axis.normalize();
    // Projects the ship onto the axis and adds the lead. With the base at (0, 0), the axis along
    // x, a speed of 2000 and the ship at (30, 10), the shift is (2, -10).
    const Point shift = start + axis * (pos - start).dot(axis) + impulse * SnapLeadSeconds - pos;

    F32 reached = 1;
    Point contact;
    // The velocity briefly stands in for the shift, so that a sweep over a time of 1 covers just
    // that path. It must be put back before either return.
    ship.setVel(stateIndex, shift);
    sSnapping = true;
    ship.findEarliestCollision(stateIndex, reached, contact);
    sSnapping = false;
    ship.setVel(stateIndex, velocity);

    if (reached != 1)
        return false;
    ship.setPos(stateIndex, pos + shift);
    return true;
}

void SpeedZone::announcePush(const QbObject& ship)
{
    setMaskBits(HitMask);
    // A ship without a controlling connection has nobody to tell.
    if (auto* pilot = static_cast<GameConnection*>(ship.getControllingConnection()))
        pilot->s2cDisplayMessage(MessageWhite, SFXGoFastInside, "");
}

// Level files

bool SpeedZone::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv);
    if (words.numbers.size() < CoordinateCount || !readEnds(words.numbers.data(), game))
        return false;

    for (const std::string_view option : words.options)
        readOption(option);
    // A fifth number is the speed; without it the zone keeps the one it has.
    if (words.numbers.size() > CoordinateCount)
        setSpeed(static_cast<U16>(stringToInt(words.numbers[CoordinateCount])));

    // Must follow the options, since the rotation speed affects where the arrow points.
    preparePoints();
    return true;
}

void SpeedZone::readOption(std::string_view word)
{
    // Tested before the older form, which would also match "Rotate=" by its first letter and then
    // fail to find the number.
    if (startsWithNoCase(word, RotateOption))
        mRotateSpeed = stringToFloat(word.substr(RotateOption.size()));
    else if (stringsEqualNoCase(word, SnapOption))
        mSnapEnabled = true;
    else if (word.starts_with('R'))  // the older form, as in "R0.5"
        mRotateSpeed = stringToFloat(word.substr(1));
}

std::string SpeedZone::toLevelCode() const
{
    std::string line = appendId(getClassName()) + " " + geomToLevelCode() + " " + intToString(S32(mSpeed));
    if (mSnapEnabled)
        line += std::string(" ") + SnapOption;
    if (mRotateSpeed != 0)
        line += " " + std::string(RotateOption) + floatToString(mRotateSpeed, 4);
    return line;
}

// Replication

U32 SpeedZone::packUpdate(GhostConnection*, U32 updateMask, BitStream* stream)
{
    // All settings travel under the geometry's bit, and `unpackUpdate` must read them in this
    // order.
    if (stream->writeFlag(updateMask & GeomMask)) {
        packEnds(stream);
        stream->writeInt(mSpeed, SpeedBits);
        stream->writeFlag(mSnapEnabled);
        stream->writeF32(mRotateSpeed);
    }

    // A first update has all bits set, the hit bit too, and would otherwise play the sound for a
    // push that never happened.
    const bool isFirstUpdate = updateMask == U32Max;
    stream->writeFlag((updateMask & HitMask) && !isFirstUpdate);
    return 0;
}

void SpeedZone::unpackUpdate(GhostConnection*, BitStream* stream)
{
    if (stream->readFlag()) {
        ++mUnpackInit;
        unpackEnds(stream);
        mSpeed = static_cast<U16>(stream->readInt(SpeedBits));
        mSnapEnabled = stream->readFlag();
        stream->readF32(&mRotateSpeed);
        // The new rotation speed may have ended the rest that `isAtRest` reports, and a turning
        // zone needs its idle.
        wake();
        preparePoints();
    }

    if (stream->readFlag())
        getGame()->client().playSoundEffectAtPosVel(SFXGoFastOutside, getVert(0), {});
}

// Drawing and the editor

void SpeedZone::render()
{
    renderSpeedZone(mArrowPoints);
}

void SpeedZone::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    SimpleLine::renderEditor(currentScale, snappingToWallCorners);
    render();
}

void SpeedZone::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    // Keys and values are matched by position, so both lists must keep the same order.
    keys.append({"Speed", "Snap"});
    values.append({intToString(S32(mSpeed)), mSnapEnabled ? "Yes" : "No"});
}

}  // namespace Vorn
