// The real executable as a dedicated server, met by clients of this process and by its own commands.

#include "support/core/build_speed.h"
#include "support/game/game_fixture.h"
#include "system/child_process.h"
#include "system/own_address.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/protocol/game_net_interface.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

    /// The arguments come last, since `-levels` takes all that follow it.
    GameProcess& launch(const Vector<std::string>& args = {})
    {
        Vector<std::string> words = {"-dedicated", "-adminpassword", "boss", "-hostaddr", address.toString()};
        words.append(args);
        return process.emplace(folder().path("server"), words);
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

    /// A level that reads as a level once, and then holds whoever opens it for as long as the test lasts, as a load of
    /// a level or a tick that runs on would hold the server. The server reads every level once as it starts.
    void offerLevelThatHoldsItsSecondReading(const std::string& name)
    {
        const std::string path = folder().path("server/levels/" + name);
        ASSERT_TRUE(fileExists(path) || mkfifo(path.c_str(), 0600) == 0);
        if (firstReading.joinable())
            firstReading.join();
        firstReading = std::thread([path] {
            const std::string text = "LevelFormat 2\nGameType 10 8\nLevelName Held\nTeam Blue 0 0 1\nSpawn 0 0 0\n";
            const int handle = open(path.c_str(), O_WRONLY);
            [[maybe_unused]] const ssize_t written = write(handle, text.data(), text.size());
            close(handle);
        });
    }

    /// The seconds from now until the server has exited, and its exit code.
    std::pair<F64, std::optional<int>> timeToExit()
    {
        const auto asked = std::chrono::steady_clock::now();
        const std::optional<int> exitCode = process->waitForExit();
        return {std::chrono::duration<F64>(std::chrono::steady_clock::now() - asked).count(), exitCode};
    }

    void TearDown() override
    {
        if (firstReading.joinable())
            firstReading.join();
    }

    const Qor::Address address = getOwnLoopbackAddress();
    std::thread firstReading;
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
    // Nobody has come to be announced, so no sound device has been opened, nor its mixing thread started: besides the
    // main thread there is only the one that sleeps until the server is told to end.
    EXPECT_EQ(process->getThreadCount(), 2);

    HeadlessClient& ann = addClient("Ann");
    ann.getNetInterface()->sendPing(address, ann.getLocalClientInfo()->getId());
    EXPECT_TRUE(stepUntil([&] { return !ann.pingAnswers.empty(); }));

    // A signal ends its wait for datagrams, which would otherwise last a quarter of a second from the ping's answer,
    // a step or two before. The rest of its ending takes a few milliseconds, but some 150 ms in a build that checks
    // addresses on a busy machine, where the wait left would come on top of that.
    const auto signalled = std::chrono::steady_clock::now();
    process->sendSignal(SIGTERM);
    EXPECT_EQ(process->waitForExit(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(ChecksAddresses ? 240 : 150));
}

// However long its tick or its load holds it, the server ends within seconds of being told to: in order when the tick
// comes back in time, else cut short, with what its files hold written out.
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(DedicatedServerTest, EndsWithinSecondsOfBeingToldToWhateverHoldsIt)
{
    constexpr F64 MostSeconds = 4.5;  // the grace of the held tick, and the saving of what can be saved

    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "a signal" : "a count-down");
        offerLevelThatHoldsItsSecondReading("held.level");
        startServer({"-ownerpassword", "owner", "-levels", "arena.level", "held.level"});
        HeadlessClient& owner = addClient(bySignal ? "Ann" : "Cid");
        HeadlessClient& other = addClient(bySignal ? "Bob" : "Dan");
        ASSERT_TRUE(connect(owner, address) && connect(other, address));
        logIn(owner, "owner");
        if (!bySignal)
            owner.getConnectionToServer()->c2sRequestShutdown(1, "");

        // The server's log is appended to, run after run.
        const auto loadsOfHeld = [&] { return countOf(folder().read("server/quarkblitz_server.log"), "Loading Held"); };
        const std::size_t loadsBefore = loadsOfHeld();
        owner.getConnectionToServer()->c2sRequestLevelChange(1, false);
        ASSERT_TRUE(stepUntil([&] { return loadsOfHeld() > loadsBefore; }));
        if (bySignal)
            process->sendSignal(SIGTERM);
        const auto [seconds, exitCode] = timeToExit();

        EXPECT_EQ(exitCode, 1);
        EXPECT_LT(seconds, MostSeconds);
        EXPECT_TRUE(process->hasPrinted("The server was asked to end and did not within 2000 ms")) << process->output();
        EXPECT_NE(folder().read("server/quarkblitz.log").find("it ends now, cut short"), std::string::npos);
    }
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

    EXPECT_EQ(process->getThreadCount(), 2);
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
