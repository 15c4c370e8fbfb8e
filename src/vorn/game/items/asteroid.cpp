/*
 * Carries a drifting rock through its hits, its line in the level file and its updates to clients.
 * Radius, mass and outline follow from the size index through resize, which also marks the change
 * for the next update. On the server a hit either shrinks the rock and adds a twin, or marks it
 * exploded and deletes it after a short delay. Clients learn of both through unpackUpdate, which
 * must read the fields in the order packUpdate writes them.
 */
#include "vorn/game/items/asteroid.h"

#include "qor/crypto/random.h"
#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/level_words.h"
#include "vorn/media/art/item_art.h"

namespace Vorn {
namespace {

constexpr U8 SizeBits = 3;
constexpr S32 MaxSizeIndex = (1 << SizeBits) - 1;
constexpr S32 DesignCount = 4;

constexpr F32 SmallestRadius = 17.8f / 2;
constexpr F32 SmallestMass = 0.5f;
constexpr F32 LaunchSpeed = 250;
constexpr F32 MinSplitAngle = 0.0436f;
constexpr U32 ExplosionGraceMs = 500;  // lets the ghosts learn of the explosion

constexpr F32 OutlineRadius = 89;  // of the designs at scale 1
constexpr S32 DockDesign = 2;
constexpr F32 DockScale = 0.1f;

constexpr std::string_view SizeOption = "Size=";

F32 randomAngle()
{
    return Qor::Random::readF() * Float2Pi;
}

}  // namespace

QOR_IMPLEMENT_CLASS(Asteroid, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Asteroid::Asteroid()
    : VelocityItem({}, LaunchSpeed, getAsteroidRadius(DefaultSizeIndex), getAsteroidMass(DefaultSizeIndex)),
      mDesign(Qor::Random::readI(0, DesignCount - 1))
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(AsteroidTypeNumber);
    mKillString = "crashed into an asteroid";
}

Asteroid* Asteroid::clone() const
{
    return new Asteroid(*this);
}

F32 Asteroid::getAsteroidRadius(S32 sizeIndex)
{
    // Doubles with each step: 8.9 at index 0 becomes 71.2 at the default index 3.
    return std::ldexp(SmallestRadius, sizeIndex);
}

F32 Asteroid::getAsteroidMass(S32 sizeIndex)
{
    return std::ldexp(SmallestMass, sizeIndex);
}

S32 Asteroid::getDesignCount()
{
    return DesignCount;
}

void Asteroid::setInternalSizeIndex(S32 sizeIndex)
{
    resize(std::min(sizeIndex, MaxEditorSizeIndex));
}

void Asteroid::resize(S32 sizeIndex)
{
    // Clamped to what the update can carry: 9 becomes 7 and -1 becomes 0. Radius and mass are set
    // before the outline and the extent, which are then brought up to date for the new size.
    mSizeIndex = std::clamp(sizeIndex, 0, MaxSizeIndex);
    setRadius(getAsteroidRadius(mSizeIndex));
    setMass(getAsteroidMass(mSizeIndex));
    updateOutline();
    updateExtentInDatabase();
    setMaskBits(ItemChangedMask);
}

void Asteroid::damageObject(DamageInfo* info)
{
    // An exploded rock stays in the game for ExplosionGraceMs, so a second hit in that time must
    // not count or explode it again. Ghosts wait for the server's update instead.
    if (mHasExploded || isGhost())
        return;

    if (info->damagingObject && info->damagingObject->getOwner())
        ++info->damagingObject->getOwner()->getStatistics()->mAsteroidsKilled;

    // A size 3 rock takes 1 + 2 + 4 = 7 hits to clear when each split finds room for its twin.
    if (mSizeIndex <= 1)
        explode();
    else
        split();
}

void Asteroid::explode()
{
    // Set directly and not through resize, so the radius and outline keep their values and no
    // change of size is marked for clients here.
    mSizeIndex = 0;
    mHasExploded = true;
    setMaskBits(ExplodedMask);
    deleteObject(ExplosionGraceMs);
}

void Asteroid::split()
{
    const F32 angle = randomAngle();
    F32 twinAngle = randomAngle();
    while (std::abs(twinAngle - angle) < MinSplitAngle)
        twinAngle = randomAngle();

    // Shrinks first, because the twin copies the new size: a hit on size 3 leaves two of size 2.
    resize(mSizeIndex - 1);
    setPosAng(getActualPos(), angle);
    // A game that holds as many asteroids as it may keeps the shrunk one alone.
    if (!getGame()->hasRoomInPlay(AsteroidTypeNumber))
        return;

    auto* twin = new Asteroid;
    twin->resize(mSizeIndex);
    twin->setPosAng(getActualPos(), twinAngle);
    twin->addToGame(getGame(), getGame()->getGameObjDatabase());
    // The pieces of a script's asteroid count for it as the asteroid does, so that it has no room for more until
    // they have gone; a shot cannot be refused, so they may take it past its bounds.
    countInPlayWhatItMade(*twin);
}

bool Asteroid::collide(QbObject* other)
{
    if (mHasExploded)
        return false;

    // An unshielded ship is about to die, so a client does not predict a bounce.
    if (isGhost() && isShipType(other->getObjectTypeNumber()))
        return static_cast<Ship*>(other)->primaryActive(ModuleShield);

    return other->getObjectTypeNumber() != AsteroidTypeNumber;
}

bool Asteroid::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv);
    for (const std::string_view option : words.options)
        if (startsWithNoCase(option, SizeOption))
            resize(stringToInt(option.substr(SizeOption.size())));

    return VelocityItem::processArguments(words.numbers.size(), words.numbers.data(), game);
}

