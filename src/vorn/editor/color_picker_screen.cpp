/*
 * Draws the colour picker and turns key presses and mouse drags into changes of one colour,
 * mColor. A press first decides which control is being dragged, and each mouse move then
 * recomputes the colour from the position until the button is released. The hexagon relies on a
 * pair of inverse mappings between a position and a hue, a hue being a colour whose strongest
 * component is 1. Brightness is handled apart from it, as the value of the strongest component.
 * Accepting passes the colour to the previous screen, while cancelling just returns there.
 */
#include "vorn/editor/color_picker_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/art/engineered_art.h"
#include "vorn/media/art/ship_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/cursor.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

// A hundred presses take a component from 0 to 1.
constexpr F32 KeyStep = 0.01f;

// The hexagon fills a square, and the bars are as high as that.
constexpr F32 AreaStart = 100;
constexpr F32 AreaSize = 400;
constexpr F32 AreaEnd = AreaStart + AreaSize;

constexpr S32 BarCount = 4;
constexpr F32 FirstBarX = 550;
// The distance between the left edges of two bars. It has to hold the bar and its marker: 25 + 20
// fits into 50.
constexpr F32 BarPitch = 50;
constexpr F32 BarWidth = 25;
constexpr F32 MarkerSize = 20;
constexpr F32 BrightEnoughForBlackCross = 0.6f;

constexpr S32 TitleY = 15;
constexpr S32 LargeTextSize = 30;
constexpr S32 SmallTextSize = 15;
constexpr F32 ButtonY = 580;
constexpr F32 CancelX = 730;

constexpr F32 PreviewY = 565;
constexpr F32 PreviewRadius = 25;

bool isOverDone(const Point& p)
{
    // Starts below AreaEnd, so the button cannot overlap the hexagon or the bars.
    return p.y >= 525 && p.x > 300 && p.x < 500;
}

bool isOverCancel(const Point& p)
{
    return p.y >= 575 && p.x > 700;
}

