/*
 * Follows players through a hosted game: joining and changing teams, spawning, loadouts, building
 * teleporters, what each client is sent, and who hears chat and voice. Tests usually act on the
 * server's objects or send from a headless client, settle, and then compare the server's state
 * with what the clients hold. The tests of visibility place items and spy bugs at chosen distances
 * and count the items that reach a client. One test recomputes that result with separate searches,
 * and another measures how much searching a scope pass does.
 */
#include "qor/stream/bit_stream.h"
#include "support/game/game_fixture.h"
#include "support/qor/log_capture.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/weapons/spy_bug.h"
#include "vorn/game/world/grid_database.h"

#include <random>
#include <set>

namespace Vorn {
namespace {

using Test::HeadlessClient;
using Offer = GameType::TeamSwitchOffer;

// The teams spawn at x = -200 and x = 200, so a new ship's position tells which team it was given.
const std::string TwoTeams = "GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 -200 0\nSpawn 1 200 0\n";

class PlayersTest : public Test::GameTest
{};

TEST_F(PlayersTest, NewcomersJoinTheSmallerTeamAndThenTheWeaker)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    EXPECT_EQ(ship(ann).getActualPos().x, -200);
    EXPECT_EQ(ship(bob).getActualPos().x, 200);

    // Bob dies by Ann's hand. The teams are still one against one, so the score decides and Cy
    // goes to Red.
    kill(bob, ann);
    HeadlessClient& cy = join("Cy");

    EXPECT_EQ(info(cy).getTeamIndex(), 1);
    EXPECT_TRUE(ann.wasTold("Cy joined team Red.")) << ann.transcript();
    EXPECT_EQ(cy.findClientInfo("Bob")->getTeamIndex(), 1);

    leave(bob);
    EXPECT_TRUE(ann.wasTold("Bob left the game."));
    EXPECT_EQ(cy.getClientCount(), 2);
}

// The first change is free and starts the wait. During it the server ignores a further request and
// the client offers MustWait, while Ann, who has not changed, is still offered a switch.
TEST_F(PlayersTest, ChangingTeamsAgainMeansAMinutesWait)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    const auto askForNextTeam = [&] {
        // Asks for the team after the current one; from Red, the last, that is Blue.
        bob.getGameType()->c2sChangeTeams(-1);
        settle();
    };

    askForNextTeam();
    EXPECT_TRUE(bob.wasTold("You have joined team Blue.")) << bob.transcript();
    EXPECT_EQ(ship(bob).getTeam(), 0);
    // The ship lost in changing teams must not count against Bob's score.
    EXPECT_EQ(info(bob).getScore(), 0);
    EXPECT_EQ(bob.getGameType()->getTeamSwitchOffer(), Offer::MustWait);
    EXPECT_EQ(ann.getGameType()->getTeamSwitchOffer(), Offer::Allowed);

    askForNextTeam();
    EXPECT_EQ(info(bob).getTeamIndex(), 0);

    // Moves the rules on by the whole wait in one call instead of playing it out.
    gameType().idle(IdleCallPath::ServerMainLoop, GameType::SwitchTeamsDelayMs);
    stir(bob);
    EXPECT_EQ(bob.getGameType()->getTeamSwitchOffer(), Offer::Allowed);
    askForNextTeam();
    EXPECT_EQ(info(bob).getTeamIndex(), 1);
}

TEST_F(PlayersTest, IdlePlayerSitsOutRatherThanRespawn)
{
    host();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    // Added before the death, so that Bob already counts as idle when his respawn is due.
    connection(bob).addIdleTime(20000);

    kill(bob, ann);
    step(2000);

    // The server makes no ship for him, and both his own client and Ann's must learn why.
    EXPECT_EQ(info(bob).getShip(), nullptr);
    EXPECT_TRUE(bob.shownAsSpawnDelayed);
    EXPECT_TRUE(ann.findClientInfo("Bob")->isSpawnDelayed());
}

// The robot's line comes before any team exists and gives a number that matches none, so its place
// can be settled only after loading. Blue is the only team, so it ends there.
TEST_F(PlayersTest, RobotBeforeTheFirstTeamIsPlacedOnceTheLevelHasLoaded)
{
    folder().write("robots/still.bot", "function main() end function getName() return 'Still' end");
    host("GameType 10 8\nRobot -3 still.bot\nTeam Blue 0 0 1\nSpawn 0 300 0\n");

    const ClientInfo* robot = join("Ann").findClientInfo("Still");

    ASSERT_NE(robot, nullptr) << log().text();
    EXPECT_EQ(robot->getTeamIndex(), 0);
}

