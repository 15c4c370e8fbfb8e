// ClientGame: telling the player why a connection has ended.

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/master_refusal.h"

namespace Vorn {
namespace {

using Qor::TerminationReason;
using enum TerminationReason;

constexpr const char* TerminatedTitle = "Connection Terminated";
// Heads the boxes about a master server that could not be used; a refusal by the master appears
// under TerminatedTitle instead.
constexpr const char* FailedTitle = "Connection Failed";

constexpr const char* MasterTimeoutNotice =
    "My attempt to connect to the Master Server failed because the server did not respond.  Either the server is "
    "down, or, more likely, you are not connected to the Internet or your firewall is blocking the connection.\n\n"
    "I will continue trying, but you will not see this message again until you successfully connect or restart "
    "Quarkblitz.";

/// Empty when there is nothing to tell.
/// Not inlined, because GCC 12 then takes the long texts for an overflow of the short-string buffer.
[[gnu::noinline]] std::string explainGameServerReason(TerminationReason reason, const std::string& text)
{
    // The reasons with a fixed text ignore what the server sent along; only a self-disconnect and
    // the default case use `text`. ReasonNeedPassword does not get this far, since
    // onConnectionTerminated() deals with it first.
    switch (reason) {
    case ReasonTimedOut:
        return "Your connection timed out.  Please try again later.";
    case ReasonIdle:
        return "The server kicked you because you were idle too long.\n\nFeel free to rejoin the game when you are "
               "ready.";
    case ReasonSelfDisconnect:
        // A player who simply leaves gives no text, so the result is empty and no box appears; a
        // text given with the disconnect is shown as it is.
        return text;
    case ReasonKickedByAdmin:
        return "You were kicked off the server by an admin.\n\nYou can try another server, host your own, or try the "
               "server that kicked you again later.";
    case ReasonFloodControl:
        return "Your connection was rejected by the server because you sent too many connection requests.\n\n"
               "Please try a different game server, or try again later.";
    case ReasonPuzzle:
        return "Unable to connect to the server.  Disconnected for this reason:\n\nInvalid puzzle solution\n\n"
               "Please try a different game server, or try again later.";
    case ReasonShutdown:
        return "Remote server shut down.\n\nPlease try a different server, or host a game of your own!";
    case ReasonServerFull:
        return "Could not connect to server because server is full.\n\nPlease try a different server, or try again "
               "later.";
    case ReasonBanned:
        return "You are banned from playing on this server.\n\nContact the server administrator if you think this was "
               "in error.";
    default:
        // The number is the fallback for a reason without words: a reason of value 40 and no text
        // ends in "Error number: 40".
        return text.empty() ? "Disconnected for unknown reason:\n\nError number: " + std::to_string(U32(reason))
                            : "Disconnected for this reason:\n\n" + text;
    }
}

/// Empty for a reason that is no refusal of the player.
std::string explainMasterRefusal(TerminationReason reason, const std::string& text)
{
    if (reason == ReasonError)
        return "Unable to connect to the server.  Received message:\n\n" + text +
               "\n\nPlease try a different game server, or try again later.";
    if (reason == ReasonBadLogin)
        return "Unable to log you in with the username/password you provided. If you have an account, please verify "
               "your password. Otherwise, you chose a reserved name; please try another.\n\nPlease check your "
               "credentials and try again.";
    if (reason == ReasonDuplicateId)
        return "Your connection was rejected by the server because you sent a duplicate player id. Player ids are "
               "generated randomly, and collisions are extremely rare.\n\nPlease restart Quarkblitz and try again.  "
               "Statistically speaking, you should never see this message again!";
    if (reason == ReasonInvalidUsername)
        return "Your connection was rejected by the server because you sent a username that contained illegal "
               "characters.\n\nPlease try a different name.";
    // The empty result tells onConnectionToMasterTerminated() to treat the reason as a plain
    // failure and use explainMasterFailure().
    return "";
}

std::string explainMasterFailure(TerminationReason reason, const std::string& text)
{
    // With a reason of value 40, an empty text gives "MasterServer Error #40", and the text "no
    // route" gives "40 no route".
    const std::string number = std::to_string(U32(reason));
    return "Unable to connect to the master server, with error code:\n\n" +
           (text.empty() ? "MasterServer Error #" + number : number + " " + text) +
           "\n\nCheck your Internet Connection and firewall settings.\n\nPlease report this error code to the "
           "Quarkblitz developers.";
}

/// Also while one of its menus or help pages lies over it.
bool isEditorOpen(const UIManager& screens)
{
    // The current screen is asked first, because getPrevUIs() covers only the screens beneath it.
    return screens.isInEditorScreenMode() ||
           std::ranges::any_of(screens.getPrevUIs(), &UserInterface::usesEditorScreenMode);
}

}  // namespace

void ClientGame::onConnectionTerminated(const Qor::Address& serverAddress, TerminationReason reason,
                                        const std::string& text, bool established)
{
    GameClient::onConnectionTerminated(serverAddress, reason, text, established);
    // The base has done its part by now, but the screens are being torn down, so no menu or box
    // may be opened.
    if (mShuttingDown)
        return;

    // Must come before any prompt or box, because returning to the menus would take them away
    // again.
    returnToMenus();
    if (reason == ReasonNeedPassword) {
        // The stored password is dropped before asking, so that the next attempt does not send the
        // same one again. The prompt takes the place of a message box, hence the early return.
        getSettings()->forgetServerPassword(getRequestedServerName());
        askForServerPassword(serverAddress);
        return;
    }

    // The name prompt is opened before the box, so the player reads the reason first and finds the
    // prompt beneath it.
    if (reason == ReasonKickedByAdmin || reason == ReasonFloodControl)
        askForName();
    if (const std::string message = explainGameServerReason(reason, text); !message.empty())
        mUIManager->displayMessageBox(TerminatedTitle, PressEscToContinue, message);
}

void ClientGame::onArrangedConnectionRejected(const std::string& text)
{
    // First, for leaving a server returns to the menus and would take the box with it.
    GameClient::onArrangedConnectionRejected(text);
    returnToMenus();

    std::string message =
        "Server did not respond or rejected you.\n\nUnable to join game.  Please try a different server.";
    // The reason is added only when there is one, so the box never ends in a bare "Reason:".
    if (!text.empty())
        message += "\n\nReason: " + text;
    mUIManager->displayMessageBox(TerminatedTitle, PressEscToContinue, message);
}

void ClientGame::onConnectedToMaster()
{
    GameClient::onConnectedToMaster();
    // Arms the timeout notice again: after a successful connection, a later failure is news once
    // more.
    mMasterTimeoutNoticeShown = false;
    // The level may have been loaded while the master was away, in which case its rating could not
    // be asked for until now.
    requestLevelRating();
}

void ClientGame::onConnectionToMasterTerminated(TerminationReason reason, const std::string& text, bool wasConnected)
{
    GameClient::onConnectionToMasterTerminated(reason, text, wasConnected);
    // These two endings are expected and call for no message; the base has already handled them
    // above.
    if (mShuttingDown || reason == ReasonSelfDisconnect || reason == ReasonAnonymous)
        return;

    // A box would take the keys in the middle of a fight or of an edit; a later attempt can bring news of a failure.
    const bool busy = getConnectionToServer() || isEditorOpen(*mUIManager);

    if (reason == ReasonTimedOut) {
        // The exchange stands last so that the flag is set only when the box really opens. A
        // timeout during a game or an edit leaves it false, and the notice can still appear at a
        // later attempt. Losing a connection that was established stays silent.
        if (!wasConnected && !busy && !std::exchange(mMasterTimeoutNoticeShown, true))
            mUIManager->displayMessageBox(FailedTitle, PressEscToContinue, MasterTimeoutNotice);
        return;
    }

    // These refusals can be cured only by other credentials, so the prompt opens even when the
    // player is busy.
    if (reason == ReasonBadLogin || reason == ReasonInvalidUsername)
        askForName();

    // A refusal is shown even in the middle of a game, since trying again unchanged would not
    // help; any other failure is told only when the player is not busy.
    if (const std::string refusal = explainMasterRefusal(reason, text); !refusal.empty())
        mUIManager->displayMessageBox(TerminatedTitle, PressEscToContinue, refusal);
    else if (!busy)
        mUIManager->displayMessageBox(FailedTitle, PressEscToContinue, explainMasterFailure(reason, text));
}

}  // namespace Vorn