F32 clampToUnit(F32 value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

F32 getBrightness(const Color& color)
{
    return std::max({color.r, color.g, color.b});
}

/// Keeps the hue. Black, which has none, becomes grey.
Color withBrightness(const Color& color, F32 brightness)
{
    // Dividing by the strongest component brings it to 1 before scaling: (0.5, 0.25, 0) at
    // brightness 1 becomes (1, 0.5, 0). The test also prevents a division by zero.
    const F32 old = getBrightness(color);
    return old > 0 ? Color(color.r / old, color.g / old, color.b / old) * brightness : Color(brightness);
}

// The hexagon is the colour cube seen from its white corner: three faces, on each of which one component is full.
// Positions in it run from 0 to 1 across its square.

Color getHueAt(F32 x, F32 y)
{
    // The left face, where red is full: (0.25, 0.25) gives (1, 0.5, 0.25). In the corners of the
    // square outside the hexagon a component falls below 0, as blue does at (0, 0), and setColor
    // clamps it.
    if (x < 0.5f && x / 2 + y < 0.75f)
        return {1, 2 * x, x + 2 * y - 0.5f};
    // The right face, where green is full. What remains is the lower face, where blue is full.
    if (y - x / 2 < 0.25f)
        return {2 - 2 * x, 1, 2 * y + 0.5f - x};
    return {2.5f - x - 2 * y, 1.5f + x - 2 * y, 1};
}

// The inverse of getHueAt, for colours whose strongest component is 1: (1, 0.5, 0.25) leads back
// to (0.25, 0.25). Where two components tie at 1, the formulas of both faces agree, so the order
// of the tests does not matter.
Point getHuePosition(const Color& hue)
{
    if (hue.b >= hue.r && hue.b >= hue.g)
        return {(hue.g - hue.r) / 2 + 0.5f, 1 - (hue.g + hue.r) / 4};
    if (hue.r >= hue.g)
        return {hue.g / 2, hue.b / 2 - hue.g / 4 + 0.25f};
    return {1 - hue.r / 2, hue.b / 2 - hue.r / 4 + 0.25f};
}

Point getCanvasPosition(const Color& hue)
{
    return Point(AreaStart, AreaStart) + getHuePosition(hue) * AreaSize;
}

void renderHexagon(const Color& color)
{
    using namespace Colors;
    const F32 brightness = getBrightness(color);

    Vector<Point> fan;
    Vector<VertexColor> colors;
    // White is the centre of the fan and the corners follow around the rim. Red comes twice to
    // close the last triangle.
    for (const Color& hue : {White, Red, Magenta, Blue, Cyan, Green, Yellow, Red}) {
        fan.push_back(getCanvasPosition(hue));
        colors.push_back({hue * brightness});
    }
    renderColorVertexArray(fan, colors, DrawMode::TriangleFan);
    setGLColor(White);
    // Leaves out the centre, so only the rim is drawn.
    renderLineStrip(PointSpan(fan).subspan(1));

    // Black has no hue, and so no place for the cross.
    if (brightness > 0) {
        // The cross marks the hue alone, so the colour is brought to full brightness first, as
        // getHuePosition requires.
        const Point cross = getCanvasPosition(withBrightness(color, 1));
        setGLColor(brightness > BrightEnoughForBlackCross ? Black : White);
        drawHorizLine(cross.x - MarkerSize / 2, cross.x + MarkerSize / 2, cross.y);
        drawVertLine(cross.x, cross.y - MarkerSize / 2, cross.y + MarkerSize / 2);
    }
}

void renderBar(F32 index, F32 value, const Color& top, const Color& bottom)
{
    const F32 left = FirstBarX + index * BarPitch;
    const F32 right = left + BarWidth;
    const Point corners[] = {{left, AreaStart}, {right, AreaStart}, {right, AreaEnd}, {left, AreaEnd}};
    // One colour per corner, in the same order, which makes the bar fade from top to bottom.
    const VertexColor colors[] = {{top}, {top}, {bottom}, {bottom}};
    renderColorVertexArray(corners, colors, DrawMode::TriangleFan);

    setGLColor(Colors::White);
    renderLineLoop(corners);
    // Screen y grows downwards, so a full value is at the top: 0.25 puts the marker at 500 - 100 =
    // 400.
    const F32 y = AreaEnd - value * AreaSize;
    renderPoints({{right, y}, {right + MarkerSize, y - MarkerSize / 2}, {right + MarkerSize, y + MarkerSize / 2}},
                 DrawMode::LineLoop);
}

void renderBars(const Color& color)
{
    const auto [r, g, b] = color;
    // The indices must match the order of Bars in pressAt. Each component's bar runs from 0 to 1
    // with the other two held, so it shows the colours that a drag would give.
    renderBar(0, getBrightness(color), withBrightness(color, 1), Colors::Black);
    renderBar(1, r, {1, g, b}, {0, g, b});
    renderBar(2, g, {r, 1, b}, {r, 0, b});
    renderBar(3, b, {r, g, 1}, {r, g, 0});
}

void renderPreviews(const Color& color)
{
    constexpr Point ZoneCenter(75, PreviewY);
    constexpr Point ShipCenter(165, PreviewY);
    constexpr Point TurretAnchor(240, PreviewY);

    const Point a = ZoneCenter + Point(-PreviewRadius, -PreviewRadius);
    const Point b = ZoneCenter + Point(PreviewRadius, -PreviewRadius);
    const Point c = ZoneCenter + Point(PreviewRadius, PreviewRadius);
    const Point d = ZoneCenter + Point(-PreviewRadius, PreviewRadius);
    // The outline has four corners, and the fill is two triangles that share the diagonal from a
    // to c.
    renderLoadoutZone(color, std::array{a, b, c, d}, std::array{a, b, c, a, c, d}, ZoneCenter, 0);

    renderTurret(color, TurretAnchor, {0, -1}, true, 1, -FloatHalfPi);

    // Affects everything drawn until the end of the function, so the previews placed in canvas
    // coordinates come before it.
    const MatrixScope shipSpace(ShipCenter, 1, -FloatHalfPi);
    renderShipBody(0, color, 1, {}, 1, PreviewRadius, 0, {});
}

void renderTexts()
{
    const FontContextScope font(MenuHeaderContext);
    setGLColor(Colors::Green);
    drawCenteredUnderlinedString(TitleY, LargeTextSize, "COLOR PICKER");
    drawCenteredStringAtBaseline(ButtonY, LargeTextSize, "Done");
    drawString(CancelX, ButtonY, SmallTextSize, "Cancel");
}

}  // namespace

