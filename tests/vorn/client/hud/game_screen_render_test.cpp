/*
 * Plays matches in a hosted game and checks what the game screen draws by counting pixels of a
 * colour in an area, or pixels that differ between two pictures. Many tests ask whether one
 * element gives way to another: they take a picture, remove the element that should be hidden,
 * render again without letting time pass, and expect no change. Such a check means something only
 * if the element was there to be hidden, hence the assertions and long texts that come first. The
 * scoreboard's placement and choice of badges are also tested as plain functions, without a
 * client.
 */
#include "support/client/client_fixture.h"
#include "support/core/shapes.h"
#include "support/game/robot_match.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/hud/scoreboard.h"
#include "vorn/client/hud/time_left_renderer.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn::Test {
namespace {

/// Until the level's introduction has gone.
constexpr U32 IntroductionMs = 7000;
/// How long a server message stays in sight.
constexpr U32 ServerMessageMs = 5000;

const std::string DescribedArena = OpenArena + std::string("LevelDescription \"Wide open\"\n");
/// Where the level's introduction shows its description and its rules.
const Rect DescriptionLine(100, 58, 700, 76);
const Rect RulesPanel(600, 280, 790, 380);

// Counts the pixels that pass the test, which gets the colour and the place. The area's lower and
// right edges are left out: Rect(100, 58, 700, 76) covers 600 by 18 pixels.
template <typename Test>
S32 countWhere(const Picture& picture, const Rect& area, Test&& test)
{
    S32 count = 0;
    for (S32 y = S32(area.min.y); y < S32(area.max.y); ++y)
        for (S32 x = S32(area.min.x); x < S32(area.max.x); ++x)
            count += test(picture.at(x, y), Point(x, y));
    return count;
}

/// Of the lines under a menu, which the menu dims.
bool isMagentaish(const Color& color, const Point&)
{
    return color.r > 0.1f && color.b > 0.1f && color.g < 0.05f;
}

// The low limits let dimmed pixels count too, while the cap on red keeps out white and grey.
bool isCyanish(const Color& color, const Point&)
{
    return color.g > 0.1f && color.b > 0.1f && color.r < 0.05f;
}

// Asks for much more light than the two tests above, so yellow dimmed to half or less does not
// count.
bool isYellowish(const Color& color, const Point&)
{
    return color.r > 0.5f && color.g > 0.5f && color.b < 0.2f;
}

class GameScreenRenderTest : public ClientTest
{
protected:
    // Help items would add their own texts and outlines to the pictures that are counted and
    // compared.
    GameScreenRenderTest() { client().setHelpItemsEnabled(false); }

    GameUserInterface& game() const { return *client().getGameScreen(); }

    void addRobots(S32 count)
    {
        // The server answers with an error text, empty on success. A failed assertion leaves only
        // this method, and the calling test runs on.
        for (S32 i = 0; i < count; ++i)
            ASSERT_EQ(server().addBot({}, ClientClass::RobotAddedByPlayer), "");
    }

    /// The pixels of the area where the two pictures differ.
    static S32 countChanged(const Picture& before, const Picture& after, const Rect& area)
    {
        // Walks over the later picture and looks up the same place in the earlier one, so the area
        // must lie within both.
        return countWhere(
            after, area, [&](const Color& color, const Point& at) { return color != before.at(S32(at.x), S32(at.y)); });
    }

