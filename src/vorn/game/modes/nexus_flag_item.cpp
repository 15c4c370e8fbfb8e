#include "vorn/game/modes/nexus_flag_item.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr U8 FlagCountBits = 32;
constexpr U32 MaxItemsPerDrop = 200;

constexpr Point CountOffset(10, -46);
constexpr F32 CountSize = 12;

const Color& getCountColor(U32 count)
{
    if (count >= 40)
        return Colors::PaleRed;
    if (count >= 20)
        return Colors::Yellow;
    return count >= 10 ? Colors::Green : Colors::White;
}

}  // namespace

QOR_IMPLEMENT_CLASS(NexusFlagItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

NexusFlagItem::NexusFlagItem(const Point& pos, const Point& vel, U32 count, bool useDropDelay)
    : FlagItem(pos, vel, useDropDelay), mFlagCount(count)
{}

void NexusFlagItem::changeFlagCount(U32 count)
{
    mFlagCount = count;
    setMaskBits(FlagCountMask);
}

void NexusFlagItem::dismount(DismountMode dismountMode)
{
    if (isGhost() || !isInDatabase() || !mMount)
        return;

    if (isMountGone(dismountMode))
        return dieWithShip();

    getGame()->itemDropped(mMount, this, dismountMode);
    dropFlags(mFlagCount);
}

void NexusFlagItem::dieWithShip()
{
    const U32 withShipsOwnFlag = mFlagCount + (hasRoomForShipsOwnFlag() ? 1 : 0);
    if (ClientInfo* player = mMount->getClientInfo())
        player->getStatistics()->mFlagDrop += withShipsOwnFlag;
    dropFlags(withShipsOwnFlag);

    mMount->detachCarriedItem(this);
    mMount = nullptr;
    removeFromDatabase(false);
    deleteObject();
}

// Every life of a ship brings a new bundle, so a flag of the ship's own, which comes from nothing, is dropped only
// into a game with room; one that carries flags adds its own to them.
bool NexusFlagItem::hasRoomForShipsOwnFlag() const
{
    return mFlagCount > 0 || getGame()->findRoomInPlay(FlagTypeNumber) > 0;
}

/// A great many flags are shared out among a limited number of items, and no more items than the game has room for:
/// in a game that holds as many flags as it may, all that the ship carried lie in one.
void NexusFlagItem::dropFlags(U32 count)
{
    GameType* gameType = getGame()->getGameType();
    const U32 room = std::max(getGame()->findRoomInPlay(FlagTypeNumber), 1u);
    for (U32 items = std::min({count, MaxItemsPerDrop, room}); gameType && items > 0; --items) {
        const U32 share = count / items;
        gameType->releaseFlag(mMount->getActualPos(), mMount->getActualVel(), static_cast<S32>(share));
        count -= share;
    }
    changeFlagCount(0);
}

U32 NexusFlagItem::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    if (stream->writeFlag(updateMask & FlagCountMask))
        stream->writeInt(mFlagCount, FlagCountBits);
    return FlagItem::packUpdate(connection, updateMask, stream);
}

void NexusFlagItem::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    if (stream->readFlag())
        mFlagCount = stream->readInt(FlagCountBits);
    FlagItem::unpackUpdate(connection, stream);
}

void NexusFlagItem::renderItemAlpha(const Point& pos, F32 alpha)
{
    FlagItem::renderItemAlpha(pos, alpha);
    if (!mIsMounted || mFlagCount == 0)
        return;

    setGLColor(getCountColor(mFlagCount), alpha);
    drawStringf(pos.x + CountOffset.x, pos.y + CountOffset.y, CountSize, "%u", mFlagCount);
}

}  // namespace Vorn
