/*
 * Records a match between robots on a server, then plays the file back in the client and compares
 * the two. A Moment is a snapshot that can be taken from either side, so one comparison serves
 * after plain playing, after seeking and with damaged files. The playback tests call recordMatch
 * first, since it fills the file name, the bytes and the moments; play then writes the bytes,
 * possibly altered, over the recording and opens it through the menu. Two tests check the list of
 * recordings and the file format without a game.
 */
#include "support/client/command_test.h"
#include "support/game/robot_match.h"
#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/playback/game_recorder_playback.h"
#include "vorn/client/playback/playback_game_screen.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/playback_select_screen.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/game_recorder.h"

namespace Vorn::Test {
namespace {

constexpr const char* WalledDuel =
    "GameType 10 99\nLevelName Duel\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 -300 0\nSpawn 1 300 0\n"
    "BarrierMaker 20 -500 -300 500 -300 500 300 -500 300 -500 -300\n";

/// The state of a game at one time.
struct Moment
{
    // Players without a ship, or with a destroyed one, are left out, so the size of the map tells
    // how many are alive.
    explicit Moment(const Game& game) : time(game.getGameType()->getElapsedGameTime())
    {
        scores = {game.getPlayingTeam(0)->getScore(), game.getPlayingTeam(1)->getScore()};
        for (const auto& player : game.getClientInfos())
            if (const Ship* ship = player->getShip(); ship && !ship->isDestroyed())
                ships[player->getName().getString()] = ship->getActualPos();
    }

    U32 time;
    std::pair<S32, S32> scores;
    std::map<std::string, Point> ships;
};

class PlaybackTest : public CommandTest
{
protected:
    /// Lets six robots fight, noting the server's state every five seconds, and on each tick that brings one back.
    void recordMatch(U32 seconds)
    {
        // The server's recorder is needed below, so recording is switched on before the server
        // starts.
        ini().gameRecording = true;
        host(WalledDuel);
        RobotMatch match(*this);
        size_t shipCount = Moment(server()).ships.size();
        for (U32 time = 5000; time <= seconds * 1000; time += 5000) {
            match.play([&] {
                // The exchange stores the new ship count and returns the old one, so going from 5
                // to 6 notes a respawn and from 6 to 5 does not.
                const Moment now(server());
                if (std::exchange(shipCount, now.ships.size()) < now.ships.size())
                    respawns.push_back(now);
                return match.getElapsedMs() >= time;
            });
            moments.emplace_back(server());
        }
        // Leaves some recording after the last moment, so that a playback can go past it.
        step(1000);

        // The name has to be fetched while the server exists; the file is read once the server is
        // gone.
        fileName = server().getGameRecorder()->getFileName();
        GameManager::deleteServerGame();
        file = readFileBytes(joinDir(recordDir(), fileName)).value();
    }

    /// Through the menu.
    void play(const std::string& bytes)
    {
        writeFile(joinDir(recordDir(), fileName), bytes);
        open<PlaybackSelectUserInterface>();
        chooseRow(fileName);
    }

    void expectToShow(const Moment& recorded)
    {
        // Times may differ by 20 ms and ships by less than 25 units, but the scores and the
        // players alive must match.
        const Moment shown(client());
        EXPECT_NEAR(shown.time, recorded.time, 20);
        EXPECT_EQ(shown.scores, recorded.scores) << "at " << recorded.time;
        ASSERT_EQ(shown.ships.size(), recorded.ships.size()) << "at " << recorded.time;
        for (const auto& [name, position] : recorded.ships)
            EXPECT_LT(shown.ships.at(name).distanceTo(position), 25) << name << " at " << recorded.time;
    }

    std::string recordDir() { return settings().getFolderManager()->recordDir; }
    GameRecorderPlayback& playback() { return dynamic_cast<GameRecorderPlayback&>(*client().getConnectionToServer()); }

