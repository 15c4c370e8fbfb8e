// A recorded game, which is chosen in the menu, played, drawn and wound back.

#include "fuzzer.h"
#include "session.h"

#include "support/client/client_fixture.h"
#include "vorn/client/playback/game_recorder_playback.h"
#include "vorn/client/screens/playback_select_screen.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/game_recorder.h"

namespace Vorn::Fuzz {
namespace {

constexpr const char* FileName = "fuzz.qb019";
constexpr U32 StepMs = 100;
constexpr U32 MaxPlayedMs = 5000;

}  // namespace

Vector<std::string> makeSeeds()
{
    Vector<std::string> seeds;
    for (const GameTypeInfo& gameType : getGameTypeCatalog()) {
        Test::GameFixture& fixture = getFixture();
        fixture.ini().gameRecording = true;
        fixture.host(makeLevel(gameType.className));
        // The path is asked for while the game is being hosted, because the recorder is reached
        // through the running server. The file is read only after endGames(), when the game that
        // writes to it is over.
        const std::string path = joinDir(fixture.settings().getFolderManager()->recordDir,
                                         fixture.server().getGameRecorder()->getFileName());

        playABit(fixture, fixture.joinAsHost("Ann"));
        fixture.endGames();
        seeds.push_back(readFile(path));
    }
    return seeds;
}

void run(std::string_view input)
{
    // One client fixture serves all inputs and is never destroyed; restartClient() below gives
    // each input a new start.
    static Test::ClientFixture& fixture = *new Test::ClientFixture;
    const std::string& folder = fixture.settings().getFolderManager()->recordDir;
    ensureFolderExists(folder);
    // The file has to be in place before the screen opens, since its row is then chosen by file
    // name.
    writeFile(joinDir(folder, FileName), input);

    fixture.restartClient();
    fixture.log().clear();
    fixture.open<PlaybackSelectUserInterface>();
    fixture.chooseRow(FileName);

    // The cast gives null when choosing the row has started no playback, and then nothing is left
    // to play.
    auto* playback = dynamic_cast<GameRecorderPlayback*>(fixture.client().getConnectionToServer());
    if (!playback)
        return;

    // At most 50 steps of 100 ms are played, which bounds the time that a long recording can take.
    for (U32 played = 0; played < MaxPlayedMs && !playback->isAtEnd(); played += StepMs)
        fixture.tick(StepMs);
    fixture.ui().renderCurrentUI();
    // Seeking to half the played time goes backwards: after 3000 ms it returns to 1500.
    playback->seekTo(playback->getPlayedTime() / 2);
}

}  // namespace Vorn::Fuzz
