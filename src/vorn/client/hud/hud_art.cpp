/*
 * Draws gauges, bars and notices straight from the arguments and the current canvas size, so
 * whatever should stay visible has to be drawn again in each frame. The two progress bars set a
 * colour and then call renderProgressBar, which uses that colour as it finds it. The respawn and
 * promotion notices hand their texts to renderBanner, and the timed notices turn their remaining
 * time into an alpha with getFadeAlpha.
 */
#include "vorn/client/hud/hud_art.h"

#include "vorn/client/widgets/message_box.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/audio/sound_effect.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

// Stays at 1 until `fadeMs` are left, then falls evenly to 0: with a fade of 500, 2000 ms left
// give 1 and 250 give 0.5. `fadeMs` is a divisor and must not be 0.
F32 getFadeAlpha(U32 msLeft, U32 fadeMs)
{
    return std::min(F32(msLeft) / F32(fadeMs), 1.0f);
}

// Sets no colour, so the caller must do it first. The outline spans the whole width and the fill a
// clamped part of it: on a canvas 800 wide with margins of 200, a fraction of 0.25 fills from 200
// to 300.
void renderProgressBar(F32 sideMargin, F32 top, F32 fraction)
{
    constexpr F32 Height = 10;
    const F32 width = F32(getCanvasWidth()) - 2 * sideMargin;

    drawHollowRect(sideMargin, top, sideMargin + width, top + Height);
    drawFilledRect(sideMargin, top, sideMargin + width * std::clamp(fraction, 0.0f, 1.0f), top + Height);
}

/// Large lines in a pane through which the game shows.
void renderBanner(std::initializer_list<std::string> texts)
{
    constexpr S32 TextSize = 30;
    constexpr S32 VertOffset = -30;

    Vector<UI::SymbolString> lines;
    for (const std::string& text : texts)
        lines.emplace_back(text, nullptr, MessageBoxContext, TextSize, true);

    UI::MessageBox box;
    box.setLines(std::move(lines));
    box.render(VertOffset, true);
}

}  // namespace

void renderEnergyBar(S32 energy)
{
    constexpr F32 Left = 15;
    constexpr F32 FullWidth = 200;
    constexpr F32 Height = 20;
    constexpr F32 BottomMargin = 15;
    constexpr F32 LowEnergyMark = Left + 30;

    const F32 bottom = F32(getCanvasHeight()) - BottomMargin;
    const F32 top = bottom - Height;
    // Negative energy counts as none, which keeps the fill from running left of the bar. Half the
    // capacity ends at 15 + 100 = 115.
    const F32 right = Left + FullWidth * F32(std::max(energy, 0)) / ShipEnergyCapacity;

    const Point corners[] = {{Left, top}, {Left, bottom}, {right, bottom}, {right, top}};
    // Matched to the corners by index: the left pair is blue and the right pair cyan. The gradient
    // therefore shrinks with the fill, and its right end is cyan at any energy.
    constexpr VertexColor Shades[] = {{Colors::Blue}, {Colors::Blue}, {Colors::Cyan}, {Colors::Cyan}};
    renderColorVertexArray(corners, Shades, DrawMode::TriangleFan);

    // The white end marks and the yellow mark stand still while the fill moves. The yellow one is
    // 30 of the 200 units in, so the fill reaches it at 15% of the capacity.
    setGLColor(Colors::White);
    drawVertLine(Left, top, bottom);
    drawVertLine(Left + FullWidth, top, bottom);
    setGLColor(Colors::Yellow);
    drawVertLine(LowEnergyMark, top - 5, bottom + 4);
}

void renderReticle(const Point& center)
{
    constexpr F32 Arm = 15;
    constexpr F32 GuideGap = 30;
    constexpr VertexColor Lit{Colors::Green, 0.7f};
    constexpr VertexColor Clear{Colors::Green, 0};

    const auto [x, y] = center;
    // Each two points make one line: first the two arms, then four guides that run from an edge of
    // the canvas to 30 units from the centre. That leaves 15 units between an arm's tip and its
    // guide.
    const Point lines[] = {
        {x - Arm, y}, {x + Arm, y},      {x, y - Arm},           {x, y + Arm},
        {0, y},       {x - GuideGap, y}, {getCanvasWidth(), y},  {x + GuideGap, y},
        {x, 0},       {x, y - GuideGap}, {x, getCanvasHeight()}, {x, y + GuideGap},
    };
    // One shade for each point above, in the same order, so a change to either array needs the
    // other changed too. The guides start clear at the edge and grow to the arms' alpha.
    constexpr VertexColor Shades[] = {Lit, Lit, Lit, Lit, Clear, Lit, Clear, Lit, Clear, Lit, Clear, Lit};
    renderColorVertexArray(lines, Shades, DrawMode::Lines);
}

