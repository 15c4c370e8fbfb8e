/*
 * Feeds keys, mouse and joystick to the game screen and checks what comes out: the move that it
 * builds, the ship on the server, the messages and the screen on top. move() reads the input as it
 * stands, so a key counts from keyDown() on without any time passing, whereas the server's side is
 * read only after stepping or settling. Tests about Escape and the spawn delay depend on the order
 * of the presses, since each press changes what the next one does.
 */
#include "vorn/client/hud/game_screen.h"

#include "support/client/client_fixture.h"
#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/screens/game_menu_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/protocol/game_net_interface.h"

namespace Vorn::Test {
namespace {

using enum BindingName;

class GameScreenTest : public ClientTest
{
protected:
    GameUserInterface& game() const { return *client().getGameScreen(); }
    Move move() const { return game().getCurrentMove(); }
    Point thrust() const { return {move().x, move().y}; }

    // The newest server message, or an empty text when there is none.
    std::string lastMessage() const
    {
        const auto& lines = game().getMessageArea().getServerMessages().getLines();
        return lines.empty() ? "" : lines.back().text;
    }
};

TEST_F(GameScreenTest, KeysAndMouseFlyTheShipOnTheServer)
{
    hostAndPlay();
    // Straight below the ship, which is drawn at (400, 300). As y grows downwards, the angle is a
    // quarter turn, plus half pi.
    moveMouse({400, 500});
    keyDown(keyFor(Fire));
    hold(keyFor(ShipRight), 500);

    EXPECT_GT(ship(client()).getPos().x, 50);
    EXPECT_NEAR(ship(client()).getCurrentMove().angle, FloatHalfPi, 0.01f);
    EXPECT_TRUE(ship(client()).getCurrentMove().fire);

    press(keyFor(SelWeapon3));
    settle();
    EXPECT_EQ(ship(client()).getLoadout().getActiveWeaponIndex(), 2u);
}

TEST_F(GameScreenTest, OppositeKeysCancelAndRelativeControlTurnsWithTheAim)
{
    hostAndPlay();
    moveMouse({700, 300});
    keyDown(keyFor(ShipLeft));
    keyDown(keyFor(ShipRight));
    keyDown(keyFor(ShipUp));
    EXPECT_EQ(thrust(), Point(0, -1));

    // The aim is to the right, so the up key now thrusts along it, to (1, 0). The right key alone
    // then thrusts to the right of the aim, which is down the screen.
    ini().settings.setValue("ControlMode", RelAbs::Relative);
    EXPECT_EQ(thrust(), Point(1, 0));
    keyUp(keyFor(ShipUp));
    keyUp(keyFor(ShipLeft));
    EXPECT_EQ(thrust(), Point(0, 1));
}

TEST_F(GameScreenTest, ChatLineStopsTheThrustAndAMenuTheModulesToo)
{
    hostAndPlay();
    // These keys stay down for the whole test, so what changes in the move comes from the chat
    // line and the menu.
    for (const BindingName binding : {ShipUp, Fire, ActivateModule2})
        keyDown(keyFor(binding));

    press(keyFor(GlobalChat));
    EXPECT_EQ(thrust(), Point());
    EXPECT_TRUE(move().modulePrimary[1]);

    press(InputCode::Escape);
    EXPECT_EQ(thrust(), Point(0, -1));

    // The first Escape closed the chat line; this one finds nothing to close and opens the menu.
    // There the module stops too, but the fire key still counts.
    press(InputCode::Escape);
    ASSERT_TRUE(isCurrent<GameMenuUserInterface>());
    EXPECT_EQ(thrust(), Point());
    EXPECT_FALSE(move().modulePrimary[1]);
    EXPECT_TRUE(move().fire);

    settle();
    EXPECT_TRUE(info(client()).isBusy());
    press(InputCode::Escape);
    settle();
    EXPECT_FALSE(info(client()).isBusy());
}

TEST_F(GameScreenTest, OnlyAQuickSecondPressIsADoubleTap)
{
    hostAndPlay();
    const InputCode key = keyFor(ActivateModule1);

    for (const auto& [pause, isDoubleTap] : {std::pair(250u, false), std::pair(150u, true)}) {
        // Keeps the first press of this round from pairing with the last one of the round before.
        step(1000);
        press(key);
        step(pause);
        keyDown(key);
        // The second press is held well beyond the double tap's time, and the module must stay on
        // until the key is let go.
        step(500);
        EXPECT_EQ(move().moduleSecondary[0], isDoubleTap) << pause;
        keyUp(key);
        EXPECT_FALSE(move().moduleSecondary[0]);
    }
}

TEST_F(GameScreenTest, AimingStickTurnsBeforeItFiresAndKeepsItsAimAtRest)
{
    hostAndPlay();
    settings().getInputCodeManager()->setInputMode(InputMode::Joystick);

    for (const auto& [deflection, fires] : {std::pair(0.5f, false), std::pair(0.7f, true), std::pair(0.0f, false)}) {
        // The first four axes are left, right, up and down for the thrust, so 0.5 to the left and
        // 1 down give (-0.5, 1). The last one aims down: 0.5 turns the ship, 0.7 also fires. The
        // case at rest comes last because it needs an aim to keep.
        client().getJoystickAxes() = {0.5f, 0, 0, 1, 0, 0, 0, deflection};
        EXPECT_EQ(thrust(), Point(-0.5f, 1));
        EXPECT_NEAR(move().angle, FloatHalfPi, 0.001f);
        EXPECT_EQ(move().fire, fires);
    }
}

TEST_F(GameScreenTest, OnTheMapTheAimIsTakenFromWhereTheShipIsDrawn)
{
    // The far barrier stretches the level to the right, so on the map the ship is drawn left of
    // the mouse, and the same mouse position aims the other way.
    hostAndPlay(std::string(OpenArena) + "BarrierMaker 50 3000 -1000 3000 1000\n");
    moveMouse({300, 300});
    // Pi and minus pi are the same direction, hence the absolute value.
    EXPECT_NEAR(std::abs(move().angle), FloatPi, 0.01f);

    press(keyFor(ShowCmdrMap));
    step(500);
    EXPECT_NEAR(move().angle, 0, 0.01f);
    EXPECT_TRUE(connection(client()).isInCommanderMap());
}

TEST_F(GameScreenTest, PresetIsSavedOnlyOnceThereIsALoadout)
{
    const LoadoutTracker favourite("Cloak,Repair,Triple,Bouncer,Seeker");
    settings().setLoadoutPreset(favourite, 0);

    // Joined but not flying yet: the key must leave the saved preset alone, and say nothing.
    client().joinLocalGame(host().getNetInterface());
    press({InputCode::Ctrl, InputCode::Digit1});
    EXPECT_EQ(settings().getLoadoutPreset(0), favourite);
    EXPECT_EQ(lastMessage(), "");

    waitUntilFlying();
    press({InputCode::Ctrl, InputCode::Digit1});
    EXPECT_EQ(settings().getLoadoutPreset(0), ship(client()).getLoadout());
    EXPECT_EQ(lastMessage(), "Current loadout saved as preset 1");

    // Presets count from 0 in the settings and from 1 on the keys, so this asks for index 2, which
    // was never set.
    press({InputCode::Alt, InputCode::Digit3});
    EXPECT_EQ(lastMessage(), "Preset 3 is undefined -- to define it, try Ctrl+3");
}

TEST_F(GameScreenTest, PlayerWhoSitsOutMayLookAtTheScoresAndAnyOtherKeyBringsHimBack)
{
    hostAndPlay();
    client().requestSpawnDelayed(false);
    step(2000);
    ASSERT_TRUE(client().isSpawnDelayed());

    hold(keyFor(ShowScoreboard), 500);
    EXPECT_TRUE(client().isSpawnDelayed());

    press(keyFor(ShowCmdrMap));
    EXPECT_TRUE(stepUntil([&] { return !client().isSpawnDelayed(); }));
    // The key that ends the wait is used up by it and does not open the map as well.
    EXPECT_EQ(client().getCommanderZoomFraction(), 0);
}

TEST_F(GameScreenTest, EscCancelsOwnShutdownThenDismissesTheNoticeAndOnlyThenOpensTheMenu)
{
    hostAndPlay();
    HeadlessClient& bob = join("Bob");
    client().getConnectionToServer()->c2sRequestShutdown(30, "Bedtime");
    settle();
    ASSERT_TRUE(bob.shutdownNotice);
    screenshot("hud_shutdown");

    // The first Escape withdraws the shutdown for everybody, so Bob's notice goes. The second
    // takes away the player's own notice, and the third opens the menu.
    press(InputCode::Escape);
    settle();
    EXPECT_FALSE(bob.shutdownNotice);

    press(InputCode::Escape);
    EXPECT_TRUE(isCurrent<GameUserInterface>());
    press(InputCode::Escape);
    EXPECT_TRUE(isCurrent<GameMenuUserInterface>());
}

TEST_F(GameScreenTest, EscAbortsAnAttemptToConnect)
{
    host();
    client().joinRemoteGame(serverAddress(), false);
    screenshot("hud_connecting");

    press(InputCode::Escape);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_FALSE(ui().hasPrevUI());
    EXPECT_EQ(client().getConnectionToServer(), nullptr);
}

TEST_F(GameScreenTest, NearbyObjectBringsUpItsHelpAndIsOutlined)
{
    hostAndPlay(std::string(OpenArena) + "RepairItem 1000 0\n");
    HelpItemManager& help = game().getHelpItemManager();
    help.reset();
    step(12000);
    EXPECT_FALSE(help.hasBeenSeen(HelpItem::RepairItemSpotted));

    // The ship is 150 units from the item. The screen shows 1200 units on 800 pixels, which makes
    // 100 pixels.
    place(client(), {850, 0});
    step(1000);
    ASSERT_TRUE(help.getShownItems().contains(HelpItem::RepairItemSpotted));

    // The item is 100 pixels right of the ship, and the outline keeps a little distance from it.
    const Picture picture = screenshot("hud_help_outline");
    // One spot may have a star on it, which is brighter.
    const auto isOutlinedAt = [&](const Point& spot) {
        const Color outline = picture.brightestNear(spot, 4);
        return outline.g > 0.5f && outline.r < 0.2f;
    };
    // 22 pixels above and below the item's centre; one of the two is enough, in case something
    // else is drawn over the other.
    EXPECT_TRUE(isOutlinedAt({500, 278}) || isOutlinedAt({500, 322}));
}

TEST_F(GameScreenTest, HelpOutlinesANeutralProjectorButNotAnEnemyOne)
{
    hostAndPlay("GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn -1 0 500\nBarrierMaker 50 950 -2000 950 2000\n");
    // The teams are 0 and 1, so this is the other one. It is known only once the player has a
    // team, which is why the projectors are added after hosting.
    const S32 enemy = 1 - info(client()).getTeamIndex();
    addLevelLine(formatString("ForceFieldProjector %d 925 0", enemy));
    // Team -1 is neutral. The two projectors are 1200 units apart and the view is 900 high, so
    // only one is in sight at a time.
    addLevelLine("ForceFieldProjector -1 925 1200");
    HelpItemManager& help = game().getHelpItemManager();

    // The projector is drawn 50 pixels right of the ship and 100 above it.
    const auto isOutlinedAfter = [&](HelpItem item, const Point& projector) {
        help.reset();
        step(12000);
        // 75 and 150 units are 50 and 100 pixels, which puts the projector at (450, 200), the
        // middle of the square searched below.
        place(client(), projector + Point(-75, 150));
        step(1000);
        // The help text is due in both cases; they differ in the outline alone.
        EXPECT_TRUE(help.getShownItems().contains(item));

        const Picture picture = render();
        for (S32 y = 160; y < 240; ++y)
            for (S32 x = 410; x < 490; ++x)
                if (const Color pixel = picture.at(x, y); pixel.g > 0.5f && pixel.r < 0.2f && pixel.b < 0.2f)
                    return true;
        return false;
    };
    EXPECT_FALSE(isOutlinedAfter(HelpItem::EnemyForceFieldSpotted, {925, 0}));
    EXPECT_TRUE(isOutlinedAfter(HelpItem::NeutralForceFieldSpotted, {925, 1200}));
}

}  // namespace
}  // namespace Vorn::Test