// The script removes the ship from within the event of its own spawning. The neutral zone covers
// both spawn points, so loadout handling for a fresh ship also meets one that has just gone. The
// server must carry on and leave no ship behind.
TEST_F(PlayersTest, ScriptMayRemoveAShipAsItSpawns)
{
    folder().write("levels/void.levelgen", "function main() qb:subscribe(Event.ShipSpawned) end\n"
                                           "function onShipSpawned(ship) ship:removeFromGame() end");
    host(TwoTeams + "Script void\nLoadoutZone -1 -300 -100 300 -100 300 100 -300 100\n");
    gameType().idle(IdleCallPath::ServerMainLoop, 0);

    ASSERT_TRUE(connect(addClient("Ann")));
    settle();

    EXPECT_TRUE(objects<Ship>().empty()) << log().text();
}

TEST_F(PlayersTest, LoadoutWaitsForAFriendlyZoneAndIsKeptThroughDeath)
{
    host(TwoTeams + "LoadoutZone 0 -100 400 100 400 100 600 -100 600\nLoadoutZone 1 -100 -400 100 -400 0 -600\n");
    HeadlessClient& ann = join("Ann", 0);
    EXPECT_EQ(ship(ann).getLoadout(), LoadoutTracker("Turbo,Shield,Phaser,Mine,Burst"));
    const LoadoutTracker wish("Cloak,Sensor,Triple,Seeker,Bouncer");

    // This is inside the other team's zone, so the request has to go on waiting.
    touch(ann, {0, -450});
    info(ann).requestLoadout(wish);
    settle();
    EXPECT_NE(ship(ann).getLoadout(), wish);

    // Ann starts outside her own zone and flies in, since it is entering that fulfils the waiting
    // request.
    touch(ann, {0, 300});
    ASSERT_TRUE(flyTo(ann, {0, 500}));
    EXPECT_EQ(ship(ann).getLoadout(), wish);
    EXPECT_EQ(info(ann).getStatistics()->getLoadouts().back(), 0x00160024u);

    // The level lacks the Engineer special, so that module is refused; Turret is not a weapon a
    // player may choose. A refused request leaves the present loadout alone.
    for (const char* forbidden : {"Engineer,Shield,Phaser,Mine,Burst", "Turbo,Shield,Turret,Mine,Burst"}) {
        info(ann).requestLoadout(LoadoutTracker(forbidden));
        EXPECT_EQ(ship(ann).getLoadout(), wish) << forbidden;
    }

    // She respawns at her spawn point, away from the zone, so the loadout must have been
    // remembered.
    kill(ann, ann);
    ASSERT_TRUE(waitForShip(ann));
    EXPECT_EQ(ship(ann).getLoadout(), wish);
}

TEST_F(PlayersTest, OthersSeeATeleporterBeingBuiltAndGivenUp)
{
    host(TwoTeams + "Specials Engineer\nResourceItem 0 400\n");
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    equip(ann, "Engineer,Shield,Phaser,Mine,Burst");

    // Nothing has been built yet, so this interruption must do no harm. Deploying then fails
    // because Ann carries no resource.
    info(ann).engineerInterrupted(EngineeredTeleporterExit);
    EXPECT_FALSE(info(ann).deployEngineeredObject(EngineeredTeleporterEntrance));

    // With a resource mounted the same call succeeds, and it costs energy.
    object<ResourceItem>().mountToShip(&ship(ann));
    ASSERT_TRUE(info(ann).deployEngineeredObject(EngineeredTeleporterEntrance));
    EXPECT_LT(ship(ann).getEnergy(), ShipEnergyCapacity);
    settle();
    EXPECT_TRUE(bob.wasTold("Ann has engineered a teleport entrance.")) << bob.transcript();
    EXPECT_TRUE(bob.findClientInfo("Ann")->isEngineeringTeleporter());

    // Giving up the exit ends the building for everyone who watches and gives Ann her systems
    // back.
    info(ann).engineerInterrupted(EngineeredTeleporterExit);
    settle();
    EXPECT_FALSE(bob.findClientInfo("Ann")->isEngineeringTeleporter());
    EXPECT_FALSE(info(ann).areSystemsSuspended());
}

