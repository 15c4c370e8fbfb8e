#pragma once

#include "vorn/client/screens/abstract_chat.h"
#include "vorn/client/screens/user_interface.h"
#include "vorn/client/session/server_list.h"
#include "vorn/client/widgets/button.h"

#include <array>

namespace Vorn {

/// The server browser: a paged table of the servers that can be joined, above a pane with the lobby chat. It asks
/// around only while it is the current screen, but takes answers at any time.
class QueryServersUserInterface : public UserInterface, public AbstractChat, private ServerList::Network
{
public:
    struct ColumnInfo
    {
        const char* title;
        S32 x;
    };

    static constexpr std::array<ColumnInfo, ServerList::ColumnCount> Columns{{
        {"SERVER NAME", 3},
        {"STAT", 400},
        {"PING", 449},
        {"PLAYERS BOTS", 493},
        {"ADDRESS", 616},
    }};
    static constexpr S32 TableTextSize = 14;
    static constexpr S32 NoEntry = -1;

    explicit QueryServersUserInterface(ClientGame* game);

    void onMasterServerList(const Vector<ServerAddress>& servers);
    void gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 token, S32 masterId);
    void gotQueryResponse(const Qor::Address& address, const QueryResponse& response);

    /// The key of that server's saved password. Empty when the last one was joined by its address.
    const std::string& lastJoinedServerName() const { return mLastJoinedName; }

    const Vector<ServerRef>& getEntries() const { return mServers.getEntries(); }
    S32 selectedEntryIndex() const;
    S32 rowsPerPage() const;
    S32 getPageIndex() const { return mPageIndex; }

    void render() override;
    /// The browser tells of the master in its own words, and its chat fills the bottom of the canvas.
    void renderMasterStatus() override {}
    void idle(U32 timeDelta) override;
    void onActivate() override;

    bool onKeyDown(InputCode code) override;
    void onKeyUp(InputCode code) override;
    void onTextInput(char character) override;
    void onMouseMoved() override;
    void onMouseDragged() override;

private:
    static constexpr S32 Margin = 15;
    static constexpr S32 TitleBandTop = 65;
    static constexpr S32 RowHeight = 18;
    /// What lies above the divider besides the rows: the banner, the titles, the description and the key legend.
    static constexpr S32 HeightAroundRows = 137;

    // query_servers_screen.cpp

    void sendPing(const Qor::Address& server, const Qor::Nonce& nonce) override;
    void sendQuery(const Qor::Address& server, const Qor::Nonce& nonce, U32 token) override;
    bool isConnectedToMaster() const override;
    U32 getTimeUnconnectedToMaster() const override;
    void askMasterForServers() override;

    S32 firstRowOfPage() const { return mPageIndex * rowsPerPage(); }
    /// One past the last.
    S32 endRowOfPage() const;
    S32 lastPageIndex() const;
    S32 getDividerY() const;
    void selectEntry(S32 index);
    void moveSelection(S32 step);
    void turnPage(S32 step);
    void pageBack() { turnPage(-1); }
    void pageForward() { turnPage(1); }
    void sortByChosenColumn();

    void joinSelectedServer();
    void leaveLobby();
    void sendTypedMessage() override;
    void connectByCommand(const std::string& addressText);
    void muteByCommand(const std::string& name);
    void addSystemMessage(const std::string& text);

    // query_servers_screen_input.cpp

    void toggleChatPane();
    void handleClick(const Point& pointer);
    bool handleSelectionKey(InputCode code);
    bool isOverDivider(const Point& pointer) const;
    static bool isOverTitles(const Point& pointer);

    // query_servers_screen_render.cpp

    void renderBanner() const;
    void renderMasterLine() const;
    void renderChatPane() const;
    void renderRows() const;
    void renderColumnTitles() const;
    void renderEmptyListNotice() const;

    ServerList mServers;
    std::array<Button, 2> mPageButtons;
    std::string mLastJoinedName;
    bool mJoinedLobby = false;

    S32 mPageIndex = 0;
    U32 mSelectedRowId = ServerRef::NoRowId;
    S32 mChosenColumn = 0;       ///< The title that is highlighted.
    bool mMouseSelects = false;  ///< The selection follows the pointer, and not `mSelectedRowId`.
    bool mMouseActive = false;   ///< The last input came from the mouse.

    bool mChatPaneShown = true;
    bool mDividerGrabbed = false;
    S32 mRowsWithChat = 8;
    S32 mChatLines = 16;
};

}  // namespace Vorn
