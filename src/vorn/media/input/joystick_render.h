#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"
#include "vorn/core/config/input_code.h"
#include "vorn/media/input/button_style.h"

#include <string_view>

namespace Vorn {

/// Draws the inputs that the player has to press: controller buttons as a preset describes them, and anything else as
/// a key cap. Positions are canvas units.
class JoystickRender
{
public:
    /// Draws the code's symbol with its top centre near (x, y); a colour overrides those of the preset. Returns false,
    /// having drawn nothing, for a controller button that the preset leaves undefined.
    static bool renderControllerButton(F32 x, F32 y, U32 presetIndex, InputCode code, const Color* color = nullptr);

    /// The width that the code's symbol takes with the selected preset.
    static S32 getControllerButtonRenderedSize(InputCode code);

    /// Four arrows that light up, with two captions below.
    static void renderDPad(const Point& center, F32 size, bool upActivated, bool downActivated, bool leftActivated,
                           bool rightActivated, std::string_view label, std::string_view subLabel);

    static const Color* getButtonColor(bool activated);

    static void drawButtonSymbol(ButtonSymbol symbol, const Point& center);

    // These three have colours of their own

    static void drawPlaystationCircle(const Point& center);
    static void drawPlaystationCross(const Point& center);
    static void drawPlaystationSquare(const Point& center);

    // These draw in the current colour

    static void drawPlaystationTriangle(const Point& center);
    static void drawSmallRightTriangle(const Point& center);
    static void drawSmallLeftTriangle(const Point& center);
    static void drawButtonRightTriangle(const Point& center);
};

}  // namespace Vorn
