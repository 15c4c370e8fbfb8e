/*
 * Draws the symbol of an input code: a key cap for anything that is not a controller button,
 * otherwise a cap shape with a text label or a glyph on it, as the preset's ButtonInfo says.
 * renderControllerButton picks the parts and gives them a common centre, around which the outlines
 * are laid as small offsets. The current OpenGL colour is shared state: several helpers set none
 * and draw in whatever colour came before, so the order of the setGLColor calls matters.
 */
#include "vorn/media/input/joystick_render.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/joystick.h"
#include "vorn/media/text/symbol_shape.h"

namespace Vorn {

namespace {

// Distances below the top of a symbol
constexpr F32 KeyCapBaseline = 17;
constexpr F32 ButtonMiddle = 9;
constexpr F32 LabelTop = 2;

constexpr S32 LabelSize = 12;
constexpr F32 TriangleLabelShift = 7;
// The outline is 27 wide, from -15 to 12, so the 30 units set aside together with ButtonSpacing
// still hold it.
constexpr S32 TriangleLayoutWidth = 24;  // its tip may reach into the spacing
constexpr S32 ButtonSpacing = 6;
constexpr F32 CircleGlyphRadius = 6;

constexpr Point DPadUpArrow[] = {{-1, -2}, {-1, -4}, {-3, -4}, {0, -7}, {3, -4}, {1, -4}, {1, -2}};
// The arrow's tip is 7 units from the centre, and 7 * 0.143 is about 1, so size is the distance
// from the centre to each tip.
constexpr F32 DPadUnitPerSize = 0.143f;
constexpr F32 DPadLabelTop = 27;
constexpr F32 DPadSubLabelTop = 42;
constexpr S32 DPadSubLabelSize = 10;

UI::SymbolKey makeKeyCap(InputCode code)
{
    return UI::SymbolKey(InputCodeManager::inputCodeToString(code));
}

void drawLabel(F32 centerX, F32 top, S32 size, std::string_view text)
{
    drawString(centerX - getStringWidth(size, text) / 2, top, size, text);
}

// Only the ellipse uses fillColor, and it leaves white as the current colour. The other shapes are
// drawn in the current colour, which the caller has to set first.
void drawButtonCap(ButtonShape shape, const Point& center, const Color& fillColor)
{
    const auto [width, height, cornerRadius] = getButtonSize(shape);
    switch (shape) {
    case ButtonShape::Round:
        drawCircle(center, width / 2);
        break;
    case ButtonShape::Rect:
    case ButtonShape::SmallRect:
    case ButtonShape::RoundedRect:
    case ButtonShape::SmallRoundedRect:
        drawRoundedRect(center, width, height, cornerRadius);
        break;
    case ButtonShape::HorizEllipse:
        setGLColor(fillColor);
        drawFilledEllipse(center, width / 2, height / 2, 0);
        setGLColor(Colors::White);
        drawEllipse(center, width / 2, height / 2, 0);
        break;
    case ButtonShape::RightTriangle:
        JoystickRender::drawButtonRightTriangle(center);
        break;
    }
}

void drawDPadArrow(const Point& center, F32 size, F32 degrees, bool activated)
{
    setGLColor(JoystickRender::getButtonColor(activated));
    // renderDPad draws four arrows about the same centre, so each needs its own scope to keep one
    // rotation from adding to the next.
    MatrixScope scope(center, size * DPadUnitPerSize);
    setGLRotateDegrees(degrees);
    renderPointVector(DPadUpArrow, DrawMode::LineLoop);
}

}  // namespace

bool JoystickRender::renderControllerButton(F32 x, F32 y, U32 presetIndex, InputCode code, const Color* color)
{
    setGLColor(color ? *color : Colors::White);
    if (!InputCodeManager::isControllerButton(code)) {
        makeKeyCap(code).render(Point(x, y + KeyCapBaseline));
        return true;
    }

    const Joystick::ButtonInfo* button = Joystick::findButton(presetIndex, code);
    if (!button)
        return false;

    const Point center(x, y + ButtonMiddle);
    const Color& faceColor = color ? *color : button->color;
    drawButtonCap(button->buttonShape, center, faceColor);

    // An ellipse is filled with the button's colour, in which its label would vanish.
    setGLColor(button->buttonShape == ButtonShape::HorizEllipse ? Colors::White : faceColor);

    // The triangle is tall at its left edge and narrows to the right, so its text sits 7 units
    // left of the centre, where there is more room.
    const F32 labelX = button->buttonShape == ButtonShape::RightTriangle ? x - TriangleLabelShift : x;
    // A symbol replaces the text. The circle, cross and square glyphs use their own colours, so
    // neither the preset's colour nor an override shows on them.
    if (button->buttonSymbol == ButtonSymbol::None)
        drawLabel(labelX, y + LabelTop, LabelSize, button->label);
    else
        drawButtonSymbol(button->buttonSymbol, center);
    return true;
}

// Measures with the selected preset, so the result fits what renderControllerButton draws only
// when that is given the same preset's index. ButtonSpacing is added for controller buttons alone;
// a key cap reports its own width.
S32 JoystickRender::getControllerButtonRenderedSize(InputCode code)
{
    if (!InputCodeManager::isControllerButton(code))
        return makeKeyCap(code).getWidth();

    const U32 button = InputCodeManager::inputCodeToControllerButton(code);
    const ButtonShape shape = Joystick::getSelectedPreset().buttonMappings.at(button).buttonShape;
    return ButtonSpacing + (shape == ButtonShape::RightTriangle ? TriangleLayoutWidth : getButtonSize(shape).width);
}

void JoystickRender::renderDPad(const Point& center, F32 size, bool upActivated, bool downActivated, bool leftActivated,
                                bool rightActivated, std::string_view label, std::string_view subLabel)
{
    // Angles turn clockwise on a canvas whose y points down: at 90 degrees the tip (0, -7) moves
    // to (7, 0), on the right.
    drawDPadArrow(center, size, 0, upActivated);
    drawDPadArrow(center, size, 180, downActivated);
    drawDPadArrow(center, size, 270, leftActivated);
    drawDPadArrow(center, size, 90, rightActivated);

    // The last arrow may have left red as the current colour.
    setGLColor(Colors::White);
    drawLabel(center.x, center.y + DPadLabelTop, LabelSize, label);
    drawLabel(center.x, center.y + DPadSubLabelTop, DPadSubLabelSize, subLabel);
}

const Color* JoystickRender::getButtonColor(bool activated)
{
    return activated ? &Colors::Red : &Colors::White;
}

void JoystickRender::drawButtonSymbol(ButtonSymbol symbol, const Point& center)
{
    switch (symbol) {
    case ButtonSymbol::None:
        return;
    case ButtonSymbol::Circle:
        return drawPlaystationCircle(center);
    case ButtonSymbol::Cross:
        return drawPlaystationCross(center);
    case ButtonSymbol::Square:
        return drawPlaystationSquare(center);
    case ButtonSymbol::Triangle:
        return drawPlaystationTriangle(center);
    case ButtonSymbol::SmallRightTriangle:
        return drawSmallRightTriangle(center);
    case ButtonSymbol::SmallLeftTriangle:
        return drawSmallLeftTriangle(center);
    }
}

void JoystickRender::drawPlaystationCircle(const Point& center)
{
    drawCircle(center, CircleGlyphRadius, &Colors::PaleRed);
}

void JoystickRender::drawPlaystationCross(const Point& center)
{
    // DrawMode::Lines takes the points in pairs, so these are two separate diagonals; as a strip
    // they would gain a third stroke.
    static constexpr Point Strokes[] = {{-5, -5}, {5, 5}, {-5, 5}, {5, -5}};
    setGLColor(Colors::PaleBlue);
    renderPointVectorAt(Strokes, center, DrawMode::Lines);
}

void JoystickRender::drawPlaystationSquare(const Point& center)
{
    static constexpr Point Outline[] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
    setGLColor(Colors::PalePurple);
    renderPointVectorAt(Outline, center, DrawMode::LineLoop);
}

void JoystickRender::drawPlaystationTriangle(const Point& center)
{
    static constexpr Point Outline[] = {{0, -7}, {6, 5}, {-6, 5}};
    renderPointVectorAt(Outline, center, DrawMode::LineLoop);
}

void JoystickRender::drawSmallRightTriangle(const Point& center)
{
    static constexpr Point Outline[] = {{-4, 0}, {3, 5}, {3, -5}};
    renderPointVectorAt(Outline, center, DrawMode::LineLoop);
}

void JoystickRender::drawSmallLeftTriangle(const Point& center)
{
    static constexpr Point Outline[] = {{4, 0}, {-3, 5}, {-3, -5}};
    renderPointVectorAt(Outline, center, DrawMode::LineLoop);
}

void JoystickRender::drawButtonRightTriangle(const Point& center)
{
    // TriangleLayoutWidth and TriangleLabelShift depend on these numbers, so a change to the
    // outline needs both adjusted.
    static constexpr Point Outline[] = {{-15, -9}, {-15, 10}, {12, 0}};
    renderPointVectorAt(Outline, center, DrawMode::LineLoop);
}

}  // namespace Vorn
