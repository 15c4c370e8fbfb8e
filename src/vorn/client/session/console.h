#pragma once

#include "vorn/core/config/input_code.h"
#include "vorn/game/scripting/game_script_runner.h"

#include <memory>
#include <mutex>

namespace Vorn {

namespace UI {
class ConsoleFont;
class TextConsole;
}  // namespace UI

/// The drop-down panel that shows the log and runs the Lua that the player types, in an environment of its own.
/// The process has one. Without its window it shows nothing and takes no key. It has no game, so typed code that asks
/// "qb" for one is told so.
class Console : public GameScriptRunner
{
public:
    static Console& get();

    /// Makes the window. A display mode must have been applied.
    void initialize();
    /// Releases the window, while there is still an OpenGL context.
    void quit();
    bool isOk() const;

    /// An error in typed code ends nothing but that code.
    void killScript() override {}
    const char* getErrorMessagePrefix() const override { return "Console"; }

    void onScreenModeChanged();
    void onScreenResized();

    /// Each returns whether the console used it, which it does only while it is open.
    bool onKeyDown(char character);
    bool onKeyDown(InputCode code);

    /// Also true while it slides away.
    bool isVisible() const;
    void show();
    void hide();
    void toggleVisibility();
    void render();

    /// May be called on any thread.
    [[gnu::format(printf, 2, 3)]] void output(const char* format, ...);
    /// What has been written and not yet scrolled away, oldest row first.
    Vector<std::string> getScrollBack() const;

private:
    Console();
    ~Console() override;

    /// Runs the action on the window, under its lock. Without a window the result is false or empty.
    template <typename Action>
    auto withWindow(Action action) const;

    void runLine(const std::string& line);
    void runCompiledInput();

    /// Guards the window against log lines of other threads. Never held while typed code runs or anything is logged.
    mutable std::mutex mWindowMutex;
    std::unique_ptr<UI::TextConsole> mWindow;
    std::unique_ptr<UI::ConsoleFont> mFont;
    std::string mPendingInput;  ///< The lines of a statement that is not yet complete.
};

}  // namespace Vorn
