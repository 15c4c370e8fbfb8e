// The client's browser, meeting real executables that run as dedicated servers.

#include "support/client/client_fixture.h"
#include "support/game/test_master.h"
#include "system/child_process.h"
#include "system/own_address.h"
#include "vorn/client/screens/password_entry_screen.h"
#include "vorn/client/screens/query_servers_screen.h"

#include <list>

namespace Vorn::Test {
namespace {

constexpr U32 PatienceMs = 30000;

class BrowsingTest : public ClientTest
{
protected:
    BrowsingTest()
    {
        // Servers in processes of their own need real time to react.
        onEachTick([] { Qor::sleepMilliseconds(TickMs); });
    }

    /// Returns its address, on a loopback host that belongs to this process alone.
    std::string startServer(const std::string& name, Vector<std::string> args)
    {
        // The number of servers so far is the port offset: 0 for the first, 1 for the second, on
        // the same host.
        const std::string address = getOwnLoopbackAddress(U16(servers.size())).toString();
        folder().write(name + "/levels/arena.level", "LevelFormat 2\n" + std::string(OpenArena));
        folder().makeFolder(name + "/robots");

        args.append({"-dedicated", "-hostname", name, "-hostaddr", address});
        GameProcess& server = servers.emplace_back(folder().path(name), args);
        // An ASSERT cannot be used in a function that returns a value, so a server that fails to
        // come up is reported and the test goes on.
        EXPECT_TRUE(server.waitForOutput("Server connecting to master")) << server.output();
        return address;
    }

    bool isAskedForPassword()
    {
        return stepUntil([this] { return isCurrent<ServerPasswordEntryUserInterface>(); }, PatienceMs);
    }

    // A list leaves its elements in place as it grows, so references to running processes stay
    // valid.
    std::list<GameProcess> servers;
};

TEST_F(BrowsingTest, ListsTwoServersAndJoinsTheLockedOne)
{
    TestMaster& master = TestMaster::start(*this);
    const std::string masterAddress = settings().getMasterServerList()->front();
    // This one is found through the ping list and so counts as being on the LAN; the other gets
    // -master and is found through that, which the checks on onLan tell apart.
    ini().alwaysPingList = {startServer("Next door", {})};
    startServer("Vault", {"-master", masterAddress, "-serverpassword", "sesame", "-hostdescr", "Members only"});
    master.waitFor(client());
    // The two peers are the client and Vault; Next door was not given this master.
    ASSERT_TRUE(stepUntil([&] { return master.getPeers().size() == 2; }, PatienceMs)) << servers.back().output();

    chooseRow("JOIN LAN/INTERNET GAME");
    const Vector<ServerRef>& entries = screen<QueryServersUserInterface>().getEntries();
    // entries is a reference to the screen's own list, so it fills while the steps run; name and
    // flags are compared once both servers have answered.
    ASSERT_TRUE(stepUntil([&] { return std::ranges::count(entries, true, &ServerRef::queried) == 2; }, PatienceMs));
    EXPECT_EQ(entries[0].name, "Next door");
    EXPECT_TRUE(entries[0].onLan && entries[0].dedicatedServer && !entries[0].needsPassword);
    EXPECT_EQ(entries[1].name, "Vault");
    EXPECT_TRUE(!entries[1].onLan && entries[1].needsPassword);

    moveMouse({200, 113});
    screenshot("browser_two_servers");
    click({200, 113});
    ASSERT_TRUE(isAskedForPassword());
    type("barley\n");
    ASSERT_TRUE(isAskedForPassword());
    type("sesame\n");
    ASSERT_TRUE(stepUntil([this] { return client().getLocalPlayerShip() != nullptr; }, PatienceMs));
    EXPECT_EQ(settings().getSavedServerPassword("Vault"), "sesame");

    settle();
    hold(keyFor(BindingName::ShipUp), 1000);
    settle();
    EXPECT_LT(client().getLocalPlayerShip()->getPos().y, -100);
}

}  // namespace
}  // namespace Vorn::Test
