// The server browser's dealings with the network, its pages and selection, and joining.

#include "vorn/client/screens/query_servers_screen.h"

#include "qor/base/platform.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/media/gfx/screen_info.h"

#include <cmath>

namespace Vorn {
namespace {

constexpr S32 ButtonTop = 34;
constexpr S32 NextButtonInset = 65;
/// Where the pointer begins to mean the first row of a page.
constexpr S32 PointerRowsTop = 85;

// Brings an index that ran off either end back into 0 to count - 1. The remainder of a negative
// number is negative in C++, hence the added count: for 5 items, -1 gives (-1 + 5) % 5 = 4, and 5
// gives 0. The count must not be zero.
S32 wrap(S32 index, S32 count)
{
    return (index % count + count) % count;
}

}  // namespace

// The list does its network work through this object, which implements ServerList::Network with
// the overrides further down.
QueryServersUserInterface::QueryServersUserInterface(ClientGame* game)
    : UserInterface(game), AbstractChat(game), mServers(*this, *getSettings()->getIniSettings()),
      mPageButtons{
          Button(Point(Margin, ButtonTop), "PREV", [this] { pageBack(); }),
          Button(Point(ScreenInfo::getDefaultCanvasWidth() - NextButtonInset, ButtonTop), "NEXT",
                 [this] { pageForward(); }),
      }
{}

void QueryServersUserInterface::onActivate()
{
    mMouseSelects = mMouseActive = mDividerGrabbed = mJoinedLobby = false;
    mPageIndex = 0;
    mChosenColumn = mServers.getOrderColumn();
    setPlayersInChat({});
    mServers.restart(Qor::getRealMilliseconds());
}

void QueryServersUserInterface::idle(U32 timeDelta)
{
    UserInterface::idle(timeDelta);
    // Losing the master ends the membership of the lobby, so the next request for servers joins it
    // again.
    if (!isConnectedToMaster())
        mJoinedLobby = false;

    mServers.idle(Qor::getRealMilliseconds());
    // The list may have shrunk, so the page is brought back into range before the selection is
    // looked up. If the selected server is gone too, the first entry takes over.
    mPageIndex = std::min(mPageIndex, lastPageIndex());
    if (selectedEntryIndex() == NoEntry && !getEntries().empty())
        selectEntry(0);
}

// The network

void QueryServersUserInterface::sendPing(const Qor::Address& server, const Qor::Nonce& nonce)
{
    getGame()->getNetInterface()->sendPing(server, nonce);
}

void QueryServersUserInterface::sendQuery(const Qor::Address& server, const Qor::Nonce& nonce, U32 token)
{
    getGame()->getNetInterface()->sendQuery(server, nonce, token);
}

bool QueryServersUserInterface::isConnectedToMaster() const
{
    return getGame()->isConnectedToMaster();
}

U32 QueryServersUserInterface::getTimeUnconnectedToMaster() const
{
    return getGame()->getTimeUnconnectedToMaster();
}

void QueryServersUserInterface::askMasterForServers()
{
    MasterServerConnection* master = getGame()->getConnectionToMaster();
    // The exchange sets the flag and returns its old value, so the lobby is joined once while the
    // server query can be repeated. A connection to the master has to exist when this is called.
    if (!std::exchange(mJoinedLobby, true))
        master->c2mJoinGlobalChat();
    master->startServerQuery();
}

void QueryServersUserInterface::onMasterServerList(const Vector<ServerAddress>& servers)
{
    mServers.onMasterServerList(servers);
}

void QueryServersUserInterface::gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 token,
                                                S32 masterId)
{
    mServers.gotPingResponse(address, nonce, token, masterId, Qor::getRealMilliseconds());
}

void QueryServersUserInterface::gotQueryResponse(const Qor::Address& address, const QueryResponse& response)
{
    mServers.gotQueryResponse(address, response, Qor::getRealMilliseconds());
}

// Pages and the selection

S32 QueryServersUserInterface::rowsPerPage() const
{
    // Without the chat pane the rows fill the canvas: a height of 600 gives (600 - 137) / 18 = 25
    // rows.
    return mChatPaneShown ? mRowsWithChat : (getCanvasHeight() - HeightAroundRows) / RowHeight;
}

S32 QueryServersUserInterface::endRowOfPage() const
{
    return std::min(firstRowOfPage() + rowsPerPage(), getEntries().size());
}

S32 QueryServersUserInterface::lastPageIndex() const
{
    // With 8 rows to a page, 8 entries end on page 0 and 9 on page 1. An empty list gives -1 / 8,
    // which truncates to 0, so there is always one page.
    return (getEntries().size() - 1) / rowsPerPage();
}

S32 QueryServersUserInterface::getDividerY() const
{
    // 8 rows put the divider at 8 * 18 + 137 = 281. onMouseDragged turns this formula round, so
    // the two have to change together.
    return mChatPaneShown ? mRowsWithChat * RowHeight + HeightAroundRows : getCanvasHeight();
}