void renderSyncProgressBar(F32 fraction, F32 alpha)
{
    constexpr F32 SideMargin = 200;
    constexpr S32 DistanceFromBottom = 25;

    setGLColor(Colors::Green, alpha);
    renderProgressBar(SideMargin, F32(getCanvasHeight() - DistanceFromBottom), fraction);
}

void renderFileTransferBar(F32 fraction)
{
    constexpr F32 SideMargin = 25;
    constexpr F32 Top = 200;

    setGLColor(Colors::Yellow);
    renderProgressBar(SideMargin, Top, fraction);
}

void renderConnectingNotice(const char* stateText)
{
    setGLColor(Colors::White);
    drawCenteredString(260, 30, "Connecting to server...");
    drawCenteredString(346, 20, "Press <ESC> to abort");

    // The state's line fits between the two fixed ones, which start at 260 and 346, so they
    // needn't move when it appears.
    if (stateText) {
        setGLColor(Colors::Green);
        drawCenteredString(310, 16, stateText);
    }
}

// Rounds the wait up to whole seconds: 1001 ms read as 2 and 1 ms as 1, so the countdown never
// shows 0. The empty strings in the banner are blank lines around the text.
void renderRespawnNotice(U32 waitMs)
{
    if (waitMs > 0)
        renderBanner({"", "WILL RESPAWN", formatString("IN %u SECONDS", (waitMs + 999) / 1000), ""});
    else
        renderBanner({"", "PRESS ANY", "KEY TO", "RESPAWN", ""});
}

void renderLevelUpNotice(S32 level)
{
    renderBanner({"", "CONGRATULATIONS!", "YOU HAVE BEEN PROMOTED TO", "LEVEL " + std::to_string(level),
                  "PRESS ANY KEY TO CONTINUE"});
}

void renderJoystickWarning(U32 msLeft)
{
    constexpr U32 FadeMs = 500;
    constexpr S32 TextSize = 20;

    const FontContextScope font(HelperMenuContext);
    setGLColor(Colors::Red, getFadeAlpha(msLeft, FadeMs));
    drawCenteredString(225, TextSize, "You are in joystick mode.");
    drawCenteredString(250, TextSize, "You can change to Keyboard input with the Options menu.");
}

void renderInputModeNotice(U32 msLeft, const char* modeName)
{
    constexpr U32 FadeMs = 1000;

    setGLColor(Colors::PaleRed, getFadeAlpha(msLeft, FadeMs));
    drawCenteredStringf(145, 20, "Input mode changed to %s", modeName);
}

void renderTalkingPlayers(const Game& game)
{
    constexpr F32 Left = 10;
    constexpr F32 Top = 150;
    constexpr F32 TextSize = 20;
    constexpr F32 LineHeight = 25;

    F32 y = Top;
    for (const ClientInfo* player : game.getClientInfos()) {
        if (const SoundEffect* voice = player->getVoiceSFX(); voice && voice->isPlaying()) {
            setGLColor(game.getTeamColor(player->getTeamIndex()));
            drawString(Left, y, TextSize, player->getName().getString());
            // Moves down only after a name is drawn, so silent players leave no gaps in the list.
            y += LineHeight;
        }
    }
}

void renderScriptsPausedNotice()
{
    constexpr const char* Text = "STEP: Alt-], Ctrl-]";
    constexpr S32 TextSize = 15;
    constexpr F32 TextTop = 22;
    constexpr F32 TextOffset = 37;
    constexpr F32 Margin = 15;
    constexpr F32 BarWidth = 10;
    constexpr F32 BarHeight = 30;
    constexpr F32 BarPitch = 16;

    // Works back from the right edge, so that the text ends 15 units before it whatever its width.
    // The text must be measured at the size it is drawn with.
    const F32 left = F32(getCanvasWidth() - getStringWidth(TextSize, Text)) - TextOffset - Margin;
    // Two upright bars, 10 wide with a gap of 6, form a pause sign. They end 26 units from `left`,
    // clear of the text that starts at 37.
    for (const F32 x : {left, left + BarPitch})
        drawFilledRect(x, Margin, x + BarWidth, Margin + BarHeight, Colors::Black, Colors::White);

    setGLColor(Colors::White);
    drawString(left + TextOffset, TextTop, TextSize, Text);
}

}  // namespace Vorn
