// The real executable as a dedicated server, met by clients of this process and by its own commands.

#include "support/game/game_fixture.h"
#include "system/child_process.h"
#include "system/own_address.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/protocol/game_net_interface.h"

#include <chrono>
#include <csignal>

namespace Vorn::Test {
namespace {

using Qor::TerminationReason;

class DedicatedServerTest : public GameTest
{
protected:
    DedicatedServerTest()
    {
        onEachTick([] { Qor::sleepMilliseconds(TickMs); });
        folder().write("server/levels/arena.level", "LevelFormat 2\n" + std::string(OpenArena));
        folder().makeFolder("server/robots");
        folder().makeFolder("tool/levels");
        folder().makeFolder("tool/robots");
    }

    GameProcess& launch(Vector<std::string> args = {})
    {
        args.append({"-dedicated", "-adminpassword", "boss", "-hostaddr", address.toString()});
        return process.emplace(folder().path("server"), args);
    }

    void startServer(const Vector<std::string>& args = {})
    {
        ASSERT_TRUE(launch(args).waitForOutput("Server connecting to master")) << process->output();
    }

    std::optional<TerminationReason> refusalOf(HeadlessClient& player, const std::string& password = "")
    {
        connect(player, address, password);
        return player.termination ? std::optional(player.termination->reason) : std::nullopt;
    }

    void logIn(HeadlessClient& player, const std::string& password)
    {
        player.submitServerPermissionsPassword(password);
        ASSERT_TRUE(stepUntil([&] { return player.getLocalClientInfo()->isAdmin(); }));
    }

    /// The exit code of -sendres or -getres.
    std::optional<int> transfer(const char* command, const char* password, const std::string& name, const char* type)
    {
        GameProcess tool(folder().path("tool"), {command, address.toString(), password, name, type});
        const std::optional<int> exitCode = tool.waitForExit();
        toolOutput = tool.output();
        return exitCode;
    }