    // Gives the standings as one string, such as "Ann 1;Tester 0;", in the renderer's order; empty
    // when nobody is named.
    std::string standings() const
    {
        std::string text;
        for (const auto& [name, score] : TimeLeftRenderer(client()).getStandings())
            text += formatString("%s %d;", name.c_str(), score);
        return text;
    }
};

TEST_F(GameScreenRenderTest, DrawsAMatchFromItsIntroductionToTheScoreboard)
{
    hostShippedLevel(*this, "02_twin_harbours.level");
    playAsHost();
    addRobots(7);
    moveMouse({560, 220});
    screenshot("hud_introduction");

    // The chat and the announcement are sent after this wait, so that they are still in sight in
    // the next picture.
    step(IntroductionMs);
    client().sendChat(true, "Good luck, have fun");
    client().gotAnnouncement("The server restarts at noon");
    settle();
    const Picture match = screenshot("hud_match");
    EXPECT_TRUE(looksLike(match.at(20, 575), Colors::Blue, 0.1f)) << "the energy gauge";
    EXPECT_GT(match.countLit(Rect(380, 280, 420, 320)), 50) << "the ship";

    press(keyFor(BindingName::ShowCmdrMap));
    step(500);
    screenshot("hud_map");

    // Held down rather than pressed, as the scoreboard is wanted only while its key is down.
    keyDown(keyFor(BindingName::ShowScoreboard));
    settle();
    EXPECT_TRUE(connection(client()).wantsScoreboardUpdates());
    EXPECT_TRUE(looksLike(screenshot("hud_scoreboard_teams").brightestNear({12, 300}), Colors::Blue, 0.2f));
}

TEST_F(GameScreenRenderTest, LevelsIntroductionGivesWayToWhatThePlayerOpens)
{
    hostShippedLevel(*this, "01_pinwheel.level");
    playAsHost();
    addRobots(5);
    settle();

    press(keyFor(BindingName::FPS));
    step(300);
    const Rect belowTitle(700, 130, 790, 210);
    EXPECT_GT(countWhere(screenshot("hud_introduction_counters"), belowTitle, isYellowish), 0) << "the round trip";
    // Puts the counters away again, so that the next comparison shows the effect of the statistics
    // alone.
    press(keyFor(BindingName::FPS));

    const Picture withoutStatistics = render();
    press({InputCode::Ctrl, keyFor(BindingName::FPS)});
    const Picture statistics = screenshot("hud_introduction_statistics");
    // Nothing may change beside the title, down to row 120; the statistics have to appear from row
    // 126 on.
    EXPECT_EQ(countChanged(withoutStatistics, statistics, Rect(540, 0, 710, 120)), 0) << "the statistics";
    EXPECT_GT(countChanged(withoutStatistics, statistics, Rect(540, 126, 710, 200)), 0);
    for (S32 i = 0; i < 3; ++i)
        press({InputCode::Ctrl, keyFor(BindingName::FPS)});

    keyDown(keyFor(BindingName::ShowScoreboard));
    const Picture board = screenshot("hud_introduction_scoreboard");
    EXPECT_EQ(countWhere(board, Rect(600, 300, 790, 360), isYellowish), 0) << "the rules over the pings";
    keyUp(keyFor(BindingName::ShowScoreboard));

    press(InputCode::Escape);
    step(100);
    const Picture menu = screenshot("hud_introduction_game_menu");
    EXPECT_EQ(countWhere(menu, Rect(100, 58, 700, 76), isMagentaish), 0) << "the level's description";
    EXPECT_EQ(countWhere(menu, Rect(15, 565, 180, 585), isCyanish), 0) << "the energy gauge under the keys";
    press(InputCode::Escape);
    step(100);

    game().getHelperManager().openHelper(LoadoutHelperType);
    step(300);
    const Rect helper(0, 175, 215, 390);
    const Picture withMessages = screenshot("hud_introduction_loadout");
    // If a message had been drawn in the helper's area, clearing the messages would change pixels
    // there.
    game().getMessageArea().clear();
    EXPECT_EQ(countChanged(withMessages, render(), helper), 0) << "the server's messages stay above the menu";
}

TEST_F(GameScreenRenderTest, LevelsIntroductionGivesWayToTheCommandersMap)
{
    hostAndPlay(DescribedArena);
    settle();
    const Picture introduction = screenshot("hud_introduction_arena");
    // Both texts must be found first, or the zero counts over the map would prove nothing.
    ASSERT_GT(countWhere(introduction, DescriptionLine, isMagentaish), 0);
    ASSERT_GT(countWhere(introduction, RulesPanel, isYellowish), 0);

    press(keyFor(BindingName::ShowCmdrMap));
    step(500);
    const Picture map = screenshot("hud_introduction_map");
    EXPECT_EQ(countWhere(map, DescriptionLine, isMagentaish), 0) << "the title over the map";
    EXPECT_EQ(countWhere(map, RulesPanel, isYellowish), 0) << "the rules over the map";
    // Holding the key for the mission must not bring the rules back while the map is open.
    keyDown(keyFor(BindingName::Mission));
    step(300);
    EXPECT_EQ(countWhere(render(), RulesPanel, isYellowish), 0) << "as under the scoreboard, the map stays on top";
}

TEST_F(GameScreenRenderTest, LevelsIntroductionGivesWayToTheRespawnNotice)
{
    // The same level twice, so that there is a next one to cycle to and the areas for its
    // description and rules still fit.
    hostLevels({DescribedArena, DescribedArena});
    playAsHost();
    // Asked for before the change of level, so that the new level begins with the player waiting
    // and the respawn notice on show, together with the introduction.
    client().requestSpawnDelayed(false);
    settle();
    server().cycleLevel(NEXT_LEVEL);
    settle();
    ASSERT_TRUE(client().isSpawnDelayed());
    // Several lines, long enough to reach the middle, so that they would run into the notice if
    // they were drawn there.
    for (S32 i = 0; i < 6; ++i)
        game().getMessageArea().displayMessage(Colors::Yellow,
                                               formatString("Message %d, which runs on into the middle", i));

    const Picture withMessages = screenshot("hud_introduction_respawn");
    EXPECT_EQ(countWhere(withMessages, RulesPanel, isYellowish), 0) << "the rules over the notice";
    EXPECT_EQ(countWhere(withMessages, DescriptionLine, isMagentaish), 0);
    game().getMessageArea().clear();
    EXPECT_EQ(countChanged(withMessages, render(), Rect(200, 180, 600, 370)), 0) << "the messages over the notice";
}

TEST_F(GameScreenRenderTest, LevelsReadForHostingAreNotListedOverTheGame)
{
    // As hosting does: the list grows while the levels are read, and fades as the first one starts.
    host();
    for (const char* name : {"Comet Bowl", "Granary", "Maelstrom", "Pinwheel"})
        client().serverLoadedLevel(name);
    // With true the lines stay in the list for a while to fade; with false, further down, they go
    // at once. The picture must be the same either way, as the list is not drawn over the game.
    client().disableLevelLoadDisplay(true);
    playAsHost();
    ASSERT_FALSE(game().getLevelLoadList().getLines().empty()) << "still fading";

    const Picture withList = screenshot("hud_level_load_list");
    client().disableLevelLoadDisplay(false);
    EXPECT_EQ(countChanged(withList, render(), Rect(0, 480, 800, 600)), 0);
}

TEST_F(GameScreenRenderTest, ScoreboardHidesTheTextsThatItWouldCover)
{
    hostAndPlay();
    // With the host that makes 13 players, so the board is tall enough to reach the texts.
    addRobots(12);
    step(IntroductionMs);
    for (const char* line : {"one", "two", "three", "four", "five"})
        client().sendChat(true, line);
    settle();

    keyDown(keyFor(BindingName::ShowScoreboard));
    const Rect board(20, 110, 780, 510);
    const Picture withTexts = screenshot("hud_scoreboard_over_texts");
    game().getMessageArea().clear();
    const Picture withoutTexts = render();
    EXPECT_EQ(countChanged(withTexts, withoutTexts, board), 0) << "the messages and the chat";

    client().getLocalClientInfo()->setShowLevelUpMessage(3);
    EXPECT_EQ(countChanged(withoutTexts, render(), board), 0) << "the notice of a new level";
}

TEST_F(GameScreenRenderTest, AtTheEndOfAGameWhatThePlayerOpensTakesTheScoreboardsPlace)
{
    hostAndPlay();
    join("Ann");
    step(IntroductionMs);
    gameType().endGame();
    settle();
    // Takes a picture under the given name and looks for the blue frame near the right edge,
    // halfway down. The frame's absence there means that the board has made way.
    const auto showsScoreboard = [this](const std::string& picture) {
        return looksLike(screenshot(picture).brightestNear({788, 300}), Colors::Blue, 0.2f);
    };
    EXPECT_TRUE(showsScoreboard("hud_game_over"));

    press(keyFor(BindingName::GlobalChat));
    step(300);
    EXPECT_TRUE(showsScoreboard("hud_game_over_chat")) << "the chat line is clear of it";
    press(InputCode::Escape);
    game().getHelperManager().openHelper(LoadoutHelperType);
    step(300);
    EXPECT_FALSE(showsScoreboard("hud_game_over_loadout"));
    press(InputCode::Escape);
    step(300);
    EXPECT_TRUE(showsScoreboard("hud_game_over"));

    // The board now has 14 players instead of two, which makes it long enough to reach the chat
    // line, so this time the chat wins.
    addRobots(12);
    settle();
    press(keyFor(BindingName::GlobalChat));
    step(300);
    EXPECT_FALSE(showsScoreboard("hud_game_over_crowd_chat")) << "a long one would cover the chat line";
}

TEST_F(GameScreenRenderTest, TheWinnerIsNamedOnceTheScoreboardOfTheEndMakesWay)
{
    hostAndPlay();
    addRobots(20);  // enough for the scoreboard to cover the server's messages
    step(IntroductionMs);
    // Needed for namesTheWinner(), which accepts exactly one line: any older message would make it
    // fail.
    game().getMessageArea().clear();
    gameType().endGame();
    // A reference, so the checks below see the messages as they are at that moment, even after the
    // change of level.
    const auto& lines = game().getMessageArea().getServerMessages().getLines();
    const auto namesTheWinner = [&] { return lines.size() == 1 && lines[0].text.ends_with("wins the game!"); };
    ASSERT_TRUE(stepUntil(namesTheWinner));
    screenshot("hud_game_over_crowd");

    // The client may have no game type between two levels, so that is tested before the game type
    // is asked.
    ASSERT_TRUE(stepUntil([this] { return client().getGameType() && !client().getGameType()->isGameOver(); }));
    EXPECT_TRUE(namesTheWinner()) << "it waited under the scoreboard";
    screenshot("hud_next_level_winner");

    // The message's time starts to run when it comes into sight, not when it arrives. It has
    // outlived the whole end of the game, and goes after one normal stay.
    step(ServerMessageMs);
    EXPECT_TRUE(lines.empty()) << "then it had its time";
}

TEST_F(GameScreenRenderTest, ScoreboardHoldsLongNamesBadgesAndCrowds)
{
    hostAndPlay();
    join("The Longest Name That Fits Here");
    client().getLocalRemoteClientInfo()->setAuthenticated(true, 0b1101010101, 150);
    step(IntroductionMs);
    keyDown(keyFor(BindingName::ShowScoreboard));
    screenshot("hud_scoreboard_alone");

    // The second half needs a new game with three teams. The host, the guest and 26 robots make 28
    // players, so the lines have to shrink.
    client().closeConnectionToGameServer();
    hostAndPlay(
        "GameType 0 8\nTeam The-Bluest-Of-All-Blue-Teams 0 0 1\nTeam Red 1 0 0\nTeam Green 0 1 0\nSpawn -1 0 0");
    join("The Longest Name That Fits Here");
    step(IntroductionMs);
    addRobots(26);
    settle();
    moveMouse({400, 300});
    keyDown(keyFor(BindingName::ShowScoreboard));
    const Picture crowded = screenshot("hud_scoreboard_crowded");
    // The board must stop short of the top row even when it is this full.
    EXPECT_EQ(crowded.at(300, 0), Colors::Black);
    EXPECT_TRUE(looksLike(crowded.brightestNear({12, 530}), Colors::Blue, 0.2f));
    EXPECT_FALSE(looksLike(crowded.at(788, 560), Colors::Blue, 0.2f)) << "the frame stays above the clock";
}

TEST(ScoreboardTest, LevelAndBadgesKeepTheirPlacesAsTheLinesShrink)
{
    // The horizontal places are the same in both cases, since they depend on the name and the
    // symbol and not on the line's height. The first badge is centred in the line: 50 + 30 / 2 =
    // 65 and 50 + 16 / 2 = 58. Its radius is a third of the height, without rounding.
    struct Case
    {
        S32 lineHeight;
        PlayerLinePlaces places;
    };
    // The name starts at (100, 50), is 60 wide, and the widest symbol is 12 wide.
    const Case cases[] = {
        {30, {.symbolSize = 16, .symbol = {85, 54}, .level = {77, 61}, .firstBadge = {173, 65}, .badgeRadius = 10}},
        {16,
         {.symbolSize = 9, .symbol = {85, 52}, .level = {77, 59}, .firstBadge = {173, 58}, .badgeRadius = 16 / 3.0f}},
    };
    for (const auto& [lineHeight, expected] : cases) {
        const PlayerLinePlaces places = placePlayerLine({100, 50}, lineHeight, 60, 12);
        EXPECT_EQ(places.symbolSize, expected.symbolSize) << lineHeight;
        EXPECT_EQ(places.symbol, expected.symbol) << lineHeight;
        EXPECT_EQ(places.level, expected.level) << lineHeight;
        EXPECT_EQ(places.firstBadge, expected.firstBadge) << lineHeight;
        EXPECT_FLOAT_EQ(places.badgeRadius, expected.badgeRadius) << lineHeight;
    }
}

TEST_F(GameScreenRenderTest, ABadgeStandsOnABoxWithTwoCornersCut)
{
    hostAndPlay();
    // One badge alone, so that there is a single box to find and measure.
    client().getLocalRemoteClientInfo()->setAuthenticated(true, 1 << 7, 150);
    step(IntroductionMs);
    keyDown(keyFor(BindingName::ShowScoreboard));
    const Picture board = screenshot("hud_scoreboard_badge");

    const auto isGrey = [&](S32 x, S32 y) { return looksLike(board.at(x, y), Colors::Gray20); };

    // The box holds the longest grey stretch of a row (short of a cut corner); the soft edges of the letters have only
    // short ones.
    S32 longest = 0;
    Rect stretch;
    // start is the first column of the current grey run and moves past each pixel that is not
    // grey. A run over columns 10 to 30 is 30 + 1 - 10 = 21 long when its last pixel is reached.
    // Of equally long runs the topmost is kept.
    for (S32 y = 0; y < board.height(); ++y)
        for (S32 x = 0, start = 0; x < board.width(); ++x) {
            if (!isGrey(x, y))
                start = x + 1;
            else if (x + 1 - start > longest) {
                longest = x + 1 - start;
                stretch = Rect(start, y, x, y);
            }
        }
    ASSERT_GT(longest, 10);

    // Gathers the grey pixels around the stretch, with room above and below for the rest of the
    // box and a few columns at the sides for a row that a cut made shorter.
    Vector<Point> grey;
    for (S32 y = S32(stretch.min.y) - 30; y < stretch.min.y + 30; ++y)
        for (S32 x = S32(stretch.min.x) - 5; x <= stretch.max.x + 5; ++x)
            if (isGrey(x, y))
                grey.push_back(Point(x, y));
    const Rect box(grey);
    // Measured between the outermost pixels, so 21 means 22 columns.
    EXPECT_NEAR(box.getWidth(), 21, 1);
    EXPECT_NEAR(box.getHeight(), 21, 1);

    // Of the four pixels in a corner, a cut leaves one at most, and a rounding three.
    const auto greyInCorner = [&](F32 left, F32 top) {
        // One unit wide but with its edges included, so it takes in two columns and two rows,
        // which are the four pixels.
        const Rect corner(left, top, left + 1, top + 1);
        return std::ranges::count_if(grey, [&](const Point& pixel) { return corner.contains(pixel); });
    };
    // The upper left and lower right corners are whole; the other two are cut.
    EXPECT_EQ(greyInCorner(box.min.x, box.min.y), 4);
    EXPECT_EQ(greyInCorner(box.max.x - 1, box.max.y - 1), 4);
    EXPECT_LE(greyInCorner(box.max.x - 1, box.min.y), 1);
    EXPECT_LE(greyInCorner(box.min.x, box.max.y - 1), 1);
}

TEST(ScoreboardTest, ShowsOnlyTheBestRankOfAnAwardAndTheBadgesThatItCanDraw)
{
    // Bit 6 gives way to a better rank of its award, while bits 2, 4 and 9 stay.
    EXPECT_EQ(getShownBadges(1 << 2 | 1 << 4 | 1 << 6 | 1 << 9), 1u << 2 | 1u << 4 | 1u << 9);
    EXPECT_EQ(getShownBadges(1 << 9), 1u << 9);

    // A server's or a newer master's bit that has no picture here takes no place, and is not logged in every frame.
    EXPECT_EQ(getShownBadges(1u << 1 | 1u << 9 | 1u << 12 | 1u << 31), 1u << 9);
    // The mask has bits 0 and 2 to 11. Setting all the others as well must not change what is
    // shown.
    EXPECT_EQ(getShownBadges(~0u), getShownBadges(0b1111'1111'1101));
}

TEST_F(GameScreenRenderTest, StandingsNameTheLeaderAndThePlayerOrHisPursuer)
{
    hostAndPlay();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");

    gameType().updateScore(&info(ann), ScoringEvent::KillEnemy);
    settle();
    // Bob has 0 as well, but the player himself is named behind the leader.
    EXPECT_EQ(standings(), "Ann 1;Tester 0;");

    for (ClientInfo* scorer : {&info(bob), &info(bob), &info(client()), &info(client()), &info(client())})
        gameType().updateScore(scorer, ScoringEvent::KillEnemy);
    settle();
    // Now the player leads, so the second place goes to the best of the others; Ann with 1 is left
    // out.
    EXPECT_EQ(standings(), "Tester 3;Bob 2;");

    // The rules remember the two by their places in the list.
    const RefPtr<ClientInfo> survivor = client().getLocalRemoteClientInfo();
    client().removeFromClientList(StringTableEntry("Bob"));
    // Bob's remembered place is now past the end of the list or no longer his, and must simply be
    // passed over.
    EXPECT_EQ(standings(), "Tester 3;");
    client().clearClientList();
    EXPECT_EQ(standings(), "");
    render();
}

TEST_F(GameScreenRenderTest, RobotsZonesShowOnlyInAGameOfThisProcess)
{
    const std::string level = std::string(OpenArena) + "BarrierMaker 50 -300 -300 300 -300 300 300 -300 300\n";
    const Rect nearShip(420, 320, 560, 440);
    // Measures the light that the zones add, as the difference between a picture with them and one
    // without. It toggles twice, so the zones are on again for the next call.
    const auto litByZones = [&] {
        step(IntroductionMs);
        const S32 with = render().countLit(nearShip);
        game().getView().toggleShowBotZones();
        const S32 without = render().countLit(nearShip);
        game().getView().toggleShowBotZones();
        return with - without;
    };

    // Switched on before any game starts; litByZones() relies on this, as its first picture has to
    // be the one with the zones.
    game().getView().toggleShowBotZones();
    game().getView().toggleShowBotPaths();
    hostAndPlay(level);
    EXPECT_GT(litByZones(), 0);

    client().closeConnectionToGameServer();
    // The same level, but joined as a guest: the zones are still switched on, yet must add
    // nothing.
    host(level);
    playAsGuest();
    EXPECT_EQ(litByZones(), 0);
    press(keyFor(BindingName::ShowCmdrMap));
    step(500);
    render();
}

TEST_F(GameScreenRenderTest, ViewStaysWhereTheShipWasLost)
{
    hostAndPlay();
    place(client(), {2000, 500});
    step(IntroductionMs);
    client().requestSpawnDelayed(true);
    step(2000);

    ASSERT_EQ(client().getLocalPlayerShip(), nullptr);
    // The camera must stay at the place of the lost ship, not move to the spawn point or the
    // level's middle.
    EXPECT_LT(game().getView().getCamera().getVisibleArea({800, 600}).getCenter().distanceTo({2000, 500}), 5);
    screenshot("hud_sitting_out");
}

}  // namespace
}  // namespace Vorn::Test
