// The real client in a window that needs no display, worked by the events that SDL would send, and stepped by hand.
//
//     class GameMenuTest : public Test::ClientTest {};
//
//     TEST_F(GameMenuTest, EscOpensTheMenu)
//     {
//         hostAndPlay();
//         press(InputCode::Escape);
//         EXPECT_TRUE(isCurrent<GameMenuUserInterface>());
//         screenshot("game_menu");
//     }
//
// It starts on the main menu, with the introduction over, for a player called "Tester". All of GameFixture works too:
// `join("Bob")` adds a windowless player, and `ship(client())`, `info(client())` or `kill(client(), bob)` reach the
// server's side of this one. As in the real program, `settings()` and `folder()` serve both client and server, and
// hosting can also be started from the menus. Stepping draws nothing; `render` does.
#pragma once

#include "support/game/game_fixture.h"
#include "support/media/picture.h"
#include "vorn/client/screens/menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"

union SDL_Event;

namespace Vorn::Test {

class ClientFixture : public GameFixture
{
public:
    static constexpr const char* PlayerName = "Tester";

    ClientFixture();
    ~ClientFixture();

    ClientGame& client() const { return *mClient; }
    /// Replaces the client by a new one on its first screen, as at the start of the program. Ends all other games.
    void restartClient();
    /// Whether the program has been asked to end since this was last called.
    bool hasAskedToQuit() const;

    // Screens

    UIManager& ui() const { return *mClient->getUIManager(); }

    template <typename Screen>
    Screen& screen() const
    {
        return *ui().getUI<Screen>();
    }

    template <typename Screen>
    bool isCurrent() const
    {
        return ui().isCurrentUI<Screen>();
    }

    /// Enters a screen from the current one, without going through the menus.
    template <typename Screen>
    Screen& open()
    {
        ui().activate<Screen>();
        return screen<Screen>();
    }

    // Games. Each returns once the player flies a ship, which has lost its spawn shield.

    /// Hosts the level and joins it in the process, as its owner.
    void hostAndPlay(const std::string& level = OpenArena);
    /// The same for a server that `host` or `hostLevels` has started.
    void playAsHost();
    /// Joins that server over UDP, as an ordinary player.
    void playAsGuest();
    /// For a game that has been joined through the screens, and after a death or a level switch.
    void waitUntilFlying();

    // Keys. A mouse button or a controller's button is a key too, and a key that types sends its character.

    void send(const SDL_Event& event);
    void keyDown(InputCode code);
    void keyUp(InputCode code);
    void press(InputCode code);
    /// Holds all at once, in this order: `press({InputCode::Ctrl, InputCode::Z})`.
    void press(std::initializer_list<InputCode> codes);
    /// Keeps the key down while that much time passes.
    void hold(InputCode code, U32 ms);
    /// Key by key, with Shift where a US keyboard needs it. "\n" is Enter.
    void type(std::string_view text);
    /// The key that is bound to an action.
    InputCode keyFor(BindingName binding);

    // The mouse, in canvas units

    void moveMouse(const Point& position);
    void click(const Point& position, InputCode button = InputCode::MouseLeft);
    /// Presses at one place, moves there in a few steps, and lets go.
    void drag(const Point& from, const Point& to, InputCode button = InputCode::MouseLeft);

    // The current menu. A row is named by its prompt; a missing one throws.

    MenuUserInterface& menu() const;
    Vector<std::string> rowPrompts() const;
    MenuItem& row(std::string_view prompt) const;
    /// Goes to the row with the arrow keys.
    MenuItem& selectRow(std::string_view prompt);
    /// Goes there and presses Enter.
    void chooseRow(std::string_view prompt);

    // Pictures

    /// Draws one frame. The test fails if that leaves an OpenGL error or an unbalanced matrix stack.
    Picture render();
    /// Also writes it to pictures/<name>.png in the build folder.
    Picture screenshot(const std::string& name);

private:
    void sendKey(InputCode code, bool isDown);
    void sendText(char character);
    S32 findRow(std::string_view prompt) const;

    ClientGame* mClient = nullptr;  ///< Owned by the GameManager.
    Point mPointer;                 ///< In window pixels.
};

class ClientTest : public ::testing::Test, public ClientFixture
{};

}  // namespace Vorn::Test
