/*
 * Types into the chat line of a headless client key by key and checks what other clients receive,
 * or what text and argument hint the line then holds. The fixture hosts a game with two teams, and
 * begin() opens a line of the wanted kind and fills it without sending it. A typed newline sends
 * the line, while Escape drops it. Tests that read the open line reach it through the active
 * helper, so a ChatHelper must be on top at that moment.
 */
#include "vorn/client/helpers/chat_helper.h"

#include "support/client/command_test.h"
#include "vorn/client/helpers/helper_manager.h"

namespace Vorn::Test {
namespace {

class ChatHelperTest : public CommandTest
{
protected:
    ChatHelperTest() { hostAndPlay(TwoTeams); }

    HelperManager& helpers() { return client().getGameScreen()->getHelperManager(); }
    ChatHelper& line() { return dynamic_cast<ChatHelper&>(*helpers().getActiveHelper()); }

    void begin(BindingName key, const std::string& text)
    {
        // Drops a line left open by an earlier round, which lets the loops over cases call this
        // again and again without sending anything.
        if (helpers().isHelperActive())
            press(InputCode::Escape);
        press(keyFor(key));
        type(text);
    }
};

TEST_F(ChatHelperTest, SendsToEverybodyOrToTheTeamWhileTheShipRests)
{
    HeadlessClient& mate = join("Mate", info(client()).getTeamIndex());
    // With two teams, 1 - index gives the other one: 1 for a player on team 0, and 0 for one on
    // team 1.
    HeadlessClient& foe = join("Foe", 1 - info(client()).getTeamIndex());
    const Point start = ship(client()).getPos();

    begin(BindingName::GlobalChat, "hello all");
    // The held key also puts one character into the line, which Backspace takes out again. Without
    // that pair in balance, the foe would not read exactly "hello all".
    hold(keyFor(BindingName::ShipUp), 300);
    press(InputCode::Backspace);
    EXPECT_TRUE(info(client()).isBusy());
    EXPECT_EQ(ship(client()).getPos(), start);
    type("\n");
    begin(BindingName::TeamChat, "go left");
    step(300);
    screenshot("chat_line_team");
    type("\n");
    // An empty line closes the helper but sends nothing, so the counts below stay at two and one.
    begin(BindingName::GlobalChat, "\n");
    settle();

    ASSERT_EQ(mate.chat.size(), 2);
    EXPECT_EQ(mate.chat[1].text, "go left");
    ASSERT_EQ(foe.chat.size(), 1);
    EXPECT_EQ(foe.chat[0].text, "hello all");
    EXPECT_FALSE(info(client()).isBusy() || helpers().isHelperActive());
}

TEST_F(ChatHelperTest, ALineCutOffByTheEndOfTheGameIsForgotten)
{
    begin(BindingName::Command, "password sesame");
    // The connection ends while the line is still open. What was typed must not turn up in front
    // of "hi" in the next game.
    client().closeConnectionToGameServer();
    hostAndPlay();

    begin(BindingName::GlobalChat, "hi");
    EXPECT_EQ(line().getChatMessage(), "hi");
}

TEST_F(ChatHelperTest, TabCompletesOnlyTheLastWord)
{
    join("Big Bob");
    join("Bea");

    const struct
    {
        const char* typed;
        // Further presses cycle through the matches: 61 tabs end on the same command as one, so
        // the length of the command list must divide 60.
        S32 tabs;
        // A completed name that contains a space comes out in quotes, and names follow the order
        // of joining, Big Bob before Bea.
        const char* completed;
    } cases[] = {
        {"/", 1, "/add"},
        {"/", 61, "/add"},
        {"/KI", 2, "/kickbot"},
        {"/pm b", 1, "/pm \"Big Bob\""},
        {"/pm b", 2, "/pm Bea"},
        {"/pm \"big ", 1, "/pm \"Big Bob\""},
        {"/addbot \"my bot\" r", 1, "/addbot \"my bot\" Red"},
        {"/map ", 1, "/map Duel"},
        {"/add ", 1, "/add "},
        {"/kick Bea b", 1, "/kick Bea b"},
        {"say \"cheese\" be", 1, "say \"cheese\" Bea"},
        {"hello ", 1, "hello "},
    };
    for (const auto& [typed, tabs, completed] : cases) {
        begin(BindingName::GlobalChat, typed);
        for (S32 i = 0; i < tabs; ++i)
            press(InputCode::Tab);
        EXPECT_EQ(line().getChatMessage(), completed) << typed;
    }

    // A command line takes its commands without the slash that the global line needs.
    begin(BindingName::Command, "shu");
    press(InputCode::Tab);
    EXPECT_EQ(line().getChatMessage(), "shuffle");
}

TEST_F(ChatHelperTest, HintsAtTheNextArgument)
{
    // A hint needs a known command, a finished word before the cursor and an argument still to
    // come. An open quote counts as unfinished, and letter case does not matter.
    const std::pair<const char*, const char*> cases[] = {
        {"pm", ""}, {"pm ", "<name>"}, {"pm \"Big ", ""}, {"pm Bob hi ", ""}, {"nope ", ""}, {"PM Bob ", "<message>"},
    };
    for (const auto& [typed, hint] : cases) {
        begin(BindingName::Command, typed);
        EXPECT_EQ(line().getArgumentHint(), hint) << typed;
    }
    // The last case, "PM Bob ", is still open here, so the picture shows a line with its hint.
    step(300);
    screenshot("chat_line_command");
}

}  // namespace
}  // namespace Vorn::Test
