// The screens that greet a player: splash, name entry, main menu and credits.

#include "support/client/client_fixture.h"
#include "vorn/client/screens/credits_screen.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/name_entry_screen.h"
#include "vorn/client/screens/splash_screen.h"

namespace Vorn::Test {
namespace {

using enum InputCode;

// How long the splash runs on the test clock. Stepping up to one tick short of this leaves the
// splash current, and the next tick brings up the main menu. Tests that don't measure the splash
// add a margin, such as the 400 ms in startWithoutName().
constexpr U32 SplashMs = 2450;

class FirstScreensTest : public ClientTest
{
protected:
    // Acts out a fresh start of the program by a player who gave no name on the command line,
    // ending on the name entry screen. What earlier steps stored is kept, so calling it a second
    // time shows what a restart would read back. A failed assertion here leaves this helper but
    // not the calling test.
    void startWithoutName()
    {
        // The command line name takes the place of the stored one when settings are loaded, so it
        // has to go before load().
        settings().getCmdLineValues()[ParamId::Name].clear();
        settings().load();
        settings().getMasterServerList()->clear();
        restartClient();
        step(SplashMs + 400);
        ASSERT_TRUE(isCurrent<NameEntryUserInterface>());
    }

    void replaceText(std::string_view prompt, std::string_view text)
    {
        selectRow(prompt);
        // Ctrl+U empties the field first; otherwise the new text would be added to what the row
        // already holds. With an empty text this leaves the row blank.
        press({Ctrl, U});
        type(text);
    }

    std::string storedName() { return ini().settings.getValue<std::string>("LastName"); }

    void setSavePassword(std::string_view value)
    {
        // The row is a two-way switch, so it is pressed only when it shows the other value. The
        // check below catches a press that had no effect.
        if (selectRow("SAVE PASSWORD:").getValue() != value)
            press(Right);
        ASSERT_EQ(row("SAVE PASSWORD:").getValue(), value);
    }

    /// NICKNAME, PASSWORD and SAVE PASSWORD.
    Vector<std::string> rowValues() const
    {
        return {row("NICKNAME:").getValue(), row("PASSWORD:").getValue(), row("SAVE PASSWORD:").getValue()};
    }

