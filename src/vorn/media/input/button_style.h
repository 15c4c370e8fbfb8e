/// How a controller button looks wherever the interface names it.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

enum class ButtonShape
{
    Round,
    Rect,
    SmallRect,
    RoundedRect,
    SmallRoundedRect,
    HorizEllipse,
    RightTriangle,
};

/// A picture drawn in place of a button's label.
enum class ButtonSymbol
{
    None,
    Circle,
    Cross,
    Square,
    Triangle,
    SmallRightTriangle,  ///< Points left; preset files rely on the name.
    SmallLeftTriangle,   ///< Points right.
};

/// In canvas units.
struct ButtonSize
{
    S32 width;
    S32 height;
    S32 cornerRadius = 0;
};

constexpr ButtonSize getButtonSize(ButtonShape shape)
{
    switch (shape) {
    case ButtonShape::Rect:
        return {24, 18, 3};
    case ButtonShape::SmallRect:
        return {19, 15, 3};
    case ButtonShape::RoundedRect:
        return {24, 18, 5};
    case ButtonShape::SmallRoundedRect:
        return {19, 15, 5};
    case ButtonShape::HorizEllipse:
        return {28, 16};
    case ButtonShape::RightTriangle:
        return {28, 19};
    case ButtonShape::Round:
        break;
    }
    return {18, 18};
}

}  // namespace Vorn