TEST_F(PlayersTest, BuilderGetsHisWeaponsBackWhenTheEntranceOrTheLevelIsGone)
{
    // Two resources, one for each of the two entrances.
    host(TwoTeams + "Specials Engineer\nResourceItem 0 400\nResourceItem 0 -400\n");
    HeadlessClient& ann = join("Ann", 0);
    equip(ann, "Engineer,Shield,Phaser,Mine,Burst");
    const auto buildEntrance = [&] {
        // Building costs energy, so it is filled up before each try. The result is true only if
        // Ann's systems are also suspended, without which the later checks would prove nothing.
        ship(ann).creditEnergy(ShipEnergyCapacity);
        object<ResourceItem>().mountToShip(&ship(ann));
        return info(ann).deployEngineeredObject(EngineeredTeleporterEntrance) && info(ann).areSystemsSuspended();
    };

    ASSERT_TRUE(buildEntrance());
    // The entrance is removed behind the builder's back, so the interruption finds no teleporter
    // to give up and must still end the suspension.
    ship(ann).getEngineeredTeleporter()->removeForScript();
    settle();
    info(ann).engineerInterrupted(EngineeredTeleporterExit);
    EXPECT_FALSE(info(ann).areSystemsSuspended());

    ASSERT_TRUE(buildEntrance());
    // Here nothing interrupts the building; loading a level has to clear its state by itself.
    server().cycleLevel(0);
    EXPECT_FALSE(info(ann).areSystemsSuspended());
    EXPECT_FALSE(info(ann).isEngineeringTeleporter());
}

TEST_F(PlayersTest, PlayerIsSentWhatHisShipHisSpyBugsAndOnTheMapHisTeamCanSee)
{
    // Only the first item is near Ann, just beyond her plain view. The others are for a teammate,
    // an opponent and a spy bug to see.
    host(TwoTeams + "TestItem 700 0\nTestItem 0 3000\nTestItem 0 -3000\nTestItem 6000 0\n");
    HeadlessClient& ann = join("Ann", 0);
    const auto countItems = [&] {
        settle();
        return ann.objects<TestItem>().size();
    };
    EXPECT_EQ(countItems(), 0);

    // The Sensor widens her view far enough to take in the item at 700.
    equip(ann, "Sensor,Shield,Phaser,Mine,Burst");
    EXPECT_EQ(countItems(), 1);

    // Al stands by one far item and Bob by another. Without the commander map neither adds to what
    // Ann is sent; with it Al's item does, but not that of Bob, who is on the other team.
    touch(join("Al", 0), {200, 3000});
    touch(join("Bob", 1), {200, -3000});
    EXPECT_EQ(countItems(), 1);
    ann.getConnectionToServer()->c2sRequestCommanderMap();
    EXPECT_EQ(countItems(), 2);

    // The opponents' spy bug shows Ann nothing, while her own team's shows her the item at 6000.
    addLevelLine("SpyBug 1 6200 0");
    EXPECT_EQ(countItems(), 2);
    addLevelLine("SpyBug 0 5800 0");
    EXPECT_EQ(countItems(), 3);
}

