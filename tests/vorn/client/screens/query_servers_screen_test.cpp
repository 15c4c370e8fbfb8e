#include "vorn/client/screens/query_servers_screen.h"

#include "support/client/client_fixture.h"
#include "support/game/test_master.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/password_entry_screen.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/input/cursor.h"

namespace Vorn::Test {
namespace {

using Browser = QueryServersUserInterface;

constexpr Point PrevButton(25, 44);
constexpr Point NextButton(745, 44);
constexpr Point AddressTitle(700, 75);

Point rowAt(S32 row)
{
    return Point(200, 95 + 18 * row);
}

class ServerBrowserTest : public ClientTest
{
protected:
    Browser& browser() const { return screen<Browser>(); }

    /// Servers on the loopback ports from 1 on, which never answer.
    void openWithSilentServers(U16 count)
    {
        open<Browser>();
        Vector<ServerAddress> servers;
        for (U16 port = 1; port <= count; ++port)
            servers.push_back({{0x7F000001, port}});
        client().gotServerListFromMaster(servers);
        tick();
    }

    void openUntilQueried()
    {
        open<Browser>();
        ASSERT_TRUE(stepUntil([this] { return !browser().getEntries().empty() && browser().getEntries()[0].queried; }));
    }

    void hostOnPingList()
    {
        host();
        ini().alwaysPingList = {serverAddress().toString()};
    }

    U16 selectedPort() const { return browser().getEntries()[browser().selectedEntryIndex()].address.getPort(); }
};

TEST_F(ServerBrowserTest, ColumnTitlesFit)
{
    for (size_t i = 0; i < Browser::Columns.size(); ++i) {
        const auto& [title, x] = Browser::Columns[i];
        const S32 nextX = i + 1 < Browser::Columns.size() ? Browser::Columns[i + 1].x : 800;
        EXPECT_LT(getStringWidth(Browser::TableTextSize, title), nextX - x + 6) << title;
    }
}

TEST_F(ServerBrowserTest, KeysAndButtonsWalkThePages)
{
    openWithSilentServers(18);
    EXPECT_EQ(selectedPort(), 1);

    const std::tuple<InputCode, S32, U16> steps[] = {
        {InputCode::Up, 2, 18},      {InputCode::Down, 0, 1},      {InputCode::Down, 0, 2},
        {InputCode::Down, 0, 3},     {InputCode::PageDown, 1, 11}, {InputCode::PageDown, 2, 18},
        {InputCode::PageDown, 0, 2}, {InputCode::PageUp, 2, 18},
    };
    for (const auto& [key, page, port] : steps) {
        press(key);
        EXPECT_EQ(browser().getPageIndex(), page);
        EXPECT_EQ(selectedPort(), port);
    }

    click(NextButton);
    click(NextButton);
    EXPECT_EQ(browser().getPageIndex(), 1);
    screenshot("browser_pages");
    click(PrevButton);
    moveMouse(rowAt(20));
    EXPECT_EQ(selectedPort(), 8);

    press(InputCode::PageUp);
    client().gotServerListFromMaster({{{0x7F000001, 5}}});
    tick();
    EXPECT_EQ(browser().getPageIndex(), 0);
    EXPECT_EQ(selectedPort(), 5);
}

TEST_F(ServerBrowserTest, TheOrderThatWasClickedIsStored)
{
    openWithSilentServers(3);
    click(AddressTitle);
    click(AddressTitle);

    EXPECT_EQ(browser().getEntries()[0].address.getPort(), 3);
    EXPECT_EQ(settings().getQueryServerSortColumn(), ServerList::AddressColumn);
    EXPECT_FALSE(settings().getQueryServerSortAscending());
}

TEST_F(ServerBrowserTest, TheDividerIsDraggedWithinLimits)
{
    openWithSilentServers(30);
    drag({400, 281}, {400, 500});
    EXPECT_EQ(browser().rowsPerPage(), 18);
    step(5000);
    screenshot("browser_divider_low");

    drag({400, 461}, {400, 100});
    EXPECT_EQ(browser().rowsPerPage(), 4);
    EXPECT_TRUE(isCurrent<Browser>());
}

TEST_F(ServerBrowserTest, ThePointerShowsTheDividerOnlyWhileOverIt)
{
    constexpr Point OnDivider(400, 8 * 18 + 137);
    using enum Cursor::Shape;
    openWithSilentServers(30);

    const std::pair<Point, Cursor::Shape> moves[] = {
        {OnDivider, VerticalResize},
        {OnDivider - Point(0, 10), Arrow},
        {OnDivider + Point(0, 4), VerticalResize},
    };
    for (const auto& [pointer, shape] : moves) {
        moveMouse(pointer);
        EXPECT_EQ(Cursor::getSelected(), shape) << pointer.toString();
    }

    press(InputCode::Down);
    EXPECT_EQ(Cursor::getSelected(), Arrow);
}

TEST_F(ServerBrowserTest, FindsAServerWithoutAMasterAndJoinsItByClick)
{
    open<Browser>();
    screenshot("browser_no_master");
    press(InputCode::Enter);
    press(InputCode::Escape);
    ASSERT_TRUE(isCurrent<MainMenuUserInterface>());

    hostOnPingList();
    openUntilQueried();
    type("chat\nmore");
    click(rowAt(3));
    ASSERT_TRUE(isCurrent<Browser>());

    click(rowAt(0));
    waitUntilFlying();
    EXPECT_EQ(client().getRequestedServerName(), settings().getHostName());
}

TEST_F(ServerBrowserTest, TheMasterCanArrangeTheConnection)
{
    TestMaster& master = TestMaster::start(*this);
    master.waitFor(host());
    const TestMaster::Peer& link = master.waitFor(client());
    ini().neverConnectDirect = true;

    openUntilQueried();
    press(InputCode::Enter);
    waitUntilFlying();
    EXPECT_FALSE(link.lastConnectData.empty());
    EXPECT_FALSE(link.isInLobby);
}

TEST_F(ServerBrowserTest, EntersTheLobbyAgainAfterLosingTheMaster)
{
    TestMaster& master = TestMaster::start(*this);
    master.waitFor(client());
    open<Browser>();
    settle();

    master.getPeers()[0]->disconnect(Qor::TerminationReason::ReasonTimedOut, "");
    ASSERT_TRUE(stepUntil([this] { return !client().isConnectedToMaster(); }));
    ui().reactivate(&browser());  // from the notice of the loss
    tick();

    const TestMaster::Peer& link = master.waitFor(client());
    EXPECT_TRUE(stepUntil([&] { return link.isInLobby; }, 15000));
}

TEST_F(ServerBrowserTest, ATypedAddressIsNotOfferedAnotherServersPassword)
{
    settings().setServerPassword("sesame", false);
    hostOnPingList();
    settings().saveServerPassword(settings().getHostName(), "sesame");
    openUntilQueried();
    press(InputCode::Enter);
    waitUntilFlying();
    client().closeConnectionToGameServer();
    open<Browser>();

    type("/connect\n");
    EXPECT_EQ(client().getLobby().getMessage(0).message, "INVALID ADDRESS");
    type(" " + std::string(serverAddress().toString()) + "\n");

    EXPECT_TRUE(stepUntil([this] { return isCurrent<ServerPasswordEntryUserInterface>(); }));
    EXPECT_EQ(settings().getSavedServerPassword(settings().getHostName()), "sesame");
}

}  // namespace
}  // namespace Vorn::Test