S32 QueryServersUserInterface::selectedEntryIndex() const
{
    const Vector<ServerRef>& entries = getEntries();
    // Covers an empty list and a page that starts past the end of a shortened one. It also keeps
    // the bounds of the clamp below in order.
    if (firstRowOfPage() >= entries.size())
        return NoEntry;

    if (mMouseSelects) {
        const F32 pointerY = DisplayManager::getScreenInfo()->getMousePos().y;
        // A pointer at y 130 is (130 - 85) / 18 = 2.5, so it means the third row of the page.
        // Above or below the rows, the clamp picks the first or last row of the page.
        const S32 row = static_cast<S32>(std::floor((pointerY - PointerRowsTop) / RowHeight));
        return std::clamp(firstRowOfPage() + row, firstRowOfPage(), endRowOfPage() - 1);
    }

    // The selection is remembered by row id, so it stays with its server when entries move. An id
    // no longer in the list means no selection.
    const ServerRef* selected = std::ranges::find(entries, mSelectedRowId, &ServerRef::rowId);
    return selected != entries.end() ? static_cast<S32>(selected - entries.begin()) : NoEntry;
}

void QueryServersUserInterface::selectEntry(S32 index)
{
    mSelectedRowId = getEntries()[index].rowId;
}

void QueryServersUserInterface::moveSelection(S32 step)
{
    // Steps past either end wrap round: from the last of 10 entries, 9 + 1 becomes 0. The list
    // must not be empty, and the page follows the selection.
    const S32 index = wrap(selectedEntryIndex() + step, getEntries().size());
    selectEntry(index);
    mPageIndex = index / rowsPerPage();
}

void QueryServersUserInterface::turnPage(S32 step)
{
    // Taken before the page changes, since under the mouse the selected index depends on the page.
    // No selection counts as the first place.
    const S32 placeInPage = std::max(selectedEntryIndex(), 0) % rowsPerPage();
    mPageIndex = wrap(mPageIndex + step, lastPageIndex() + 1);
    // A short last page may lack that place: with 10 entries and 8 rows, place 5 of the second
    // page is min(8 + 5, 9) = 9.
    selectEntry(std::min(firstRowOfPage() + placeInPage, endRowOfPage() - 1));
}

void QueryServersUserInterface::sortByChosenColumn()
{
    if (getEntries().empty())
        return;

    // Keeps the place in the table and not the server: the index is read before sorting, and
    // whatever server then stands there is selected.
    const S32 selected = selectedEntryIndex();
    mServers.sortBy(ServerList::Column(mChosenColumn));
    if (selected != NoEntry)
        selectEntry(selected);
    // Read back from the list after sorting, so the saved column and direction are those in force.
    getSettings()->setQueryServerSortColumn(mServers.getOrderColumn(), mServers.isOrderAscending());
}

// Joining

void QueryServersUserInterface::joinSelectedServer()
{
    const S32 index = selectedEntryIndex();
    if (index == NoEntry)
        return;

    // A copy, because clearing the list removes the entry while its name and address are still
    // needed.
    const ServerRef server = getEntries()[index];
    leaveLobby();
    mServers.clear();
    mLastJoinedName = server.name;

    // A server that does not answer may be behind a firewall, through which the master can introduce us.
    const bool viaMaster = !server.onLan && (getSettings()->getIniSettings()->neverConnectDirect || !server.queried);
    // A server on the LAN is joined directly even when the setting forbids direct connections.
    getGame()->joinRemoteGame(server.address, viaMaster);
}

void QueryServersUserInterface::leaveLobby()
{
    leaveGlobalChat();
    mJoinedLobby = false;
}

// The commands of the chat line

void QueryServersUserInterface::sendTypedMessage()
{
    const std::string line = trim(getTypedText());
    // For "/mute Big Bob" the command is "/mute" and the argument "Big Bob", inner spaces
    // included. Without a space the whole line is the command and the argument is empty.
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument = trim(line.substr(command.size()));

    if (command == "/connect")
        connectByCommand(argument);
    else if (command == "/mute")
        muteByCommand(argument);
    else
        AbstractChat::sendTypedMessage();
}

/// The line stays as it is, so that it can be corrected or used again.
void QueryServersUserInterface::connectByCommand(const std::string& addressText)
{
    Qor::Address address(addressText);
    if (!address.isValid()) {
        addSystemMessage("INVALID ADDRESS");
        return;
    }
    // An address typed without a port gets the default one.
    if (address.getPort() == 0)
        address.setPort(GameSettings::DefaultGamePort);

    // Otherwise the saved password of the server that was joined last would be offered to this one.
    mLastJoinedName.clear();
    getGame()->joinRemoteGame(address, false);
}

void QueryServersUserInterface::muteByCommand(const std::string& name)
{
    // The same command mutes and un-mutes. The room is checked before the mute list, so a player
    // has to be in the chat for either.
    if (name.empty()) {
        addSystemMessage("USAGE: /mute <player name>");
    } else if (!getRoom().isPlayerInChat(name.c_str())) {
        addSystemMessage("PLAYER NOT FOUND");
    } else if (getGame()->isOnMuteList(name)) {
        getGame()->removeFromMuteList(name);
        addSystemMessage("PLAYER " + name + " UN-MUTED");
    } else {
        getGame()->addToMuteList(name);
        addSystemMessage("PLAYER " + name + " MUTED");
    }
    clearTypedMessage();
}

void QueryServersUserInterface::addSystemMessage(const std::string& text)
{
    addMessage("", text, false, true, true);
}

}  // namespace Vorn
