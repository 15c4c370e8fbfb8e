// The bodies of the diagnostics screen's pages. Each reads its values afresh for every frame.
#pragma once

#include "vorn/core/base/color.h"

#include <initializer_list>
#include <string>

namespace Vorn {
class ClientGame;
}

namespace Vorn::Diagnostics {

/// The build, the player, the master server, and what the input devices report.
void renderPlayingPage(const ClientGame& game);
void renderFoldersPage(const ClientGame& game);
/// The hosting settings, and a strip of symbols that shows whether they are drawn well.
void renderHostingPage(const ClientGame& game);

// What the pages share

inline constexpr S32 Margin = 15;
inline constexpr S32 TextSize = 16;
inline constexpr S32 LinePitch = 21;

inline constexpr bool LeftColumn = true;
inline constexpr bool RightColumn = false;

struct ColoredText
{
    Color color;
    std::string text;
};

/// Draws the pieces side by side, as one line centred on x.
void drawCenteredPieces(S32 x, S32 y, S32 size, std::initializer_list<ColoredText> pieces);
/// A label and a cyan value, which is shortened if the two would leave their half of the canvas.
void drawPair(S32 y, S32 size, bool column, const char* label, const std::string& value,
              const Color& labelColor = Colors::White);
/// The text, with "..." in place of what does not fit.
std::string shortenToWidth(std::string text, S32 size, S32 width);

}  // namespace Vorn::Diagnostics
