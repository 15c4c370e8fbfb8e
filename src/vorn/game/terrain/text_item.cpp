/*
 * Keeps a line of text fitted between two points, and handles its level code, its network updates
 * and its drawing. Changes to the points or the words lead to onPointsChanged, which fits the size
 * anew before the base class reacts. Loading a level line bypasses that fitting, because the line
 * states its own size. The server's copy is put in scope for every client, and the choice of who
 * sees the words is made when they are drawn.
 */
#include "vorn/game/terrain/text_item.h"

#include "qor/base/text_cut.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/terrain/team_visibility.h"
#include "vorn/media/art/label_art.h"
#include "vorn/media/gfx/draw_text.h"

namespace Vorn {
namespace {

/// The size at which a text is measured.
constexpr F32 ReferenceSize = 120;
// Must not fall below TextItem::MaxSize, or large sizes would not fit the range that packUpdate
// and unpackUpdate share.
constexpr U32 MaxPackedSize = 255;

// The box around a text, in multiples of its size and of its length
constexpr F32 BoxHeight = 1.35f;
constexpr F32 BoxDescent = 0.35f;
constexpr F32 BoxLength = 1.05f;

// The words of a level line
constexpr S32 FirstCoordinateWord = 1;
// In "1 0 0 400 0 80 Hello there", word 0 is the team, words 1 to 4 are the ends, 80 is the size
// and the rest is the text.
constexpr S32 SizeWord = 5;
constexpr S32 FirstTextWord = 6;

}  // namespace

QOR_IMPLEMENT_CLASS(TextItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

TextItem::TextItem()
{
    setObjectTypeNumber(TextItemTypeNumber);
    setNetFlags(Ghostable);
}

TextItem* TextItem::clone() const
{
    return new TextItem(*this);
}

void TextItem::onAddedToGame(Game* game)
{
    SimpleLine::onAddedToGame(game);
    if (!isGhost())
        setScopeAlways();
}

std::string TextItem::keptOf(std::string_view text)
{
    return std::string(Qor::cutAtCharacter(text, MaxTextLength));
}

void TextItem::setText(std::string_view text)
{
    // The comparison uses the text as cut, so a new text that differs only beyond the limit causes
    // no refit and no update.
    std::string kept = keptOf(text);
    if (kept == mText)
        return;
    mText = std::move(kept);
    onPointsChanged();
}

void TextItem::setSize(F32 size)
{
    // std::clamp would let a NaN through, and packUpdate later converts the size to an integer,
    // which is undefined for NaN.
    mSize = std::isnan(size) ? MaxSize : std::clamp(size, MinSize, MaxSize);
}

void TextItem::recalcTextSize()
{
    // Text that is 600 wide at size 120 takes 5 per unit of size, so a line of length 400 gives
    // size 80. Empty text has no width and gets MaxSize. On a very short line MinSize wins, and
    // the words run past the end.
    const F32 widthPerSize = getStringWidth(ReferenceSize, mText) / ReferenceSize;
    setSize(widthPerSize > 0 ? getVert(0).distanceTo(getVert(1)) / widthPerSize : MaxSize);
}

void TextItem::setGeom(const Vector<Point>& points)
{
    SimpleLine::setGeom(points);
    updateExtentInDatabase();
}

Rect TextItem::calcExtents() const
{
    const Point start = getVert(0);
    const F32 angle = start.angleTo(getVert(1));
    const F32 sine = std::sin(angle);
    const F32 cosine = std::cos(angle);
    const F32 height = mSize * BoxHeight;

    // For a level line from (0, 0) to (400, 0) at size 100, the box reaches from y = 35 up to y =
    // -100 and from x = 0 to x = 420.
    const Point base = start + Point(sine, cosine) * (mSize * BoxDescent);
    const Point bottom = base - Point(height * sine / 2, 0);
    const Point top = base + Point(height * sine / 2, -height * cosine);
    const Point run = Point(cosine, sine) * (start.distanceTo(getVert(1)) * BoxLength);
    return Rect(Vector<Point>{bottom, bottom + run, top + run, top});
}

void TextItem::onPointsChanged()
{
    // Fitted first, since calcExtents depends on the size.
    recalcTextSize();
    setMaskBits(GeomMask);
    SimpleLine::onPointsChanged();
}

bool TextItem::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc <= FirstTextWord || !readEnds(argv + FirstCoordinateWord, game))
        return false;

    setTeam(stringToInt(argv[0]));
    setSize(stringToFloat(argv[SizeWord]));
    // Assigned directly because setText would refit the text and discard the size just read.
    mText = keptOf(joinStrings({argv + FirstTextWord, argv + argc}, " "));
    updateExtentInDatabase();
    return true;
}

std::string TextItem::toLevelCode() const
{
    return appendId(getClassName()) + " " + intToString(getTeam()) + " " + geomToLevelCode() + " " +
           floatToString(mSize, 3) + " " + quoteForLevelFile(mText);
}

U32 TextItem::packUpdate(GhostConnection*, U32, BitStream* stream)
{
    packEnds(stream);
    // The fraction is dropped, so 80.6 arrives as 80. The fields must keep the order in which
    // unpackUpdate reads them.
    stream->writeRangedU32(static_cast<U32>(mSize), 0, MaxPackedSize);
    packTeam(stream);
    stream->writeString(mText, MaxTextLength);
    return 0;
}

void TextItem::unpackUpdate(GhostConnection*, BitStream* stream)
{
    unpackEnds(stream);
    mSize = static_cast<F32>(stream->readRangedU32(0, MaxPackedSize));
    unpackTeam(stream);
    // Has to follow the ends, since a changed text is fitted to the line between them.
    setText(stream->readString());

    // setSize cannot produce 0, so a 0 here means that the sender's text was never given a size.
    if (mSize == 0)
        recalcTextSize();
    updateExtentInDatabase();
}

void TextItem::render()
{
    if (isMeantForLocalPlayer(*this))
        renderTextItem(getVert(0), getVert(1), mSize, mText, getColor());
}

void TextItem::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    SimpleLine::renderEditor(currentScale, snappingToWallCorners);
    render();
}

QbObject* TextItem::newObjectFromDock(F32 gridSize)
{
    // Set without setText, as the fitting has to wait until the base class has placed the ends.
    mText = "Your text here";
    SimpleLine::newObjectFromDock(gridSize);
    onPointsChanged();
    return this;
}

const char* TextItem::getEditorHelpString() const
{
    return "Draws a bit of text on the map.  Visible only to team, or to all if neutral.";
}

void TextItem::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("Text");
    values.push_back(mText);
}

}  // namespace Vorn
