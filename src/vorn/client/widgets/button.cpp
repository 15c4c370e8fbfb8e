/*
 * Draws a label in a box and runs a callback when a click falls inside. The lower right corner is
 * measured from the label on every call, so drawing and hit test agree only while the same font is
 * current.
 */
#include "vorn/client/widgets/button.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr S32 TextSize = 12;
constexpr S32 Padding = 4;
constexpr S32 CornerInset = 4;

}  // namespace

Button::Button(const Point& topLeft, std::string label, std::function<void()> action)
    : mTopLeft(topLeft), mLabel(std::move(label)), mAction(std::move(action))
{}

Point Button::getBottomRight() const
{
    return mTopLeft + Point(getStringWidth(TextSize, mLabel) + 2 * Padding, TextSize + 2 * Padding);
}

bool Button::contains(const Point& point) const
{
    const Point end = getBottomRight();
    // The edges count as inside.
    return point.x >= mTopLeft.x && point.x <= end.x && point.y >= mTopLeft.y && point.y <= end.y;
}

void Button::click(const Point& pointer) const
{
    // Calling an empty std::function throws, so a button needs an action before it can be clicked.
    if (contains(pointer))
        mAction();
}

void Button::render(const Point& pointer) const
{
    const Color& color = contains(pointer) ? Colors::Yellow : Colors::White;
    const Point end = getBottomRight();
    drawFilledFancyBox(mTopLeft.x, mTopLeft.y, end.x, end.y, CornerInset, Colors::Black, 1, color);
    setGLColor(color);
    drawString(mTopLeft.x + Padding, mTopLeft.y + Padding, TextSize, mLabel);
}

}  // namespace Vorn
