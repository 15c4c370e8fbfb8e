#pragma once

/// The enumerations that typed settings can hold. Their numbers are also the option indices of their menu rows.

namespace Vorn {

enum class YesNo
{
    No,
    Yes
};

/// Whether "left" means the ship's left or the screen's.
enum class RelAbs
{
    Relative,
    Absolute
};

enum class DisplayMode
{
    DISPLAY_MODE_WINDOWED,
    DISPLAY_MODE_FULL_SCREEN_STRETCHED,
    DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED,
    DISPLAY_MODE_UNKNOWN  ///< No mode chosen yet; never the value of a setting
};
using enum DisplayMode;

/// How the editor shows and takes colours.
enum class ColorEntryMode
{
    RGB100,
    RGB255,
    RGBHEX
};

}  // namespace Vorn
