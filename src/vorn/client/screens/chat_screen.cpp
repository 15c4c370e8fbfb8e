/*
 * Puts the lobby chat on a full screen, over a dimmed view of the screen it was opened from.
 * Activation joins the master server's chat, and `leaveChatScreen` leaves it again unless the
 * server browser still needs it. Keys go first to the base class, then to the commands of this
 * screen and last to the line editor, while typed characters arrive separately through
 * `onTextInput`. Messages, players and the typed line are handled by `AbstractChat`.
 */
#include "vorn/client/screens/chat_screen.h"

#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr S32 Margin = 15;
constexpr S32 TitleSize = 24;
constexpr S32 SubtitleTop = 44;
constexpr S32 SubtitleSize = 18;
constexpr S32 MessagesTop = 75;

// Heights above the foot of the canvas
constexpr S32 MessagesRise = 70;
constexpr S32 CompositionRise = 80;
constexpr S32 PlayerListRise = 52;
constexpr S32 LegendRise = 35;

}  // namespace

ChatUserInterface::ChatUserInterface(ClientGame* game) : UserInterface(game), AbstractChat(game) {}

void ChatUserInterface::onActivate()
{
    if (getGame()->isConnectedToMaster())
        getGame()->getConnectionToMaster()->c2mJoinGlobalChat();

    // The browser is in the lobby already. From anywhere else the master will say who is there.
    if (!dynamic_cast<const QueryServersUserInterface*>(getUIManager()->getPrevUI()))
        setPlayersInChat({});

    // A caller that wants no screen below must therefore say so after the activation, not before
    // it.
    mDrawScreenBelow = true;
}

void ChatUserInterface::leaveChatScreen()
{
    UIManager* manager = getUIManager();
    // A chat opened from the browser stays joined, since the browser goes on showing it. If the
    // game screen was also on the way here, the player returns to a game and the chat is left.
    const bool browserChatsOn =
        manager->cameFrom<QueryServersUserInterface>() && !manager->cameFrom<GameUserInterface>();
    if (!browserChatsOn)
        leaveGlobalChat();

    manager->reactivatePrevUI();
    playBoop();
}

bool ChatUserInterface::onKeyDown(InputCode code)
{
    if (UserInterface::onKeyDown(code))
        return true;

    // The chat key is tested before the editor sees the code, so the key that opens this screen
    // also closes it.
    if (code == InputCode::Escape || checkInputCode(BindingName::OutOfGameChat, code))
        leaveChatScreen();
    else if (code == InputCode::Enter)
        sendTypedMessage();
    else
        return mLineEditor.handleKey(code);
    return true;
}

void ChatUserInterface::onTextInput(char character)
{
    if (character)
        mLineEditor.addChar(character);
}

void ChatUserInterface::render()
{
    const S32 height = getCanvasHeight();

    renderScreenBelow();
    renderHeader();

    setGLColor(Colors::Green);
    drawCenteredString(height - LegendRise, SubtitleSize, "Type your message | ENTER to send | ESC exits");
    renderPlayerList(Margin, height - PlayerListRise);
    // The division rounds down to whole lines. On a canvas 600 high, (600 - 75 - 70) / 17 gives 26
    // lines, which end at 75 + 442 = 517, just above the typed line at 520.
    renderMessages(MessagesTop, (height - MessagesTop - MessagesRise) / ChatLineHeight);
    renderComposition(height - CompositionRise);

    // The warning is drawn last, so that it covers the conversation. A missing master server is
    // tested first, because a client without one is not connected either and would get the less
    // helpful text.
    if (!getGame()->hasMasterServer())
        renderMasterWarning({"No Master Server is named to relay your chat", "Name one in MasterServerAddressList",
                             "in quarkblitz.ini, or with -master"});
    else if (!getGame()->isConnectedToMaster())
        renderMasterWarning({"Not connected to Master Server", "Your chat messages cannot be relayed"});
}

void ChatUserInterface::renderScreenBelow() const
{
    // The editor is drawn for a canvas of another size.
    const UserInterface* below = getUIManager()->getPrevUI();
    if (!mDrawScreenBelow || !below || below->usesEditorScreenMode())
        return;

    // Dimming has to follow the drawing of the other screen and precede the chat's own text, which
    // would otherwise be darkened too.
    getUIManager()->renderPrevUI(this);
    dimUnderlyingUI();
}

void ChatUserInterface::renderHeader() const
{
    setGLColor(Colors::Green);
    drawCenteredString(Margin, TitleSize, "GAME LOBBY / GLOBAL CHAT");

    const GameConnection* server = getGame()->getConnectionToServer();
    std::string status = "Not currently connected to any game server";
    if (server && server->getServerName().empty())
        status = "Connected to game server with no name";
    else if (server)
        status = "Connected to game server \"" + server->getServerName() + "\"";

    setGLColor(server ? Colors::Yellow : Colors::Red);
    drawCenteredString(SubtitleTop, SubtitleSize, status);
}

void ChatUserInterface::renderMasterWarning(std::initializer_list<const char*> lines)
{
    constexpr S32 Top = 200;
    constexpr S32 Padding = 20;
    constexpr S32 CornerInset = 15;
    constexpr S32 TextSize = 20;
    constexpr S32 LinePitch = 25;

    S32 inset = getCanvasWidth();
    // The longest line starts furthest left and so decides the inset. On a canvas 800 wide, a line
    // of 400 starts at 200, which gives an inset of 180.
    for (const char* line : lines)
        inset = std::min(inset, getCenteredStringStartingPos(TextSize, line) - Padding);
    // Three lines make a box 2 * 20 + 3 * 25 = 115 high.
    renderFancyBox(Top, 2 * Padding + S32(lines.size()) * LinePitch, inset, CornerInset, Colors::Red40, 1, Colors::Red);

    setGLColor(Colors::White);
    S32 top = Top + Padding;
    for (const char* line : lines) {
        drawCenteredString(top, TextSize, line);
        top += LinePitch;
    }
}

}  // namespace Vorn
