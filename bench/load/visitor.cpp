// One player who joins a server at an address and plays there, in real time, until he is stopped: he flies in
// circles and keeps firing, so that the server counts him as present. He tells how long joining took him, until he had
// received the level. scripts/server_load sends one to each server
// that it measures.
//
//     visitor IP:127.0.0.1:28000 [name]
//
// Every 5 seconds he tells the longest that he waited between two packets from the server, which is about the longest
// step that the server took meanwhile. With VISITOR_NEXT_LEVEL set to a number of seconds, he says three chat lines
// and asks for the next level at that interval, which he may where the server has no level change password and he
// plays alone. With VISITOR_SHUTDOWN_AFTER set to a number of seconds and VISITOR_PASSWORD to the owner's password,
// he logs in as the owner that long after joining and asks the server to shut down in 10 seconds, as `/shutdown`
// does, and says when he asks. With VISITOR_CHAT_FILE naming a file of lines in hexadecimal (a "#" starts a comment),
// he says its lines as chat, one a second.

#include "qor/crypto/random.h"
#include "support/game/game_fixture.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/level_choice.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <thread>

namespace Vorn::Test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto TickLength = std::chrono::milliseconds(GameFixture::TickMs);
constexpr F32 TurnPerTick = 0.01f;
/// A large level takes a joining player a while to receive.
constexpr U32 JoinLimitMs = 300'000;
constexpr auto GapReportInterval = std::chrono::seconds(5);

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

std::deque<std::string> readHexLines(const char* path)
{
    std::deque<std::string> lines;
    std::ifstream file(path ? path : "");
    for (std::string hex; std::getline(file, hex);) {
        if (hex.empty() || hex.starts_with('#'))
            continue;
        std::string line;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            line += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        lines.push_back(line);
    }
    return lines;
}

int visit(const Qor::Address& address, const std::string& name)
{
    GameFixture game;
    // The fixture plays the same every time, and visitors that all drew the same nonces would be turned away as
    // replays of one another.
    Qor::Random::initialize();
    game.onEachTick([] { std::this_thread::sleep_for(TickLength); });
    HeadlessClient& player = game.addClient(name);
    const Clock::time_point asked = Clock::now();
    if (!game.connect(player, address, "", JoinLimitMs)) {
        const std::string why = player.termination ? "reason " + std::to_string(S32(player.termination->reason)) + " " +
                                                         player.termination->text
                                                   : "no answer";
        std::fprintf(stderr, "%s could not join %s: %s\n", name.c_str(), address.toString(), why.c_str());
        return 1;
    }
    const auto joiningMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    std::printf("%s has joined %s in %lld ms\n", name.c_str(), address.toString(), static_cast<long long>(joiningMs));
    std::fflush(stdout);

    const char* nextLevelSeconds = std::getenv("VISITOR_NEXT_LEVEL");
    const auto nextLevelInterval = std::chrono::seconds(nextLevelSeconds ? std::atoi(nextLevelSeconds) : 0);
    Clock::time_point nextLevelAt = Clock::now() + nextLevelInterval;
    const char* shutdownSeconds = std::getenv("VISITOR_SHUTDOWN_AFTER");
    const char* password = std::getenv("VISITOR_PASSWORD");
    bool shutdownWanted = shutdownSeconds && password;
    const Clock::time_point shutdownAt =
        Clock::now() + std::chrono::seconds(shutdownWanted ? std::atoi(shutdownSeconds) : 0);
    bool loggingIn = false;
    std::deque<std::string> lines = readHexLines(std::getenv("VISITOR_CHAT_FILE"));
    Clock::time_point nextLineAt = Clock::now();
    Clock::time_point lastPacket = Clock::now();
    Clock::time_point gapsSince = lastPacket;
    Clock::duration worstGap{};
    U32 receivedBytes = player.getConnectionToServer()->getTotalRecvBytes();

    F32 angle = 0;
    player.controls.fire = true;
    for (Clock::time_point last = Clock::now(); !stopRequested && player.getConnectionToServer();) {
        angle += TurnPerTick;
        player.controls.set(std::cos(angle), std::sin(angle), angle);

        const Clock::time_point now = Clock::now();
        const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        game.tick(static_cast<U32>(std::max<S64>(elapsedMs, 1)));

        GameConnection* connection = player.getConnectionToServer();
        if (!connection)
            break;
        const Clock::time_point ticked = Clock::now();
        if (const U32 bytes = connection->getTotalRecvBytes(); bytes != receivedBytes) {
            receivedBytes = bytes;
            worstGap = std::max(worstGap, ticked - lastPacket);
            lastPacket = ticked;
        }
        if (ticked - gapsSince >= GapReportInterval) {
            std::printf(
                "%s: worst gap %lld ms\n", name.c_str(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(worstGap).count()));
            std::fflush(stdout);
            worstGap = {};
            gapsSince = ticked;
        }
        if (shutdownWanted && ticked >= shutdownAt && !loggingIn) {
            player.submitServerPermissionsPassword(password);
            loggingIn = true;
        }
        if (loggingIn && player.getLocalClientInfo()->isOwner()) {
            std::printf("%s asks for the shutdown\n", name.c_str());
            std::fflush(stdout);
            connection->c2sRequestShutdown(10, "");
            shutdownWanted = false;
            loggingIn = false;
        }
        if (!lines.empty() && ticked >= nextLineAt && player.getGameType()) {
            player.getGameType()->c2sSendChat(true, lines.front());
            lines.pop_front();
            nextLineAt = ticked + std::chrono::seconds(1);
        }
        if (nextLevelInterval.count() > 0 && ticked >= nextLevelAt && player.getGameType()) {
            for (const char* line : {"Ready?", "Steady?", "Go!"})
                player.getGameType()->c2sSendChat(true, line);
            connection->c2sRequestLevelChange(NEXT_LEVEL, false);
            nextLevelAt = ticked + nextLevelInterval;
        }
    }
    return stopRequested ? 0 : 1;
}

}  // namespace
}  // namespace Vorn::Test

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <server address> [name]\n", argv[0]);
        return 2;
    }
    std::signal(SIGINT, Vorn::Test::requestStop);
    std::signal(SIGTERM, Vorn::Test::requestStop);
    return Vorn::Test::visit(Qor::Address(argv[1]), argc > 2 ? argv[2] : "Visitor");
}