    const Qor::Address address = getOwnLoopbackAddress();
    std::optional<GameProcess> process;
    std::string toolOutput;
};

TEST_F(DedicatedServerTest, AnswersTheBrowserLetsAPlayerFlyAndStopsOnASignal)
{
    startServer({"-hostname", "Corner"});
    HeadlessClient& ann = addClient("Ann");
    const Qor::Nonce nonce = ann.getLocalClientInfo()->getId();

    ann.getNetInterface()->sendPing(address, nonce);
    ASSERT_TRUE(stepUntil([&] { return !ann.pingAnswers.empty(); }));
    ann.getNetInterface()->sendQuery(address, nonce, ann.pingAnswers[0].token);
    ASSERT_TRUE(stepUntil([&] { return !ann.queryAnswers.empty(); }));
    EXPECT_EQ(ann.queryAnswers[0].serverName, "Corner");
    EXPECT_TRUE(ann.queryAnswers[0].dedicated);

    HeadlessClient& bob = addClient("Bob");
    ASSERT_TRUE(connect(ann, address) && connect(bob, address));
    ASSERT_TRUE(stepUntil([&] { return ann.getLocalPlayerShip() && bob.findShip("Ann"); }));
    ann.controls.x = 1;
    EXPECT_TRUE(stepUntil([&] { return bob.findShip("Ann")->getActualPos().x > 200; }));

    process->sendSignal(SIGTERM);
    EXPECT_EQ(process->waitForExit(), 0);
    ASSERT_TRUE(stepUntil([&] { return ann.termination.has_value(); }));
    EXPECT_EQ(ann.termination->reason, TerminationReason::ReasonShutdown);
}

TEST_F(DedicatedServerTest, RestsWhileNobodyPlaysYetAnswersAndStopsAtOnce)
{
    startServer();
    Qor::sleepMilliseconds(500);

    // With nobody to serve it wakes a few times a second. Polling every millisecond would take about 2% of a core.
    constexpr U64 IdleNs = 2'000'000'000;
    const U64 before = process->getCpuTimeNs();
    Qor::sleepMilliseconds(IdleNs / 1'000'000);
    EXPECT_LT(process->getCpuTimeNs() - before, IdleNs / 100);
    // Nobody has come to be announced, so no sound device has been opened, nor its mixing thread started.
    EXPECT_EQ(process->getThreadCount(), 1);

    HeadlessClient& ann = addClient("Ann");
    ann.getNetInterface()->sendPing(address, ann.getLocalClientInfo()->getId());
    EXPECT_TRUE(stepUntil([&] { return !ann.pingAnswers.empty(); }));

    // A signal ends its wait for datagrams, which would otherwise last a quarter of a second.
    const auto signalled = std::chrono::steady_clock::now();
    process->sendSignal(SIGTERM);
    EXPECT_EQ(process->waitForExit(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(150));
}

TEST_F(DedicatedServerTest, WithItsAlertsSilentAVisitorOpensNoSoundDevice)
{
    folder().write("server/quarkblitz.ini", "[Host]\nAlertsVolume=0\n");
    startServer();
    HeadlessClient& ann = addClient("Ann");
    ASSERT_TRUE(connect(ann, address));
    ASSERT_TRUE(stepUntil([&] { return ann.getLocalPlayerShip(); }));
    leave(ann);
    settle();

    EXPECT_EQ(process->getThreadCount(), 1);
}

TEST_F(DedicatedServerTest, WakesOnlyForItsTicksWhileSomebodyPlays)
{
    startServer();
    HeadlessClient& ann = addClient("Ann");
    ASSERT_TRUE(connect(ann, address));
    ann.controls.x = 1;
    onEachTick([&] { ann.controls.angle = std::fmod(ann.controls.angle + 0.01f, FloatPi); });
    ASSERT_TRUE(stepUntil([&] { return ann.getLocalPlayerShip() && ann.getLocalPlayerShip()->getActualPos().x > 0; }));

    // A tick is due every 10 ms. Waking every millisecond in between made 850 wakeups a second.
    const auto start = std::chrono::steady_clock::now();
    const U64 before = process->getWakeupCount();
    const Point from = ann.getLocalPlayerShip()->getActualPos();
    step(2000);
    const U64 wakeups = process->getWakeupCount() - before;
    const auto seconds = std::chrono::duration<F64>(std::chrono::steady_clock::now() - start).count();

    EXPECT_LT(wakeups / seconds, 200);
    EXPECT_GT(ann.getLocalPlayerShip()->getActualPos().x, from.x + 100) << "the server stopped playing";
}

TEST_F(DedicatedServerTest, RefusesAWrongPasswordAndAPlayerTooMany)
{
    startServer({"-serverpassword", "sesame", "-maxplayers", "1"});

    EXPECT_EQ(refusalOf(addClient("Ann"), "barley"), TerminationReason::ReasonNeedPassword);
    EXPECT_EQ(refusalOf(addClient("Bob"), "sesame"), std::nullopt);
    EXPECT_EQ(refusalOf(addClient("Cid"), "sesame"), TerminationReason::ReasonServerFull);
    EXPECT_EQ(folder().read("server/quarkblitz_server.log").find("sesame"), std::string::npos);
}

TEST_F(DedicatedServerTest, ABanOutlastsAShutdownThatTheOwnerAskedFor)
{
    startServer({"-ownerpassword", "owner"});
    HeadlessClient& owner = addClient("Ann");
    HeadlessClient& pest = addClient("Bob");
    ASSERT_TRUE(connect(owner, address) && connect(pest, address));
    logIn(owner, "owner");

    owner.getGameType()->c2sBanPlayer("Bob", 60);
    ASSERT_TRUE(stepUntil([&] { return pest.termination.has_value(); }));
    EXPECT_EQ(refusalOf(pest), TerminationReason::ReasonBanned);

    owner.getConnectionToServer()->c2sRequestShutdown(10, "");
    ASSERT_TRUE(stepUntil([&] { return owner.termination.has_value(); }));
    EXPECT_EQ(process->waitForExit(), 0);

    startServer();
    EXPECT_EQ(refusalOf(pest), TerminationReason::ReasonBanned);
    EXPECT_EQ(refusalOf(owner), std::nullopt);
}

TEST_F(DedicatedServerTest, FailsWhenItCannotHost)
{
    EXPECT_EQ(launch({"-leveldir", folder().makeFolder("empty")}).waitForExit(), 1);
    EXPECT_TRUE(process->hasPrinted("No levels found in folder " + folder().path("empty") + ".  Cannot host a game."));

    folder().write("broken/blank.level", "");
    EXPECT_EQ(launch({"-leveldir", folder().path("broken")}).waitForExit(), 1) << process->output();

    const Qor::Socket squatter(address);
    EXPECT_EQ(launch().waitForExit(), 1);
    EXPECT_TRUE(process->hasPrinted(std::string("Cannot accept players at the address ") + address.toString()));
}

TEST_F(DedicatedServerTest, ResourcesGoThereAndBackByteForByte)
{
    folder().write("server/quarkblitz.ini", "[Host]\nAllowDataConnections=Yes\n");
    startServer();

    const std::string contents = "\xEF\xBB\xBF" + std::string(1000, '%') + "\r\nlast line";
    for (const auto& [path, type] :
         {std::pair("levels/a.level", "LEVEL"), {"levels/b.levelgen", "levelgen"}, {"robots/c.bot", "Bot"}}) {
        const std::string ownCopy = folder().write(joinDir("tool", path), contents);
        EXPECT_EQ(transfer("-sendres", "boss", extractFilename(path), type), 0) << toolOutput;
        EXPECT_EQ(folder().read(joinDir("server", path)), contents);

        std::remove(ownCopy.c_str());
        EXPECT_EQ(transfer("-getres", "boss", extractFilename(path), type), 0) << toolOutput;
        EXPECT_EQ(folder().read(joinDir("tool", path)), contents);
    }
}

TEST_F(DedicatedServerTest, ARefusedTransferFailsAndChangesNothing)
{
    folder().write("server/quarkblitz.ini", "[Host]\nAllowDataConnections=Yes\n");
    folder().write("tool/levels/huge.level", std::string(262'141, 'x'));

    // While nobody answers, the tool says so, and ends the text without a line end.
    EXPECT_EQ(transfer("-getres", "boss", "arena.level", "level"), 1);
    EXPECT_TRUE(toolOutput.ends_with("\nFailed to connect")) << toolOutput;

    startServer();
    const std::string serverSettings = folder().read("server/quarkblitz.ini");

    const struct
    {
        const char *command, *password, *name, *type, *message;
    } refusals[] = {
        {"-getres", "guess", "arena.level", "level", "Incorrect password"},
        {"-getres", "boss", "../quarkblitz.ini", "level", "Could not find file ../quarkblitz.ini"},
        {"-sendres", "boss", "../quarkblitz.ini", "level", "Problem writing to file"},
        {"-sendres", "boss", "huge.level", "level", "File huge.level is too big to send"},
        {"-sendres", "boss", "huge.level", "music", "Invalid resource type"},
    };
    for (const auto& [command, password, name, type, message] : refusals) {
        EXPECT_EQ(transfer(command, password, name, type), 1) << command << " " << name;
        EXPECT_NE(toolOutput.find(message), std::string::npos) << toolOutput;
    }

    EXPECT_EQ(folder().read("server/quarkblitz.ini"), serverSettings);
    EXPECT_FALSE(fileExists(folder().path("server/levels/huge.level")));
    EXPECT_FALSE(fileExists(folder().path("tool/levels/arena.level")));
}

TEST(CommandLine, PrintsAndExits)
{
    const ScratchFolder folder;
    const std::tuple<const char*, int, const char*> commands[] = {
        {"-help", 0, "-dedicated"},
        {"-rules", 0, "Phaser"},
        {"-nonsense", 1, "Unknown cmd line parameter found: -nonsense"},
    };
    for (const auto& [option, exitCode, text] : commands) {
        GameProcess process(folder.path(), {option});
        EXPECT_EQ(process.waitForExit(), exitCode) << option;
        EXPECT_TRUE(process.hasPrinted(text)) << process.output();
    }
}

}  // namespace
}  // namespace Vorn::Test