void UIColorPicker::setColor(const Color& color)
{
    // Key steps and hexagon positions can leave the range from 0 to 1, so they come through here.
    mColor = {clampToUnit(color.r), clampToUnit(color.g), clampToUnit(color.b)};
}

void UIColorPicker::onActivate()
{
    // Leaving with Escape in the middle of a drag does not clear it, and the next visit would
    // continue it without a button held.
    mDrag = Drag::Nothing;
    Cursor::enableCursor();
}

void UIColorPicker::render()
{
    renderTexts();
    renderHexagon(mColor);
    renderBars(mColor);
    renderPreviews(mColor);
}

bool UIColorPicker::onKeyDown(InputCode code)
{
    using enum InputCode;
    // Shift turns the step into a decrease for all three letter keys.
    const F32 step = InputCodeManager::checkModifier(Shift) ? -KeyStep : KeyStep;

    if (code == R)
        setColor({mColor.r + step, mColor.g, mColor.b});
    else if (code == G)
        setColor({mColor.r, mColor.g + step, mColor.b});
    else if (code == B)
        setColor({mColor.r, mColor.g, mColor.b + step});
    else if (code == Escape || code == ButtonBack)
        accept();
    else if (code == MouseLeft)
        pressAt(DisplayManager::getScreenInfo()->getMousePos());
    else
        return UserInterface::onKeyDown(code);
    return true;
}

void UIColorPicker::onKeyUp(InputCode code)
{
    if (code == InputCode::MouseLeft)
        mDrag = Drag::Nothing;
}

void UIColorPicker::pressAt(const Point& position)
{
    static constexpr Drag Bars[BarCount] = {Drag::BrightnessBar, Drag::RedBar, Drag::GreenBar, Drag::BlueBar};
    const bool atHeightOfBars = position.y >= AreaStart && position.y <= AreaEnd;
    // Measured in bars, with the gap to the right included, so a marker can be grabbed too: x =
    // 640 gives 1.8, which is the red bar. The later test for bar >= 0 has to precede the cast,
    // which would turn -0.5 into 0.
    const F32 bar = (position.x - FirstBarX) / BarPitch;

    if (atHeightOfBars && position.x >= AreaStart && position.x <= AreaEnd)
        mDrag = Drag::Hexagon;
    else if (atHeightOfBars && bar >= 0 && bar < BarCount)
        mDrag = Bars[static_cast<S32>(bar)];
    else if (isOverDone(position))
        accept();
    else if (isOverCancel(position))
        getUIManager()->reactivatePrevUI();

    // Applies the press at once, so a click without any movement also picks a colour.
    onMouseMoved();
}

void UIColorPicker::onMouseMoved()
{
    const Point& mouse = DisplayManager::getScreenInfo()->getMousePos();
    // Clamping lets a drag leave the area and stay at its nearest edge.
    const F32 x = clampToUnit((mouse.x - AreaStart) / AreaSize);
    const F32 y = clampToUnit((mouse.y - AreaStart) / AreaSize);
    const F32 level = 1 - y;

    switch (mDrag) {
    case Drag::Nothing:
        break;
    case Drag::Hexagon:
        // The hue has full brightness, so the product keeps the brightness as it was. With black
        // it stays black, whatever the hue.
        setColor(getHueAt(x, y) * getBrightness(mColor));
        break;
    case Drag::BrightnessBar:
        setColor(withBrightness(mColor, level));
        break;
    case Drag::RedBar:
        // The level is already clamped, so the component can be set directly.
        mColor.r = level;
        break;
    case Drag::GreenBar:
        mColor.g = level;
        break;
    case Drag::BlueBar:
        mColor.b = level;
        break;
    }
}

void UIColorPicker::accept()
{
    // The opener is looked up and given the colour before the switch, while it is still the
    // previous screen.
    if (UserInterface* opener = getUIManager()->getPrevUI())
        opener->onColorPicked(mColor);
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