    Vector<Moment> moments;
    Vector<Moment> respawns;
    std::string fileName;
    std::string file;
};

TEST(FindRecordings, ListsTheUnnumberedAndThenTheNewest)
{
    const ScratchFolder folder;
    EXPECT_TRUE(findRecordings(folder.path("missing")).empty());

    for (const char* name : {"12_Level.qb019", "3_arena.qb019", "custom.qb019", "12_alpha.qb019", "9_notes.txt"})
        folder.write(name, "");
    // Higher numbers come first and equal ones go by name without regard to case, which puts alpha
    // before Level; the text file is left out.
    EXPECT_EQ(findRecordings(folder.path()),
              (Vector<std::string>{"custom.qb019", "12_alpha.qb019", "12_Level.qb019", "3_arena.qb019"}));
}

TEST(RecordingFile, ReadsBackTheLargestRecordThatItsHeaderHolds)
{
    RecordBuffer buffer;
    ASSERT_EQ(buffer.getPayload().size(), 16383u);
    const auto frame = [&buffer](U32 size, U32 elapsedTime) {
        for (U32 i = 0; i < size; ++i)
            buffer.getPayload()[i] = U8(i * 7 + 1);
        const std::span<const U8> record = buffer.frame({size, elapsedTime});
        return std::string(record.begin(), record.end());
    };
    const std::string largest = frame(16383, 300);
    EXPECT_EQ(largest.size(), 16386u);
    // A record starts with three bytes: 14 bits of size and 10 of elapsed time, low bits first.
    // The size 16383 fills FF and the low six bits of 7F. The time 300 is 256 + 44, so 44 gives 2C
    // and 256 sets bit 6 of the second byte. The 01 is already payload.
    EXPECT_EQ(largest.substr(0, 4), "\xFF\x7F\x2C\x01");
    EXPECT_EQ(U8(largest.back()), U8(16382 * 7 + 1));

    const RecordingHeader::Bytes header = RecordingHeader{GameProtocolVersion, 0, 0, true}.pack();
    const ScratchFolder folder;
    const std::string path = folder.write("1.qb019", std::string(header.begin(), header.end()) + largest + frame(2, 5));

    Recording recording = Recording::load(path).value();
    ASSERT_EQ(recording.getRecords().size(), 2);
    const auto [time, offset, size] = recording.getRecords()[0];
    // The payload begins after the file's four header bytes and the record's three, hence offset
    // 7.
    EXPECT_EQ(std::tuple(time, offset, size), std::tuple(300u, 7u, 16383u));
    EXPECT_EQ(recording.getPayload(recording.getRecords()[0]).back(), U8(16382 * 7 + 1));
    // Times in the file are steps, and the loaded ones are sums: 300 + 5.
    EXPECT_EQ(recording.getRecords()[1].time, 305u);
    EXPECT_EQ(recording.getRecords()[1].size, 2u);
}

TEST_F(PlaybackTest, ShowsWhatTheServerHadAlsoAfterSeeking)
{
    recordMatch(30);
    // If nobody had scored, comparing the scores would prove little.
    ASSERT_NE(moments.back().scores, std::pair(0, 0));
    play(file);

    for (const Moment& moment : std::span(moments).first(3)) {
        // Plays up to one tick past the moment's time, however far the previous round has gone.
        step(moment.time + TickMs - playback().getPlayedTime());
        expectToShow(moment);
    }
    // The game screen's panels are the playback's own, as in play.
    EXPECT_TRUE(looksLike(screenshot("playback").at(20, 575), Colors::Blue, 0.1f)) << "the energy gauge";

    const auto countWalls = [&] {
        return std::ranges::count(*client().getGameObjDatabase()->findObjects_fast(), BarrierTypeNumber,
                                  &DatabaseObject::getObjectTypeNumber);
    };
    const auto wallCount = countWalls();
    ASSERT_GT(wallCount, 0);

    press(keyFor(BindingName::SelNextWeapon));
    const StringTableEntry followed = playback().getFollowedPlayer()->getName();
    // Jumps to the last moment, back to the first and then between them, so seeking is tried in
    // both directions. The followed player must stay the same, and the walls must be neither lost
    // nor doubled.
    for (const S32 index : {5, 0, 4, 2}) {
        playback().seekTo(moments[index].time + 1);
        expectToShow(moments[index]);
        EXPECT_EQ(playback().getFollowedPlayer()->getName(), followed);
        EXPECT_EQ(countWalls(), wallCount);
    }
    screenshot("playback_after_seeking");

    // A recording that lags by a single tick still has a wreck here.
    ASSERT_FALSE(respawns.empty());
    for (const Moment& moment : respawns) {
        playback().seekTo(moment.time + 1);
        expectToShow(moment);
    }
}

TEST_F(PlaybackTest, IsWorkedWithTheMouseAndTheTriggers)
{
    recordMatch(5);
    play(file);
    press(keyFor(BindingName::SelNextWeapon));

    // In 400 ms these buttons play 0, 100, 1600 and 400 ms: paused, quarter, fourfold and normal
    // speed.
    for (const auto& [x, expected] : {std::pair(210, 0u), {260, 100u}, {360, 1600u}, {310, 400u}}) {
        click(Point(x, 520));
        const U32 before = playback().getPlayedTime();
        step(400);
        EXPECT_EQ(playback().getPlayedTime() - before, expected) << x;
    }

    // Pauses again, so that the time stays where a click on the bar puts it.
    click({210, 520});
    // The bar runs from 150 to 650, so 400 lies at (400 - 150) / 500, or half the total.
    for (const auto& [x, share] : {std::pair(650, 1.0), {150, 0.0}, {400, 0.5}}) {
        click(Point(x, 555));
        EXPECT_NEAR(playback().getPlayedTime(), playback().getTotalTime() * share, 20) << x;
    }

    ASSERT_EQ(playback().getFollowedPlayer(), client().getClientInfo(0));
    press(keyFor(BindingName::SelPrevWeapon));
    // Going back from the first player wraps round to the sixth, and the click in the middle of
    // the view goes forward to the first again.
    EXPECT_EQ(playback().getFollowedPlayer(), client().getClientInfo(5));
    EXPECT_EQ(client().getLocalPlayerShip(), client().getClientInfo(5)->getShip());
    click({400, 300});
    EXPECT_EQ(playback().getFollowedPlayer(), client().getClientInfo(0));
}

TEST_F(PlaybackTest, OnlyTheClockRunsOnAfterTheEnd)
{
    recordMatch(5);
    play(file);
    playback().seekTo(playback().getTotalTime());
    step(TickMs);
    ASSERT_TRUE(playback().isAtEnd());
    const Moment end(client());

    step(2000);
    // The game's own clock takes in the two seconds, while the played time and the ships stay at
    // the end.
    EXPECT_EQ(client().getGameType()->getElapsedGameTime(), end.time + 2000);
    EXPECT_EQ(playback().getPlayedTime(), playback().getTotalTime());
    EXPECT_EQ(Moment(client()).ships, end.ships);
}

TEST_F(PlaybackTest, StartsCleanAndCanBeLeftForAGame)
{
    recordMatch(5);
    client().displayErrorMessage("Old news");
    play(file);
    EXPECT_EQ(shownMessages(), "");
    step(1000);

    press(InputCode::Escape);
    screenshot("playback_menu");
    press(InputCode::Escape);
    EXPECT_TRUE(isCurrent<PlaybackGameUserInterface>());

    // A safe pointer turns null when its object is deleted, which shows that leaving frees the
    // connection.
    const SafePtr<GameConnection> connection = &playback();
    press(InputCode::Escape);
    chooseRow(rowPrompts().back());
    EXPECT_TRUE(connection.isNull());
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());