    // Gives the number of rows when the prompt is not among them, since find() then returns end().
    // With eleven rows that is 11, which equals no valid chosen index, so comparisons with it fail
    // rather than pass by accident.
    S32 findRowIndex(std::string_view prompt) const
    {
        const Vector<std::string> prompts = rowPrompts();
        return static_cast<S32>(std::ranges::find(prompts, prompt) - prompts.begin());
    }
};

TEST_F(FirstScreensTest, SplashPlaysOnceAndTheMenuFadesIn)
{
    restartClient();
    step(1000);
    screenshot("splash");
    // Together with the 1000 ms above, this stops at 2450 ms less one tick, the last moment at
    // which the splash must still be up.
    step(SplashMs - 1000 - TickMs);
    EXPECT_TRUE(isCurrent<SplashUserInterface>());

    step(TickMs);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    // The menu becomes current before it has faded in: nothing is lit below y 140 yet, and 400 ms
    // later the lowest rows are drawn as well.
    EXPECT_LT(render().litBounds().max.y, 140) << "only the logo shows at first";
    step(400);
    EXPECT_GT(screenshot("main_menu").litBounds().max.y, 570);

    open<NameEntryUserInterface>();
    EXPECT_TRUE(isCurrent<NameEntryUserInterface>());
}

TEST_F(FirstScreensTest, KeyThatSkipsTheSplashChoosesNothing)
{
    restartClient();
    // Q is also the main menu's key for quitting, so the press that ends the splash must be used
    // up there and not reach the menu behind it.
    press(Q);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_FALSE(hasAskedToQuit());

    for (const InputCode key : {Q, Escape}) {
        press(key);
        EXPECT_TRUE(hasAskedToQuit());
    }
}

TEST_F(FirstScreensTest, EveryRowOfTheMainMenuLeadsSomewhereAndBack)
{
    for (const InputCode key : {J, H, I, F1, O, S, L, E, C, F5, F7}) {
        SCOPED_TRACE(toIndex(key));
        press(key);
        step(100);
        render();
        EXPECT_FALSE(isCurrent<MainMenuUserInterface>());

        press(Escape);
        step(100);
        ASSERT_TRUE(isCurrent<MainMenuUserInterface>());
        // Going back has to empty the history too, or it would grow with each round of the loop.
        EXPECT_FALSE(ui().hasPrevUI());
    }
}

TEST_F(FirstScreensTest, BackFromAGameAClickOpensTheRowUnderThePointer)
{
    folder().write("levels/arena.level", OpenArena);
    // Sweeps the pointer down the middle in steps of 5 until the selection lands on CREDITS, so
    // that the test needs no fixed row position. The pointer then stays there for the rest of the
    // test.
    for (F32 y = 0; y < 600 && menu().getChosenIndex() != findRowIndex("CREDITS"); y += 5)
        moveMouse({400, y});
    ASSERT_EQ(menu().getChosenIndex(), findRowIndex("CREDITS"));

    chooseRow("HOST GAME");
    press(H);
    waitUntilFlying();
    press(Escape);
    chooseRow("QUIT GAME");
    settle();
    ASSERT_TRUE(isCurrent<MainMenuUserInterface>());
    // The pointer still rests on CREDITS, but the selection is the row that was last chosen. The
    // click below comes without any mouse movement and must go by the pointer, not by this
    // selection.
    ASSERT_EQ(menu().getChosenIndex(), findRowIndex("HOST GAME"));

    press(MouseLeft);
    EXPECT_TRUE(stepUntil([this] { return isCurrent<CreditsUserInterface>(); }, SplashMs + 1000));
}

TEST_F(FirstScreensTest, ConfigurationErrorsAreNumberedOverTheFirstScreen)
{
    settings().addConfigurationError("Bad key");
    // The %s has to come out unchanged, which shows that the text of an error is never used as a
    // format string.
    settings().addConfigurationError("Bad %s preset");
    restartClient();

    EXPECT_TRUE(isCurrent<ErrorMessageUserInterface>());
    EXPECT_EQ(screen<ErrorMessageUserInterface>().getMessage(), "1.  Bad key\n2.  Bad %s preset\n");
    // Closing the message still leaves the splash to play, hence the step before the menu is
    // expected.
    press(Escape);
    step(SplashMs);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
}

TEST_F(FirstScreensTest, NewsFromTheMasterScrollsOrIsToldOnce)
{
    const Rect strip({0, 535}, {800, 565});
    // The text is 21 + 300 = 321 characters long and is cut to 255. Its %n must be treated as
    // plain text, because a printf-style call would take it as a directive.
    client().setMOTD("Tournament %n tonight" + std::string(300, '.'));
    EXPECT_EQ(screen<MainMenuUserInterface>().getMotd().size(), 255u);
    EXPECT_EQ(render().countLit(strip), 0);
    step(4000);
    EXPECT_GT(render().countLit(strip), 0);
    // After 4 seconds the strip is lit, but not in its left half: the news enters from the right.
    EXPECT_EQ(render().countLit(Rect({0, 535}, {398, 565})), 0);

    client().setNeedToUpgrade(true);
    screenshot("outdated_version");
    EXPECT_TRUE(isCurrent<ErrorMessageUserInterface>());
    EXPECT_EQ(screen<ErrorMessageUserInterface>().getTitle(), "OUTDATED VERSION");
    EXPECT_EQ(screen<ErrorMessageUserInterface>().getInstr(), "");
    press(Escape);
    // The same notice a second time must not bring the message back once the player has closed it.
    client().setNeedToUpgrade(true);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
}

TEST_F(FirstScreensTest, NameIsKeptForTheNextStartAndThePasswordOnlyOnRequest)
{
    startWithoutName();
    // The leading space, the percent sign and the quote are dropped while the n stays, so "
    // An%n\"" becomes "Ann".
    replaceText("NICKNAME:", " An%n\"");
    replaceText("PASSWORD:", "sesame");
    screenshot("name_entry");
    chooseRow("PLAY");

    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_EQ(client().getPlayerName(), "Ann");
    EXPECT_EQ(client().getPlayerPassword(), "sesame");
    // The password serves this run but is not stored yet. When the screen is opened again it
    // offers "yes", and the next PLAY, with the password row left alone, stores "sesame".
    EXPECT_EQ(ini().lastPassword, "");

    open<NameEntryUserInterface>();
    EXPECT_EQ(row("SAVE PASSWORD:").getValue(), "yes");
    // An empty nickname is accepted, and the default name is stored in its place.
    replaceText("NICKNAME:", "");
    chooseRow("PLAY");

    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_EQ(storedName(), settings().getDefaultName());
    EXPECT_EQ(ini().lastPassword, "sesame");

    // Without SAVE PASSWORD, the name is kept all the same, and no password with it.
    open<NameEntryUserInterface>();
    replaceText("NICKNAME:", "Bea");
    replaceText("PASSWORD:", "open");
    setSavePassword("no");
    chooseRow("PLAY");

    startWithoutName();
    EXPECT_EQ(rowValues(), (Vector<std::string>{"Bea", "", "no"}));
}

TEST_F(FirstScreensTest, TurningSavePasswordOffForgetsTheSavedOne)
{
    startWithoutName();
    replaceText("NICKNAME:", "Ann");
    replaceText("PASSWORD:", "sesame");
    setSavePassword("yes");
    chooseRow("PLAY");

    startWithoutName();
    ASSERT_EQ(rowValues(), (Vector<std::string>{"Ann", "sesame", "yes"}));
    setSavePassword("no");
    chooseRow("PLAY");
    // Switching the row off removes the password from the settings but not from the running
    // client. The restart that follows shows that the stored one is really gone.
    EXPECT_EQ(client().getPlayerPassword(), "sesame") << "still used for this run";

    startWithoutName();
    EXPECT_EQ(rowValues(), (Vector<std::string>{"Ann", "", "no"}));
}

TEST_F(FirstScreensTest, NameFromTheCommandLineIsStoredOnlyWithItsPassword)
{
    struct Case
    {
        const char* savePassword;
        const char* storedName;
        const char* storedPassword;
    };
    // With "no", the earlier pair Ann and sesame stays stored as a whole; with "yes", both parts
    // are replaced. A mixture would leave a name stored beside another player's password.
    for (const Case& outcome : {Case{"no", "Ann", "sesame"}, Case{"yes", PlayerName, "open"}}) {
        // Stores Ann afresh in both rounds, so the second does not build on the first. The load()
        // that follows puts the command line name back in force for the run.
        settings().setLoginCredentials("Ann", "sesame", true);
        settings().load();
        ASSERT_EQ(client().getPlayerName(), PlayerName);
        ASSERT_EQ(storedName(), "Ann") << "a name that never passes the screen is for this run only";

        open<NameEntryUserInterface>();
        replaceText("NICKNAME:", PlayerName);
        replaceText("PASSWORD:", "open");
        setSavePassword(outcome.savePassword);
        chooseRow("PLAY");
        EXPECT_EQ(client().getPlayerName(), PlayerName);
        EXPECT_EQ(client().getPlayerPassword(), "open");

        settings().load();
        EXPECT_EQ(storedName(), outcome.storedName) << outcome.savePassword;
        EXPECT_EQ(ini().lastPassword, outcome.storedPassword) << outcome.savePassword;
    }

    // A typed name that differs from the command line's is the player's own choice, so it is
    // stored.
    open<NameEntryUserInterface>();
    replaceText("NICKNAME:", "Cleo");
    chooseRow("PLAY");
    settings().load();
    EXPECT_EQ(storedName(), "Cleo");
}

TEST_F(FirstScreensTest, CreditsEndByThemselvesAndStartAfresh)
{
    chooseRow("CREDITS");
    step(SplashMs + 3000);
    const Picture start = screenshot("credits");
    step(17000);
    screenshot("credits_libraries");
    EXPECT_TRUE(stepUntil([&] { return isCurrent<MainMenuUserInterface>(); }, 20000));

    chooseRow("CREDITS");
    step(SplashMs + 3000);
    // Both visits are stepped by the same 5450 ms before their pictures are taken. They can match
    // only if the second visit scrolls from the beginning instead of going on from where the first
    // ended.
    EXPECT_EQ(render(), start);
}

TEST_F(FirstScreensTest, CreditsHoldUntilTheirMusicEnds)
{
    CreditsScroller scroller;
    // Drives the scroller without a screen: 100 steps of a second, far longer than the credits
    // above take, do not end it while the music plays. The first step without music does.
    for (S32 second = 0; second < 100; ++second)
        ASSERT_FALSE(scroller.advance(1000, true));
    EXPECT_TRUE(scroller.advance(10, false));
}

}  // namespace
}  // namespace Vorn::Test
