/*
 * Turns text, key caps, button outlines and icons into pieces that know their size and draw
 * themselves around a baseline point. Constructors settle mWidth and mHeight, which layout code
 * reads, and several include padding or spacing that render takes off again before drawing. The
 * render overload with x, y and alignment works out the centre and hands over to the piece's
 * virtual render, which usually lifts the drawing above the baseline through raised().
 */
#include "vorn/media/text/symbol_shape.h"

#include "qor/base/platform.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/joystick_render.h"
#include "vorn/media/text/font_manager.h"

#include <algorithm>

namespace Vorn::UI {

namespace {

/// Room for the thickness of an outline, over both sides.
constexpr S32 OutlinePadding = 2;

constexpr S32 BulletSize = 4;
constexpr S32 BulletRise = 7;
constexpr S32 TriangleHeight = 19;
constexpr F32 IconSizePerFontSize = 1.333f;

constexpr S32 WideLabelWidth = 16;
constexpr S32 WideLabelShrink = 2;

constexpr const char* SpinnerFrames[] = {"|", "/", "--", "\\"};
constexpr U32 SpinnerFrameMs = 200;

constexpr S32 KeyTextMargin = 3;
// The text size plus a margin above and below: 13 + 2 * 3 = 19. SymbolKey also uses it as the
// smallest cap width, so short names get a square cap.
constexpr S32 KeyHeight = SymbolKey::FontSize + 2 * KeyTextMargin;
constexpr S32 KeySpacing = 6;  // stays empty between neighbouring caps
constexpr S32 KeyTextRise = 2;
constexpr S32 KeyCapRise = 7;

struct ArrowKey
{
    std::string_view name;
    void (*draw)(const Point& center, S32 size);
    F32 rise;
};

constexpr ArrowKey ArrowKeys[] = {
    {"Up Arrow", drawUpArrow, 5.5f},
    {"Down Arrow", drawDownArrow, 6},
    {"Left Arrow", drawLeftArrow, 6},
    {"Right Arrow", drawRightArrow, 6},
};

const ArrowKey* findArrowKey(std::string_view name)
{
    // The match is exact, including case. The result points into the static table, so it stays
    // valid, and null means the key is drawn as text.
    const auto found = std::ranges::find(ArrowKeys, name, &ArrowKey::name);
    return found == std::end(ArrowKeys) ? nullptr : found;
}

Point raised(const Point& point, F32 distance)
{
    // y grows downwards, so raising a point subtracts from y.
    return {point.x, point.y - distance};
}

bool isWideLabel(const std::string& label, S32 labelSize)
{
    return getStringWidth(labelSize, label) >= WideLabelWidth;
}

}  // namespace

SymbolShape::SymbolShape(S32 width, S32 height, const Color* color) : mWidth(width), mHeight(height)
{
    // The colour is copied, so the pointer need only be valid during construction. Null leaves
    // mColor empty, and applyColor then changes nothing.
    if (color)
        mColor = *color;
}

void SymbolShape::render(F32 x, F32 y, Alignment alignment) const
{
    // AlignmentNone is treated like a centre here. The half width is a whole number, so a piece 15
    // wide with its left edge at 100 is centred on 107.
    render(Point(alignment == AlignmentLeft ? x + mWidth / 2 : x, y));
}

Point SymbolShape::getLabelOffset(const std::string&, S32) const
{
    return mLabelOffset;
}

S32 SymbolShape::getLabelSizeAdjustor(const std::string&, S32) const
{
    return mLabelSizeAdjustor;
}

void SymbolShape::applyColor() const
{
    if (mColor)
        setGLColor(*mColor);
}

SymbolHorizLine::SymbolHorizLine(S32 length, S32 height, const Color* color) : SymbolHorizLine(length, 0, height, color)
{}

SymbolHorizLine::SymbolHorizLine(S32 length, S32 vertOffset, S32 height, const Color* color)
    : SymbolShape(length, height, color), mVertOffset(vertOffset)
{}

void SymbolHorizLine::render(const Point& center) const
{
    applyColor();
    // The rule lies at the top of the piece's height, moved down by mVertOffset, which does not
    // alter the reported height. With height 10, offset 2 and centre y 40 it is drawn at 40 - 5 +
    // 2 = 37.
    drawHorizLine(center.x - mWidth / 2, center.x + mWidth / 2, center.y - mHeight / 2 + mVertOffset);
}

SymbolBullet::SymbolBullet() : SymbolShape(BulletSize, BulletSize) {}

void SymbolBullet::render(const Point& center) const
{
    drawFilledSquare(raised(center, BulletRise), BulletSize / 2);
}

SymbolRoundedRect::SymbolRoundedRect(S32 width, S32 height, S32 radius, const Color* color)
    : SymbolShape(width + OutlinePadding, height + OutlinePadding, color), mRadius(radius)
{}

void SymbolRoundedRect::render(const Point& center) const
{
    // Puts the lower edge 3 units below the baseline. A requested height of 20 is stored as 22, so
    // the centre rises by 10 - 3 = 7 and the outline reaches from 17 above to 3 below.
    renderOutline(raised(center, (mHeight - OutlinePadding) / 2 - 3));
}

void SymbolRoundedRect::renderOutline(const Point& outlineCenter) const
{
    applyColor();
    drawRoundedRect(outlineCenter, mWidth - OutlinePadding, mHeight - OutlinePadding, mRadius);
}

// The base class adds its own padding to the one added here, and renderOutline removes just one of
// them. A requested height of 15 is therefore drawn as 17 and reported as 19.
SymbolSmallRoundedRect::SymbolSmallRoundedRect(S32 width, S32 height, S32 radius, const Color* color)
    : SymbolRoundedRect(width + OutlinePadding, height + OutlinePadding, radius, color)
{
    mLabelOffset = {0, -1};
}

void SymbolSmallRoundedRect::render(const Point& center) const
{
    renderOutline(raised(center, mHeight / 2 - 2));
}

SymbolHorizEllipse::SymbolHorizEllipse(S32 width, S32 height, const Color* color)
    : SymbolShape(width + OutlinePadding, height, color)
{
    mLabelOffset = {0, -1};
}

void SymbolHorizEllipse::render(const Point& center) const
{
    // The fill has to come before the outline, or it would cover the inner part of it. White is
    // still the current colour afterwards, so a label layered on top without its own colour is
    // drawn in white.
    const Point middle = raised(center, mHeight / 2 - 1);
    applyColor();
    drawFilledEllipse(middle, mWidth / 2, mHeight / 2, 0);
    setGLColor(Colors::White);
    drawEllipse(middle, mWidth / 2, mHeight / 2, 0);
}

SymbolRightTriangle::SymbolRightTriangle(S32 width, const Color* color) : SymbolShape(width, TriangleHeight, color)
{
    mLabelOffset = {-5, -1};
    mLabelSizeAdjustor = -3;
}

void SymbolRightTriangle::render(const Point& center) const
{
    // The corners are fixed and span 27 by 19 units, the latter matching TriangleHeight. mWidth
    // affects only the room taken and the shift to the left: at width 28 the shift is 7, so the
    // shape runs from 13 left of the centre to 14 right of it.
    static constexpr Point Outline[] = {{-6, -15}, {-6, 4}, {21, -6}};
    applyColor();
    renderPointVectorAt(Outline, {center.x - mWidth / 4, center.y}, DrawMode::LineLoop);
}

SymbolCircle::SymbolCircle(S32 radius, const Color* color)
    : SymbolShape(2 * radius + OutlinePadding, 2 * radius + OutlinePadding, color)
{}

void SymbolCircle::render(const Point& center) const
{
    applyColor();
    // Taking the padding off gives back the radius passed to the constructor. For radius 10,
    // mHeight is 22 and the centre rises by 11 - 4 = 7, which leaves the bottom 3 units below the
    // baseline.
    drawCircle(raised(center, mHeight / 2 - 4), (mWidth - OutlinePadding) / 2.0f);
}

Point SymbolCircle::getLabelOffset(const std::string& label, S32 labelSize) const
{
    // Raising and shrinking depend on the same width test, so a caller should pass the same label
    // and size to both methods to get a matching pair.
    return isWideLabel(label, labelSize) ? raised(mLabelOffset, 1) : mLabelOffset;
}

S32 SymbolCircle::getLabelSizeAdjustor(const std::string& label, S32 labelSize) const
{
    return isWideLabel(label, labelSize) ? mLabelSizeAdjustor - WideLabelShrink : mLabelSizeAdjustor;
}

void SymbolButtonSymbol::render(const Point& center) const
{
    // The piece has zero width and height, so it claims no room of its own and relies on the
    // outline it is layered with for its size.
    const bool isSmallTriangle =
        mGlyph == ButtonSymbol::SmallRightTriangle || mGlyph == ButtonSymbol::SmallLeftTriangle;
    JoystickRender::drawButtonSymbol(mGlyph, raised(center, isSmallTriangle ? 7 : 6));
}

SymbolGear::SymbolGear(S32 fontSize) : SymbolCircle(0, nullptr)
{
    // Replaces the size that the circle constructor derived from radius 0. The cast drops the
    // fraction: font size 15 gives 19.995 and so 19. The goal and nexus icons inherit this
    // constructor and its sizing.
    mWidth = mHeight = static_cast<S32>(fontSize * IconSizePerFontSize);
}

Point SymbolGear::getIconCenter(const Point& center) const
{
    return raised(center, mHeight / 2 - 2);
}

void SymbolGear::render(const Point& center) const
{
    renderLoadoutGear(getIconCenter(center), mWidth / 2);
}

void SymbolGoal::render(const Point& center) const
{
    renderGoalSymbol(getIconCenter(center), mWidth / 2);
}

void SymbolNexus::render(const Point& center) const
{
    renderNexusSymbol(getIconCenter(center), mWidth / 2);
}

const char* SymbolSpinner::getFrame(U32 timeMs)
{
    // A full turn takes 4 * 200 = 800 ms. At 500 ms the index is 2, and at 900 ms it is 4 % 4 = 0,
    // the first frame again.
    return SpinnerFrames[timeMs / SpinnerFrameMs % std::size(SpinnerFrames)];
}

void SymbolSpinner::render(const Point& center) const
{
    // The frame comes from the clock at drawing time, so the piece holds no state and spinners
    // drawn together turn in step.
    drawStringc(raised(center, 1), mHeight / 2.0f, getFrame(Qor::getRealMilliseconds()));
}

SymbolText::SymbolText(std::string text, S32 fontSize, FontContext context, const Color* color)
    : SymbolText(std::move(text), fontSize, context, Point(), color)
{}

// The base class is initialised before the members, so the text is measured before it is moved
// into mText. Measuring it after the move would read an emptied string.
SymbolText::SymbolText(std::string text, S32 fontSize, FontContext context, const Point& labelOffset,
                       const Color* color)
    : SymbolShape(getStringWidthInContext(context, fontSize, text), fontSize, color), mText(std::move(text)),
      mFontContext(context), mFontSize(fontSize)
{
    mLabelOffset = labelOffset;
}

void SymbolText::render(const Point& center) const
{
    applyColor();
    // The font context used for measuring must be active while drawing, or the text would not fit
    // mWidth. The scope object has to live until drawStringc returns.
    FontContextScope scope(mFontContext);
    drawStringc(center + mLabelOffset, mFontSize, mText);
}

S32 SymbolText::getHeight() const
{
    // A negative offset shortens the piece: size 20 with an offset of -4 counts as 16. The
    // fraction of the offset is dropped.
    return mHeight + static_cast<S32>(mLabelOffset.y);
}

SymbolKey::SymbolKey(std::string name, const Color* color) : SymbolText(std::move(name), FontSize, KeyContext, color)
{
    // The name has been moved into the base class, so it is read back through getText(). mWidth
    // still holds the text width here and is replaced next. Text 30 wide gives max(36, 19) + 6 =
    // 42, while an arrow gives 19 + 6 = 25.
    const S32 contentWidth = findArrowKey(getText()) ? 0 : mWidth + 2 * KeyTextMargin;
    mWidth = std::max(contentWidth, KeyHeight) + KeySpacing;
    mHeight = KeyHeight;
}

void SymbolKey::render(const Point& center) const
{
    // Needed even though SymbolText::render applies the colour too, because the arrow branch does
    // not go through it.
    applyColor();

    const Point textPos = raised(center, KeyTextRise);
    if (const ArrowKey* arrow = findArrowKey(getText()))
        arrow->draw(raised(textPos, arrow->rise), FontSize);
    else
        SymbolText::render(textPos);

    // Leaving out KeySpacing keeps 3 units free on either side of the cap, so neighbouring caps do
    // not touch.
    drawHollowRect(raised(center, KeyCapRise), mWidth - KeySpacing, mHeight);
}

SymbolUnknown::SymbolUnknown() : SymbolKey("~?~", &Colors::Red) {}

SymbolShapePtr getSymbolGear(S32 fontSize)
{
    return std::make_shared<SymbolGear>(fontSize);
}

SymbolShapePtr getSymbolGoal(S32 fontSize)
{
    return std::make_shared<SymbolGoal>(fontSize);
}

SymbolShapePtr getSymbolNexus(S32 fontSize)
{
    return std::make_shared<SymbolNexus>(fontSize);
}

SymbolShapePtr getSymbolSpinner(S32 fontSize, const Color* color)
{
    return std::make_shared<SymbolSpinner>(fontSize, color);
}

SymbolShapePtr getSymbolBullet()
{
    return std::make_shared<SymbolBullet>();
}

SymbolShapePtr getSymbolText(std::string text, S32 fontSize, FontContext context, const Color* color)
{
    return std::make_shared<SymbolText>(std::move(text), fontSize, context, color);
}

SymbolShapePtr getSymbolBlank(S32 width, S32 height)
{
    return std::make_shared<SymbolBlank>(width, height);
}

SymbolShapePtr getSymbolHorizLine(S32 length, S32 height, const Color* color)
{
    return std::make_shared<SymbolHorizLine>(length, height, color);
}

// With four arguments the second is the offset and the third the height, whereas the shorter
// overload takes the height second.
SymbolShapePtr getSymbolHorizLine(S32 length, S32 vertOffset, S32 height, const Color* color)
{
    return std::make_shared<SymbolHorizLine>(length, vertOffset, height, color);
}

}  // namespace Vorn::UI