    hostAndPlay();
    EXPECT_FALSE(client().isSuspended());
}

TEST_F(PlaybackTest, TheTutorialIsNotShownOverAPlayback)
{
    recordMatch(5);
    play(file);
    step(7000);  // the level's introduction hides it meanwhile

    // On the game screen it would stay for good, since it moves on only while that screen has the keys.
    HelpItemManager& help = client().getGameScreen()->getHelpItemManager();
    // Without an item waiting to be shown, two equal pictures would prove nothing.
    ASSERT_TRUE(help.getShownItems().contains(HelpItem::Welcome));
    const Picture withHelp = render();
    help.setEnabled(false);
    EXPECT_EQ(render(), withHelp);
}

TEST_F(PlaybackTest, RefusesWhatIsNoRecording)
{
    recordMatch(5);
    const char* invalid = "Recorded Gameplay not valid or not compatible";
    // The file header has four bytes. Three are too few for it, and a changed first or second byte
    // is refused. Four bytes alone, or nine that end within the first record, make a valid but
    // empty recording.
    const std::pair<std::string, const char*> cases[] = {
        {file.substr(0, 3), invalid},
        {"%" + file.substr(1), invalid},
        {")" + file.substr(1), invalid},
        {file.substr(0, 1) + "\xFF" + file.substr(2), invalid},
        {file.substr(0, 4), "Recorded Gameplay is empty"},
        {file.substr(0, 9), "Recorded Gameplay is empty"},
    };
    for (const auto& [bytes, message] : cases) {
        play(bytes);
        ASSERT_TRUE(isCurrent<ErrorMessageUserInterface>());
        EXPECT_EQ(screen<ErrorMessageUserInterface>().getMessage(), message);
        press(InputCode::Escape);
    }
}

TEST_F(PlaybackTest, ADamagedRecordingPlaysAsFarAsItIsSound)
{
    recordMatch(10);
    const Recording whole = Recording::load(joinDir(recordDir(), fileName)).value();
    // The first record after 6000 ms is the one to damage, so the moment at 5000 ms lies before
    // it.
    const auto next = std::ranges::find_if(whole.getRecords(), [](const auto& record) { return record.time > 6000; });

    // An offset points at the payload, so cutting one byte before it leaves two of the record's
    // three header bytes.
    const std::string cutInHeader = file.substr(0, next->offset - 1);
    const std::string cutInPayload = file.substr(0, next->offset + next->size - 1);
    // The length stays the same, so the later records keep their places and only this payload is
    // nonsense.
    const std::string garbled = std::string(file).replace(next->offset, next->size, next->size, '\xFF');
    for (const std::string& bytes : {cutInHeader, cutInPayload, garbled}) {
        play(bytes);
        playback().seekTo(moments[0].time + 1);
        expectToShow(moments[0]);

        // Three seconds would lead to about 8000 ms if playback did not stop at the damage near
        // 6000.
        step(3000);
        EXPECT_TRUE(playback().isAtEnd());
        EXPECT_NEAR(playback().getPlayedTime(), 6000, 50);
        client().closeConnectionToGameServer();
    }
    hostAndPlay();
}

TEST_F(PlaybackTest, RecordingsCanBeFetchedFromTheServer)
{
    recordMatch(5);
    host();
    playAsGuest();

    open<PlaybackServerDownloadUserInterface>();
    settle();
    chooseRow(fileName);
    EXPECT_TRUE(rowPrompts().contains(fileName + " (downloaded)"));
    screenshot("playback_download");

    // Copies are counted by content, because the download lands in the same folder as the original
    // under another name.
    const auto countCopies = [&] {
        return std::ranges::count_if(findRecordings(recordDir()), [&](const std::string& name) {
            return readFileBytes(joinDir(recordDir(), name)) == file;
        });
    };
    EXPECT_TRUE(stepUntil([&] { return countCopies() == 2; }, 60000));
}

}  // namespace
}  // namespace Vorn::Test
