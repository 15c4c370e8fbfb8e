/*
 * Draws the playing page: advice on the input mode, the build's versions, the player, the master
 * server, and the live state of keys and joystick. renderPlayingPage gathers what the parts need
 * from the game and its settings, while the input parts read the shared state of InputCodeManager
 * and Joystick directly. The parts meet only through the layout constants, which place them in two
 * columns or across the canvas. How much of the joystick is shown depends on whether one was
 * detected and on the input mode.
 */
#include "vorn/client/screens/diagnostic_pages.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/widgets/controller_button_row.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/joystick.h"
#include "vorn/media/input/joystick_render.h"

namespace Vorn::Diagnostics {
namespace {

#if defined(__x86_64__)
// The name is settled when the program is compiled, so it tells what the build is for and not what
// it runs on: a 32-bit build on a 64-bit machine still shows "x86".
constexpr const char* CpuName = "x86-64";
#elif defined(__i386__)
constexpr const char* CpuName = "x86";
#elif defined(__aarch64__)
constexpr const char* CpuName = "ARM64";
#elif defined(__arm__)
constexpr const char* CpuName = "ARM";
#else
constexpr const char* CpuName = "Other";
#endif

constexpr const char* SystemName = "Linux";

constexpr S32 SmallSize = 14;
constexpr S32 ItemGap = 5;

constexpr S32 AdviceTop = 42;
constexpr S32 QuestionY = 52;
constexpr S32 QuestionSize = 18;
constexpr S32 AdviceY = 78;
constexpr S32 AdviceBottom = 105;

constexpr S32 VersionY = 120;
constexpr S32 VersionSize = 12;

// Each of these rows hangs from the one above at a pitch of 21, so moving this one moves them all:
// 163, 184, 205 and 226 follow from 142. The axes and the keys have heights of their own and stay
// where they are.
constexpr S32 UpdateY = 142;
constexpr S32 NicknameY = UpdateY + LinePitch;
constexpr S32 MasterAddressY = NicknameY + LinePitch;
constexpr S32 InputModeY = MasterAddressY + LinePitch;
constexpr S32 JoystickY = InputModeY + LinePitch;
constexpr S32 JoystickOffY = 400;

constexpr S32 AxesX = 500;
constexpr S32 AxesTitleY = 290;
constexpr S32 AxesY = 315;
constexpr S32 AxisBarY = 334;
constexpr S32 AxisGap = 8;
// Readings up to this size, either way, count as rest, so a stick that does not quite return to
// zero shows no bar.
constexpr F32 AxisNoise = 0.1f;

constexpr S32 KeysY = 352;
constexpr S32 RawButtonsY = KeysY + LinePitch;
constexpr S32 HintY = 404;

constexpr S32 ControlsAboveBottom = 125;
constexpr F32 DirectionPadSize = 25;
constexpr S32 ButtonsX = 305;
constexpr S32 ButtonPitch = 40;
constexpr S32 ButtonSymbolsShift = 100;
constexpr S32 ButtonSymbolsDrop = 50;

// A pad or stick seen as four on-off inputs. The table below fills the fields by position, so its
// order of up, down, left and right has to match this one.
struct DirectionPad
{
    S32 x;
    const char* label;
    const char* subLabel;
    InputCode up, down, left, right;
};

using enum InputCode;

constexpr DirectionPad DirectionPads[] = {
    {100, "DPad", "(Menu Nav)", DPadUp, DPadDown, DPadLeft, DPadRight},
    {175, "L Stick", "(Move)", Stick1Up, Stick1Down, Stick1Left, Stick1Right},
    {250, "R Stick", "(Fire)", Stick2Up, Stick2Down, Stick2Left, Stick2Right},
};

// Clang is tested for first because it defines __GNUC__ as well, and would otherwise be reported
// as GCC.
std::string getCompilerName()
{
#ifdef __clang__
    return formatString("Clang %d.%d", __clang_major__, __clang_minor__);
#else
    return formatString("GCC %d.%d", __GNUC__, __GNUC_MINOR__);
#endif
}

void renderAdvice(const std::string& inputMode)
{
    setGLColor(Colors::Red);
    drawCenteredString(QuestionY, QuestionSize, "Is something wrong?");
    drawCenteredPieces(
        getCanvasWidth() / 2, AdviceY, SmallSize,
        {{Colors::Green, "Can't control your ship? Check your input mode (Options>Primary Input) [currently "},
         {Colors::Red, inputMode},
         {Colors::Green, "]"}});

    setGLColor(Colors::Cyan);
    drawHollowRect(Margin, AdviceTop, getCanvasWidth() - Margin, AdviceBottom);
}

void renderVersion(bool updateAvailable)
{
    using Colors::White, Colors::Yellow;
    // __DATE__ is the day on which this source file was compiled, so after a partial rebuild it
    // can be earlier than the day the program was linked.
    drawCenteredPieces(getCanvasWidth() / 2, VersionY, VersionSize,
                       {
                           {White, "M/C Ver: "},
                           {Yellow, intToString(MasterProtocolVersion)},
                           {White, " | C/S Ver: "},
                           {Yellow, intToString(GameProtocolVersion)},
                           {White, " | Build: "},
                           {Yellow, intToString(BuildNumber) + "/" + ReleaseName},
                           {White, " | Date: "},
                           {Yellow, __DATE__},
                           {White, " | CPU: "},
                           {Yellow, CpuName},
                           {White, " | OS: "},
                           {Yellow, SystemName},
                           {White, " | Cmplr: "},
                           {Yellow, getCompilerName()},
                       });

    // drawCenteredPieces leaves the yellow of its last piece set, so white has to be set again.
    setGLColor(White);
    drawCenteredStringInColumn(UpdateY, TextSize, RightColumn,
                               updateAvailable ? "<<Update available>>" : "<<Current version>>");
}

void renderNickname(const ClientInfo& player)
{
    // The status goes in brackets after the name, as in "Player (Verified - 3)". The number is
    // given only for an authenticated player.
    const std::string status =
        player.isAuthenticated() ? "Verified - " + intToString(player.getBadges()) : "Not verified";
    drawPair(NicknameY, TextSize, LeftColumn,
             "Nickname:", formatString("%s (%s)", player.getName().getString(), status.c_str()));
}

void renderMaster(const ClientGame& game)
{
    const Vector<std::string>& addresses = *game.getSettings()->getMasterServerList();
    // Only the first address of the list is shown, however many there are.
    drawPair(MasterAddressY, TextSize, RightColumn, "Master Srvr Addr:", addresses.empty() ? "None" : addresses[0]);

    // The connection is read only in this branch, for the name of its server. Both branches draw
    // on the row of the input mode, which takes the other column.
    if (game.isConnectedToMaster()) {
        setGLColor(Colors::Lavender);
        drawCenteredStringInColumnf(InputModeY, TextSize, RightColumn, "Connected to [%s]",
                                    game.getConnectionToMaster()->getMasterName().c_str());
    } else {
        setGLColor(Colors::Red);
        drawCenteredStringInColumn(InputModeY, TextSize, RightColumn, "Not connected to Master Server");
    }
}

void renderKeysDown()
{
    // Text is placed by its top and key symbols by their baseline; adding the text size to the top
    // brings the two onto one line.
    constexpr S32 Baseline = KeysY + TextSize;

    setGLColor(Colors::Yellow);
    // From here x is the pen position for the whole line. Each text or key moves it on by its own
    // width, so the parts have to be drawn in this order.
    S32 x = Margin + drawStringAndGetWidth(Margin, KeysY, TextSize, "Keys down: ");

    setGLColor(Colors::Red);
    // Asks for the state of each code in turn, so keys held together all appear, in the order of
    // their codes and not in the order they were pressed.
    for (InputCode code = NoKey; toIndex(code) < PressableInputCodeCount; code = code + 1) {
        if (!InputCodeManager::getState(code))
            continue;

        const UI::SymbolShape& key = UI::SymbolKey(InputCodeManager::inputCodeToString(code));
        key.render(x, Baseline, UI::AlignmentLeft);
        x += key.getWidth() + ItemGap;
    }

    setGLColor(Colors::Cyan);
    x += drawStringAndGetWidth(x, KeysY, TextSize, " | ");
    setGLColor(Colors::Yellow);
    x += drawStringAndGetWidth(x, KeysY, TextSize, "Input string: ");

    const std::string combination = InputCodeManager::getCurrentInputString(None);
    setGLColor(Colors::Magenta);
    // There may be no symbol for the string, and then the line ends after its label.
    if (const UI::SymbolShapePtr symbol = UI::SymbolString::getSymbolForKeyString(combination, nullptr))
        symbol->render(x, Baseline, UI::AlignmentLeft);
}

void renderJoystickProfile()
{
    const Vector<std::string>& names = Joystick::detectedJoystickNames;
    const S32 index = InputCodeManager::getJoystickIndex();
    // The index can lie outside the list, so it is checked before the name is read. A device whose
    // name is empty is shown as "<None>" too.
    const bool hasName = names.isValidIndex(index) && !names[index].empty();

    drawPair(JoystickY, TextSize, LeftColumn, "Current Profile:", Joystick::getSelectedPreset().name);
    drawPair(JoystickY + LinePitch, TextSize, LeftColumn, "Autodetect String:", hasName ? names[index] : "<None>",
             Colors::Magenta);
}

/// Each axis that is off centre has a bar, which grows from the middle of its label.
void renderRawAxes()
{
    setGLColor(Colors::White);
    drawString(AxesX, AxesTitleY, SmallSize, "Raw Analog Axis Values:");

    S32 x = AxesX;
    for (U32 axis = 0; axis < Joystick::RawAxisCount; ++axis) {
        const F32 value = Joystick::rawAxesValues[axis];
        // An axis at rest is skipped without leaving a gap, so the labels after it move left.
        if (std::abs(value) <= AxisNoise)
            continue;

        setGLColor(Colors::Cyan);
        const S32 width = drawStringAndGetWidthf(x, AxesY, SmallSize, "Axis %d", static_cast<S32>(axis));
        const S32 half = width / 2;
        setGLColor(Colors::Red);
        drawHorizLine(x, x + width, AxisBarY);
        setGLColor(Colors::Yellow);
        // With a label 50 wide, a value of 0.5 draws from 25 to 37, and a value of -1 from 25 back
        // to 0. It is drawn after the red line, which spans the label, and so lies on top.
        drawHorizLine(x + half, x + half + static_cast<S32>(half * value), AxisBarY);
        x += width + AxisGap;
    }
}

void renderRawButtons()
{
    setGLColor(Colors::Magenta);
    S32 x = Margin + drawStringAndGetWidthf(Margin, RawButtonsY, SmallSize,
                                            "Raw Controller Input [%d]: ", InputCodeManager::getJoystickIndex());
    // Bits are numbered from 0, so a mask of 5 shows "(0)" and "(2)". The limit is the 32 digits
    // of U32, since a shift by the full width of a type is undefined.
    for (S32 bit = 0; bit < std::numeric_limits<U32>::digits; ++bit)
        if ((Joystick::buttonMask >> bit) & 1)
            x += drawStringAndGetWidthf(x, RawButtonsY, SmallSize, "(%d)", bit) + ItemGap;

    setGLColor(Colors::Green);
    drawCenteredString(HintY, TextSize,
                       "Hint: If you're having joystick problems, check your controller's 'mode' button.");
}

void renderControls()
{
    // The controls are placed from the bottom edge of the canvas, while the rows above have fixed
    // heights.
    const S32 y = getCanvasHeight() - ControlsAboveBottom;
    const auto isDown = InputCodeManager::getState;

    for (const DirectionPad& pad : DirectionPads)
        JoystickRender::renderDPad(Point(pad.x, y), DirectionPadSize, isDown(pad.up), isDown(pad.down),
                                   isDown(pad.left), isDown(pad.right), pad.label, pad.subLabel);

    UI::makeControllerButtonRow().render(getCanvasWidth() / 2 + ButtonSymbolsShift, y + ButtonSymbolsDrop);

    S32 x = ButtonsX;
    // Walks the codes from Button1 to ButtonStart, both included. x moves on only when
    // renderControllerButton returns true, so a button for which it returns false leaves no gap in
    // the row.
    for (InputCode code = Button1; code <= ButtonStart; code = code + 1)
        if (JoystickRender::renderControllerButton(x, y, Joystick::selectedPresetIndex, code,
                                                   isDown(code) ? &Colors::Red : nullptr))
            x += ButtonPitch;
}

void renderJoystick(InputMode mode)
{
    setGLColor(Colors::Cyan);
    // The order of the tests matters: without a device the first message appears whatever the
    // mode, and the second is kept for a device that is there while the keyboard is in use. Cyan
    // is set for these two messages; the parts in the last branch choose their own colours.
    if (Joystick::detectedJoystickNames.empty()) {
        drawCenteredStringInColumn(JoystickY, TextSize, LeftColumn, "No joysticks detected");
    } else if (mode == InputMode::Keyboard) {
        drawCenteredString(JoystickOffY, TextSize,
                           "Joystick not enabled, you may set input mode to Joystick in option menu.");
    } else {
        renderJoystickProfile();
        renderRawAxes();
        renderRawButtons();
        renderControls();
    }
}

}  // namespace

void renderPlayingPage(const ClientGame& game)
{
    const std::string inputMode = game.getSettings()->getInputCodeManager()->getInputModeString();

    renderAdvice(inputMode);
    renderVersion(game.getUIManager()->getUI<MainMenuUserInterface>()->getNeedToUpgrade());
    renderNickname(*game.getLocalClientInfo());
    renderMaster(game);
    drawPair(InputModeY, TextSize, LeftColumn, "Input Mode:", inputMode);
    renderJoystick(game.getInputMode());
    // Unlike the joystick's parts, this is drawn in every input mode, and with no joystick at all.
    renderKeysDown();
}

}  // namespace Vorn::Diagnostics
