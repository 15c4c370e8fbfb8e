#pragma once

#include "vorn/core/base/types.h"

#include <span>
#include <string>

namespace Vorn {

class GameSettings;
class UIManager;

/// Saves the current screen as a PNG file in the screenshots folder.
class ScreenShooter
{
public:
    ScreenShooter() = delete;

    /// The name is without its extension; with none, the first free number is taken. Outside the editor the picture
    /// is no larger than the canvas. Logs a failure.
    static bool takeShot(UIManager* uiManager, GameSettings* settings, const std::string& name = "");

    /// The rows come top first, with three bytes to the pixel.
    static bool writePngFile(const std::string& path, std::span<U8*> rows, S32 width);
};

}  // namespace Vorn
