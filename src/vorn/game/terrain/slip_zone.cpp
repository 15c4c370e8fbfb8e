/*
 * Stores how sluggishly ships answer inside an area and carries that amount between level text,
 * server and clients. The amount is optional in a level line but is written out each time, and it
 * goes with every update. Outline and team handling are left to the base classes.
 */
#include "vorn/game/terrain/slip_zone.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/world/level_words.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(SlipZone, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

SlipZone::SlipZone()
{
    setObjectTypeNumber(SlipZoneTypeNumber);
    setNetFlags(Ghostable);
    setTeam(0);
}

SlipZone* SlipZone::clone() const
{
    return new SlipZone(*this);
}

void SlipZone::onAddedToGame(Game* game)
{
    GameZone::onAddedToGame(game);
    if (!isGhost())
        setScopeAlways();
}

bool SlipZone::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv, MaxLevelNumbers);

    // Coordinates come in pairs, so an odd number out is the slip amount.
    if (words.numbers.size() % 2 != 0) {
        // Of the seven numbers "0.5 0 0 10 0 10 10" the first is the amount and six remain for
        // three points. It must be removed before the base class reads coordinates. Six numbers
        // leave the amount unchanged, and an empty list counts as even, so `front` is not called
        // on it.
        mSlipAmount = stringToFloat(words.numbers.front());
        words.numbers.erase(0);
    }
    return Zone::processArguments(words.numbers.size(), words.numbers.data(), game);
}

std::string SlipZone::toLevelCode() const
{
    return appendId(getClassName()) + " " + floatToString(mSlipAmount, 3) + " " + geomToLevelCode();
}

U32 SlipZone::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    GameZone::packUpdate(connection, updateMask, stream);
    // Written whatever the mask says, so the reader expects it without a flag.
    stream->writeF32(mSlipAmount);
    return 0;
}

void SlipZone::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    GameZone::unpackUpdate(connection, stream);
    stream->readF32(&mSlipAmount);
    // A NaN or infinite factor would spoil the predicted motion of ships in the zone.
    if (!std::isfinite(mSlipAmount))
        mSlipAmount = DefaultSlipAmount;
}

void SlipZone::render()
{
    renderSlipZone(*getOutline(), *getFill(), getCentroid());
}

void SlipZone::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    render();
    PolygonObject::renderEditor(currentScale, snappingToWallCorners);
}

}  // namespace Vorn