/// What a player is sent of spy bugs' views is what searching each visible spy bug's view in turn finds, in team
/// games and not, with spy bugs of every team, one moved and one gone, and with and without a Sensor.
TEST_F(PlayersTest, PlayerIsSentWhatEachOfTheSpyBugsHeMaySeeFindsInTurn)
{
    // A fixed seed gives the same layouts on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(5);
    const auto draw = [&](S32 low, S32 high) { return std::uniform_int_distribution(low, high)(random); };
    // Gives a multiple of 256 plus 0, -1, 1 or a random offset, so many objects lie exactly on
    // such a boundary or one unit beside it, where an error in a range would show.
    const auto coordinate = [&] { return draw(-12, 12) * 256 + std::array{0, -1, 1, draw(-300, 300)}[draw(0, 3)]; };

    // Even layouts are team games, and the last two give Ann a Sensor.
    for (S32 layout = 0; layout < 6; ++layout) {
        const bool isTeamGame = layout % 2 == 0;
        std::string level = isTeamGame ? TwoTeams : "GameType 10 8\nTeam Blue 0 0 1\nSpawn 0 -200 0\n";
        for (S32 i = 0; i < 120; ++i)
            level += "TestItem " + std::to_string(coordinate()) + " " + std::to_string(coordinate()) + "\n";
        for (S32 crowd = 0; crowd < 6; ++crowd) {
            const S32 x = coordinate();
            const S32 y = coordinate();
            const S32 team = std::array{-1, 0, 1}[draw(0, 2)];
            // The limit is drawn again at each turn, which favours small crowds. At most nine bugs
            // are laid, in a square of three by three, so their views overlap almost entirely.
            for (S32 i = 0; i < draw(1, 9); ++i)
                level += "SpyBug " + std::to_string(team) + " " + std::to_string(x + i % 3) + " " +
                         std::to_string(y + i / 3) + "\n";
        }
        host(level);
        HeadlessClient& ann = join("Ann", 0);
        if (layout >= 4)
            equip(ann, "Sensor,Shield,Phaser,Mine,Burst");

        // Works out what Ann should be sent by plain searches of the server's database, one for
        // her ship and one for each spy bug she may see, and compares it with the items her client
        // holds. It returns the number expected, so the caller can tell that the comparison was
        // not between two empty sets.
        const auto expectSentWhatEachViewFinds = [&](const char* when) {
            settle();
            const GridDatabase& database = *server().getGameObjDatabase();
            GridDatabase::ObjectList inTurn;
            const Point shipRange = Game::getScopeRange(ship(ann).hasModule(ModuleSensor));
            database.findObjects(isAnyObjectType, inTurn,
                                 Rect(ship(ann).getActualPos() - shipRange, ship(ann).getActualPos() + shipRange));
            for (const DatabaseObject* object : *database.findObjects_fast(SpyBugTypeNumber))
                if (static_cast<const SpyBug*>(object)->canBeSeenBy(&info(ann), isTeamGame))
                    database.findObjects(isAnyObjectType, inTurn,
                                         Rect(static_cast<const SpyBug*>(object)->getActualPos(), SpyBug::Range), true);
            // A multiset rather than a set, so that an item present twice on one side would not
            // pass for one.
            std::multiset<U16> expected;
            for (const DatabaseObject* object : inTurn)
                if (object->getObjectTypeNumber() == TestItemTypeNumber)
                    expected.insert(static_cast<const TestItem*>(object)->getItemId());
            std::multiset<U16> sent;
            for (const TestItem* item : ann.objects<TestItem>())
                sent.insert(item->getItemId());
            EXPECT_EQ(sent, expected) << "layout " << layout << " " << when;
            return expected.size();
        };

        EXPECT_GT(expectSentWhatEachViewFinds("as laid"), 0u);
        // The changes add up: the last check has one bug moved and another gone, so views kept
        // from an earlier pass would show.
        objects<SpyBug>().back()->setActualPos(Point(coordinate(), coordinate()));
        expectSentWhatEachViewFinds("after a move");
        objects<SpyBug>().front()->removeForScript();
        expectSentWhatEachViewFinds("after a loss");
    }
}

/// A crowd of sixteen neutral spy bugs costs a player's scope pass about what one of them costs.
TEST_F(PlayersTest, ScopeOfACrowdOfSpyBugsSearchesEachCellOnce)
{
    std::string level = TwoTeams;
    // Twenty rows of twenty items, 50 apart, from (3000, -500) to (3950, 450), around the spy bug
    // at (3500, 0).
    for (S32 i = 0; i < 400; ++i)
        level += "TestItem " + std::to_string(i % 20 * 50 + 3000) + " " + std::to_string(i / 20 * 50 - 500) + "\n";
    host(level + "SpyBug -1 3500 0\n");
    HeadlessClient& ann = join("Ann", 0);
    settle();
    // The counter runs on for all searches, so the difference before and after is the cost of this
    // one scope pass.
    const auto searchedInAPass = [&] {
        const U64 before = GridBucket::getSearchedEntries();
        gameType().performScopeQuery(&connection(ann));
        return GridBucket::getSearchedEntries() - before;
    };
    const U64 withOne = searchedInAPass();

    // The other fifteen fill a square of four by four around the first, so their views are nearly
    // the same as its own.
    for (S32 i = 1; i < 16; ++i)
        addLevelLine("SpyBug -1 " + std::to_string(3500 + i % 4) + " " + std::to_string(i / 4));
    settle();
    ASSERT_EQ(objects<SpyBug>().size(), 16);
    const U64 withCrowd = searchedInAPass();

    // If nothing were counted, the bound below would hold without proving anything.
    EXPECT_GT(withOne, 0u);
    // Allows a little over half as much again, for example 2500 where one bug cost 1600. Searching
    // each view separately would cost close to sixteen times as much.
    EXPECT_LE(withCrowd, withOne * 25 / 16);
}

TEST_F(PlayersTest, ItemsOfInterestKnowWhoSeesThemAndMayVanish)
{
    host(TwoTeams + "TestItem 0 3000\n");
    gameType().addItemOfInterest(&object<TestItem>());
    touch(join("Ann", 0), {790, 3590});
    touch(join("Bob", 1), {599, 3449});
    // The mask has one bit for each team. Ann is 790 and 590 away from the item and does not see
    // it; Bob, at 599 and 449, does, so only bit 1 is set.
    EXPECT_EQ(gameType().getItemsOfInterest()[0].teamVisibilityMask, 0b10u);

    // The entry must go together with its item, or the list would refer to an object that no
    // longer exists.
    object<TestItem>().removeForScript();
    settle();
    EXPECT_TRUE(gameType().getItemsOfInterest().empty());
}

