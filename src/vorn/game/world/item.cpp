/*
 * Gives point-shaped objects their position, outline, level line and network update. A position
 * read from a level line or an update goes through `setPos`, which rebuilds the outline and marks
 * the geometry as changed. The pack and unpack methods must handle the same fields in the same
 * order, since the stream is read back purely by position.
 */
#include "vorn/game/world/item.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/game.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr F32 PlainItemHalfSize = 10;
constexpr F32 EditorMargin = 2;

U16 gNextItemId = 1;

}  // namespace

PointObject::PointObject(F32 radius)
{
    setNewGeometry(GeomPoint, radius);
}

bool PointObject::readPos(S32 argc, const char** argv, const Game* game)
{
    if (argc < 2)
        return false;

    Point pos;
    pos.setFromArgs(argv);
    // Scaled before the finite check, so a number that overflows in the multiplication is refused
    // too. On failure the object stays where it was.
    pos *= game->getLegacyGridSize();
    if (!pos.isFinite())
        return false;

    setPos(pos);
    return true;
}

void PointObject::prepareForDock(Game* game, const Point& pos, S32 team)
{
    setPos(pos);
    QbObject::prepareForDock(game, pos, team);
}

Item::Item(F32 radius) : PointObject(radius), mRadius(radius), mItemId(gNextItemId++)
{
    // Gives the outline its four corners from the start, before a real position is known.
    Item::setPos({});
}

void Item::setPos(const Point& pos)
{
    QbObject::setPos(pos);
    updateOutline();
    setMaskBits(GeomMask);
}

void Item::updateOutline()
{
    const Point pos = getPos();
    // The outline uses whole units while the collision circle keeps the exact radius: 10.7 puts
    // the sides 10 from the centre but collides at 10.7.
    const F32 r = std::trunc(mRadius);
    mOutline.resize(4);
    mOutline[0] = pos + Point(-r, -r);
    mOutline[1] = pos + Point(r, -r);
    mOutline[2] = pos + Point(r, r);
    mOutline[3] = pos + Point(-r, r);
}

bool Item::getCollisionCircle(U32, Point& centre, F32& radius) const
{
    centre = getPos();
    radius = mRadius;
    return true;
}

bool Item::processArguments(S32 argc, const char** argv, Game* game)
{
    return readPos(argc, argv, game);
}

std::string Item::toLevelCode() const
{
    return appendId(getClassName()) + " " + geomToLevelCode();
}

void Item::packItemId(U32 updateMask, BitStream* stream) const
{
    if (stream->writeFlag(updateMask & InitialMask))
        stream->writeRangedU32(mItemId, 0, U16Max);
}

void Item::unpackItemId(BitStream* stream)
{
    // Also cleared by an update without the section, so that `mInitial` speaks for the current
    // update alone.
    mInitial = stream->readFlag();
    if (mInitial)
        mItemId = static_cast<U16>(stream->readRangedU32(0, U16Max));
}

U32 Item::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    packItemId(updateMask, stream);
    if (stream->writeFlag(updateMask & (GeomMask | InitialMask)))
        writePosition(connection, getPos(), stream);
    // No bits are left over to be sent again.
    return 0;
}

void Item::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    unpackItemId(stream);
    if (stream->readFlag())
        setPos(readPosition(connection, stream));
}

void Item::render()
{
    renderItem(getPos());
}

void Item::renderItem(const Point& pos)
{
    drawFilledSquare(pos, PlainItemHalfSize, &Colors::Cyan);
}

void Item::renderEditor(F32, bool)
{
    renderItem(getPos());
}

F32 Item::getEditorRadius(F32 currentScale) const
{
    // A radius of 10 at scale 0.5 gives (10 + 2) * 0.5 = 6.
    return (mRadius + EditorMargin) * currentScale;
}

}  // namespace Vorn
