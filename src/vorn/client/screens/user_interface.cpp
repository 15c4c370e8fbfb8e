/*
 * Gives screens their common tools: access to settings and key bindings, drawing helpers and the
 * line about the master server. Bindings are reached through the game, its settings and their
 * input code manager, looked up anew at each call, so nothing here goes stale. The variants of the
 * status line differ in height and in the band they avoid, and they all end in one function that
 * decides whether to draw.
 */
#include "vorn/client/screens/user_interface.h"

#include "vorn/client/session/client_game.h"
#include "vorn/client/widgets/message_box.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/joystick.h"

namespace Vorn {
namespace {

/// Small enough to fit between a menu's editing hint and its footer.
constexpr S32 MasterStatusLeft = 10;
constexpr S32 MasterStatusHeight = 47;  // above the bottom of the canvas
constexpr F32 MasterStatusSize = 9;
/// With the tails of its letters
constexpr S32 MasterStatusLineHeight = 13;
/// In play the line stands between the chat line's box, which comes down to 58 above the bottom, and the energy
/// gauge's low-energy mark, which rises to 40.
constexpr S32 MasterStatusHeightInPlay = 56;
/// A playback has no chat line; there the line stands between the time bar, which rises to 50 above the bottom, and
/// the speed buttons, which come down to 69.
constexpr S32 MasterStatusHeightInPlayback = 66;

constexpr S32 KeyDumpLeft = 15;
constexpr S32 KeyDumpSize = 18;
constexpr S32 KeyDumpGap = 5;
constexpr S32 RawButtonCount = 32;

}  // namespace

// The screen must have been made with a game; the settings and bindings are reached through the
// same pointer.
UIManager* UserInterface::getUIManager() const
{
    QOR_ASSERT(mGame, "mGame is NULL!");
    return mGame->getUIManager();
}

GameSettings* UserInterface::getSettings() const
{
    return mGame->getSettings();
}

InputCodeManager* UserInterface::getInputCodeManager() const
{
    return getSettings()->getInputCodeManager();
}

void UserInterface::renderMasterStatus()
{
    // Measured from the bottom, so the line keeps its distance from the footer when the canvas
    // height changes.
    renderMasterStatusAt(getCanvasHeight() - MasterStatusHeight);
}

void UserInterface::renderMasterStatusInPlay(const CanvasBand& covered) const
{
    // With its height of 13 the line reaches from 56 down to 43 above the bottom, leaving 2 units
    // to the chat box and 3 to the gauge's mark.
    renderMasterStatusAt(getCanvasHeight() - MasterStatusHeightInPlay, covered);
}

void UserInterface::renderMasterStatusInPlayback(const CanvasBand& covered) const
{
    // Here it reaches from 66 down to 53, which leaves 3 units on either side.
    renderMasterStatusAt(getCanvasHeight() - MasterStatusHeightInPlayback, covered);
}

void UserInterface::renderMasterStatusAt(S32 top, const CanvasBand& covered) const
{
    const MasterServerConnection* master = mGame->getConnectionToMaster();
    // Silent when there is no connection object, once the connection stands, or where the line
    // would touch the covered band. A top of 6 is tested as the band from 6 to 19.
    if (!master || master->isEstablished() || covered.overlaps({top, top + MasterStatusLineHeight}))
        return;

    setGLColor(Colors::White);
    drawStringf(MasterStatusLeft, top, MasterStatusSize, "Master Server - %s",
                GameConnection::getConnectionStateString(master->getConnectionState()));
}

bool UserInterface::checkInputCode(BindingName binding, InputCode pressed) const
{
    return getInputCodeManager()->matchesBinding(binding, pressed);
}

InputCode UserInterface::getInputCode(BindingName binding) const
{
    return getInputCodeManager()->getBinding(binding);
}

void UserInterface::setInputCode(BindingName binding, InputCode code) const
{
    // Allowed in a const method because the change lands in the shared manager, so it holds for
    // the other screens of this client too.
    getInputCodeManager()->setBinding(binding, code);
}

const char* UserInterface::getInputCodeString(BindingName binding) const
{
    return InputCodeManager::inputCodeToString(getInputCode(binding));
}

std::string UserInterface::getEditorBindingString(EditorBindingName binding) const
{
    return getInputCodeManager()->getEditorBinding(binding);
}

std::string UserInterface::getSpecialBindingString(SpecialBindingName binding) const
{
    return getInputCodeManager()->getSpecialBinding(binding);
}

void UserInterface::renderMessageBox(const std::string& title, const std::string& instruction,
                                     const std::string& message, S32 vertOffset, bool translucent) const
{
    // Built afresh for each drawing. The texts are set together with the input code manager,
    // through which key markup can follow the current bindings.
    UI::MessageBox box;
    box.setTitle(title, getInputCodeManager());
    box.setInstruction(instruction, getInputCodeManager());
    box.setMessage(message, getInputCodeManager());
    box.render(vertOffset, translucent);
}

void UserInterface::renderFancyBox(S32 boxTop, S32 boxHeight, S32 inset, S32 cornerInset, const Color& fill,
                                   F32 fillAlpha, const Color& border)
{
    // The drawing call wants edges, not sizes: on a canvas 800 wide, an inset of 20 gives a box
    // from 20 to 780.
    drawFilledFancyBox(inset, boxTop, getCanvasWidth() - inset, boxTop + boxHeight, cornerInset, fill, fillAlpha,
                       border);
}

void UserInterface::dimUnderlyingUI(F32 alpha)
{
    // Darkens whatever has been drawn so far, so it belongs after the backdrop and before the
    // screen's own content. An alpha of 0.75 lets a quarter of the backdrop through.
    drawFilledRect(0, 0, getCanvasWidth(), getCanvasHeight(), Colors::Black, alpha);
}

void UserInterface::drawMenuItemHighlight(S32 x1, S32 y1, S32 x2, S32 y2, bool disabled)
{
    drawFilledRect(x1, y1, x2, y2, disabled ? Colors::Gray40 : Colors::Blue40,
                   disabled ? Colors::Gray80 : Colors::Blue);
}

void UserInterface::renderDiagnosticKeysOverlay() const
{
    if (!getSettings()->getIniSettings()->dumpKeys)
        return;

    S32 x = KeyDumpLeft;
    S32 y = getCanvasHeight() / 2;
    setGLColor(Colors::White);
    // Walks the codes upwards from NoKey and writes the names of held keys side by side, each
    // starting where the last one ended.
    for (U32 i = 0; i < PressableInputCodeCount; ++i)
        if (const InputCode code = InputCode::NoKey + i; InputCodeManager::getState(code))
            x += drawStringAndGetWidth(x, y, KeyDumpSize, InputCodeManager::inputCodeToString(code));

    x = KeyDumpLeft;
    // The second row starts 18 + 5 = 23 units lower and shows the joystick's buttons by number,
    // whatever input codes they map to.
    y += KeyDumpSize + KeyDumpGap;
    setGLColor(Colors::Magenta);
    for (S32 button = 0; button < RawButtonCount; ++button)
        if (Joystick::buttonMask >> button & 1)
            x += drawStringAndGetWidthf(x, y, KeyDumpSize, "RawBut [%d]", button) + KeyDumpGap;
}

void UserInterface::playBoop()
{
    SoundSystem::playSoundEffect(SFXUIBoop);
}

}  // namespace Vorn