TEST_F(PlayersTest, ChatAndVoiceReachOnlyThoseAddressed)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& al = join("Al", 0);
    HeadlessClient& bob = join("Bob", 1);
    const auto heardBy = [](const HeadlessClient& listener) {
        std::string texts;
        for (const HeadlessClient::ChatLine& line : listener.chat)
            texts += line.text + ";";
        return texts;
    };

    // True sends to everyone and false to the team alone. A private message also comes back to its
    // sender, as the expected texts show, while voice does not.
    ann.getGameType()->c2sSendChat(true, "all");
    ann.getGameType()->c2sSendChatSTE(false, "team");
    ann.getGameType()->c2sSendChatPM("Bob", "secret");
    // No player has this name, so Ann gets an error and nobody hears the message.
    ann.getGameType()->c2sSendChatPM("Nobody", "lost");
    ann.getGameType()->c2sVoiceChat(false, Qor::makeRef<Qor::ByteBuffer>(33));
    settle();

    EXPECT_EQ(heardBy(ann), "all;team;secret;");
    EXPECT_EQ(heardBy(al), "all;team;");
    EXPECT_EQ(heardBy(bob), "all;secret;");
    EXPECT_TRUE(ann.wasTold("!!! Player not found"));
    EXPECT_EQ(al.voiceSpeakers, Vector<std::string>{"Ann"});
    EXPECT_TRUE(ann.voiceSpeakers.empty() && bob.voiceSpeakers.empty());

    // A long announcement is cut to 255 characters and still delivered.
    gameType().sendAnnouncement(std::string(1000, 'x'));
    settle();
    EXPECT_EQ(bob.announcements, Vector<std::string>{std::string(255, 'x')});
}

TEST_F(PlayersTest, VoiceTooLargeForAnyPacketIsDroppedWithAnErrorAndTheGameGoesOn)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& al = join("Al", 0);

    // Our own client sends nothing larger than a packet holds, so the test reads the call in the server's place.
    const auto sent = ann.getGameType()->c2sVoiceChat_construct(false, Qor::makeRef<Qor::ByteBuffer>(1000));
    Qor::BitStream stream;
    sent->pack(ann.getConnectionToServer(), &stream);
    // Packing leaves the position at the end, so it goes back to the start before the same bits
    // are read.
    stream.setBitPosition(0);
    // Built without arguments and without being sent; unpack fills in the buffer.
    const auto received = ann.getGameType()->c2sVoiceChat_construct(false, nullptr);
    received->unpack(&connection(ann), &stream);

    Vorn::Test::LogCapture errors(Qor::LogError);
    // Runs the call on the server as if it had come from Ann. Passing the voice on to Al is what
    // fails.
    received->process(&connection(ann));
    settle();
    EXPECT_TRUE(errors.contains("Packet too big to send")) << errors.text();
    EXPECT_TRUE(al.voiceSpeakers.empty());

    // A buffer of ordinary size still reaches Al, so the dropped one has not blocked or closed his
    // connection.
    ann.getGameType()->c2sVoiceChat(false, Qor::makeRef<Qor::ByteBuffer>(33));
    settle();
    EXPECT_EQ(al.voiceSpeakers, Vector<std::string>{"Ann"});
}

using PlayersDeathTest = PlayersTest;

TEST_F(PlayersDeathTest, APlayersConnectionMaySteerOnlyHisShipWhenHeChangesTeamOrLeaves)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann");
    ClientInfo& player = info(ann);

    // Breaks the rule on purpose: Ann has a ship, but her connection steers nothing. Each
    // EXPECT_DEATH runs its statement in a child process, so the server here is unchanged and the
    // next check can use the same player.
    connection(ann).setControlObject(nullptr);
    EXPECT_DEATH(gameType().changeClientTeam(&player, 1 - player.getTeamIndex()), "Not equal\\?!\\?");
    EXPECT_DEATH(gameType().removeClient(&player), "Not equal\\?!\\?");

    // With the rule restored the same change of team succeeds, and the connection must then steer
    // the ship she has afterwards.
    connection(ann).setControlObject(&ship(ann));
    gameType().changeClientTeam(&player, 1 - player.getTeamIndex());
    EXPECT_EQ(connection(ann).getControlObject(), &ship(ann));
}

}  // namespace
}  // namespace Vorn
