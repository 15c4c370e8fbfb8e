/// A level's text items, and the lettered markers of the editor.
#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"

#include <string_view>

namespace Vorn {

/// Runs from `pos` toward `dir`. The game's own name is drawn as its logo.
void renderTextItem(const Point& pos, const Point& dir, F32 size, std::string_view text, const Color& color);

/// One character, centred on `pos`.
void renderLetter(char letter, const Point& pos, const Color& color, F32 alpha = 1);
/// A filled square with a letter on it.
void renderSquareItem(const Point& pos, const Color& color, F32 alpha, const Color& letterColor, char letter);
/// The marker of a ship's spawn point.
void renderSpawn(const Point& pos, F32 scale, const Color& color);

}  // namespace Vorn