std::string Asteroid::toLevelCode() const
{
    const std::string line = VelocityItem::toLevelCode();
    // The default is left out, since a newly made rock already has it when the line is read back.
    return mSizeIndex == DefaultSizeIndex ? line : line + " Size=" + intToString(mSizeIndex);
}

U32 Asteroid::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = VelocityItem::packUpdate(connection, updateMask, stream);
    if (stream->writeFlag(updateMask & ItemChangedMask)) {
        stream->writeInt(mSizeIndex, SizeBits);
        stream->writeEnum(mDesign, DesignCount);
    }
    stream->writeFlag(mHasExploded);
    return leftOver;
}

void Asteroid::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    VelocityItem::unpackUpdate(connection, stream);
    GameClient& client = getGame()->client();

    if (stream->readFlag()) {
        resize(static_cast<S32>(stream->readInt(SizeBits)));
        mDesign = static_cast<S32>(stream->readEnum(DesignCount));
        // The first update only tells the client the size, so it makes no sound. Later a size 3
        // rock that was hit arrives as 2 and plays the large sound, and a size 2 rock arrives as 1
        // and plays the medium one.
        if (!mInitial && mSizeIndex > 0)
            client.playSoundEffectAtPos(mSizeIndex == 1 ? SFXAsteroidMediumExplode : SFXAsteroidLargeExplode,
                                        getRenderPos());
    }

    // The flag must be read before mHasExploded is tested: packUpdate writes it in every update,
    // and a skipped read would leave later reads one bit out. The second test keeps the sound from
    // playing again.
    if (stream->readFlag() && !mHasExploded) {
        mHasExploded = true;
        disableCollision();
        client.playSoundEffectAtPos(SFXAsteroidSmallExplode, getRenderPos());
    }
}

void Asteroid::renderItem(const Point& pos)
{
    // At the default size the scale is 71.2 / 89 = 0.8.
    if (isVisible())
        renderAsteroid(pos, mDesign, getRadius() / OutlineRadius);
}

void Asteroid::renderDock()
{
    renderAsteroid(getActualPos(), DockDesign, DockScale);
}

const char* Asteroid::getEditorHelpString() const
{
    return "Shootable asteroid object.  Just like the arcade game.";
}

void Asteroid::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("Size");
    values.push_back(intToString(mSizeIndex));
}

}  // namespace Vorn
