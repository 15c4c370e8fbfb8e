/*
 * Runs the Lua console of the client: it shows output in a text window and executes the lines
 * typed there. The window is reached through a mutex, so that other threads can print, and output
 * is dropped while there is no window. A key goes to the window first; a line completed by it is
 * then added to the pending input, which is compiled and, once complete, called with its results
 * printed. initialize() needs an actualized screen, and quit() must come before it can be called
 * again.
 */
#include "vorn/client/session/console.h"

#include "qor/base/platform.h"
#include "qor/base/text_cut.h"
#include "vorn/client/widgets/console_font.h"
#include "vorn/client/widgets/text_console.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/game/scripting/script_context_scope.h"
#include "vorn/media/gfx/screen_info.h"

#include <SDL_keyboard.h>

#include <cstdarg>

namespace Vorn {
namespace {

using UI::TextConsole;

constexpr size_t MaxOutputLength = 4095;
constexpr U32 CursorBlinkMs = 100;

/// How the interpreter ends its complaint about a statement that more lines could complete.
constexpr std::string_view UnexpectedEnd = "'<eof>'";

}  // namespace

Console& Console::get()
{
    // Never destroyed, since the interpreter and other threads may outlive any static object.
    static Console& console = *new Console;
    return console;
}

Console::Console()
{
    mScriptId = "console";
    mScriptType = ScriptType::Console;
}

// Defined here, where the window and font types are complete, as their owning pointers need for
// deleting them.
Console::~Console() = default;

// Runs the action on the window with the mutex held throughout, so an action must not call a
// Console method that locks again, such as output(). Without a window the result is a default
// value: false, an empty list or no line. Results should be copies, since the window may be gone
// once the lock is released.
template <typename Action>
auto Console::withWindow(Action action) const
{
    using Result = std::invoke_result_t<Action, TextConsole&>;

    const std::lock_guard lock(mWindowMutex);
    return mWindow ? std::invoke(action, *mWindow) : Result();
}

void Console::initialize()
{
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    QOR_ASSERT(screen.isActualized(), "Must run VideoSystem::actualizeScreenMode() before initializing console!");
    QOR_ASSERT(!mWindow, "Only intialize once!");

    prepareEnvironment();
    mFont = std::make_unique<UI::ConsoleFont>();

    const std::lock_guard lock(mWindowMutex);
    mWindow = std::make_unique<TextConsole>(screen.getWindowWidth(), screen.getWindowHeight());
}

// The window is removed under the lock, so an output() already under way on another thread
// finishes first and later ones find no window. A half-typed statement is forgotten with it.
void Console::quit()
{
    mFont.reset();
    mPendingInput.clear();

    const std::lock_guard lock(mWindowMutex);
    mWindow.reset();
}

bool Console::isOk() const
{
    return mWindow && isStarted();
}

// The window

void Console::onScreenModeChanged()
{
    // The font is rebuilt only if initialize() has made one. The old font is released before its
    // successor is created.
    if (mFont) {
        mFont.reset();
        mFont = std::make_unique<UI::ConsoleFont>();
    }
    onScreenResized();
}

void Console::onScreenResized()
{
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    withWindow([&](TextConsole& window) { window.fitToViewport(screen.getWindowWidth(), screen.getWindowHeight()); });
}

bool Console::isVisible() const
{
    return withWindow(&TextConsole::isVisible);
}

void Console::show()
{
    withWindow(&TextConsole::show);
}

void Console::hide()
{
    withWindow(&TextConsole::hide);
}

void Console::toggleVisibility()
{
    if (isVisible())
        hide();
    else
        show();
}

void Console::render()
{
    // The cursor changes every 100 ms: at 250 ms, 250 / 100 = 2 is even and it is hidden, at 350
    // ms 3 is odd and it is shown.
    const bool cursorShown = Qor::getRealMilliseconds() / CursorBlinkMs % 2 == 1;
    withWindow([&](TextConsole& window) { window.draw(*mFont, cursorShown); });
}

void Console::output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Formatted before the lock is taken, so other threads wait only while the text is added.
    const std::string text(Qor::cutAtCharacter(formatStringV(format, args), MaxOutputLength));
    va_end(args);

    withWindow([&](TextConsole& window) { window.output(text); });
}

Vector<std::string> Console::getScrollBack() const
{
    // The lambda returns by value, so the caller gets its own copy of the rows, made under the
    // lock.
    return withWindow([](TextConsole& window) { return window.getScrollBack().getAllRows(); });
}

// Typed code

bool Console::onKeyDown(char character)
{
    return withWindow([&](TextConsole& window) { return window.onChar(character); });
}

bool Console::onKeyDown(InputCode code)
{
    const bool shiftHeld = InputCodeManager::getState(InputCode::Shift);
    const bool numLockOn = SDL_GetModState() & KMOD_NUM;
    const bool used = withWindow([&](TextConsole& window) { return window.onKey(code, shiftHeld, numLockOn); });

    // The window hands out a view of its own text, which must not be used after the lock is
    // released, so it is copied into a string here.
    const auto takeEnteredLine = [](TextConsole& window) -> std::optional<std::string> {
        if (const std::optional<std::string_view> line = window.takeEnteredLine())
            return std::string(*line);
        return std::nullopt;
    };
    // The line runs only after withWindow() has released the lock, because running it may print
    // through output(), which takes the same lock. If the interpreter is not started, the line is
    // taken from the window and dropped.
    if (const std::optional<std::string> line = withWindow(takeEnteredLine); line && isOk())
        runLine(*line);
    return used;
}

void Console::runLine(const std::string& line)
{
    // An empty line is ignored only at the start. Within an unfinished statement it is kept, since
    // it may belong to a long string.
    if (mPendingInput.empty() && line.empty())
        return;
    // After "for i = 1, 2 do" the compiler complains of an unexpected end, so the text is kept.
    // "print(i)" and "end" are then added on lines of their own, and the third attempt compiles.
    mPendingInput += mPendingInput.empty() ? line : '\n' + line;

    lua_State* L = getL();
    const LuaHost::StackGuard guard(L);
    const S32 status = LuaHost::compile(L, mPendingInput, "ConsoleInput");
    if (status == 0) {
        // Cleared before the call, so that an error while running does not leave the statement in
        // front of the next line.
        mPendingInput.clear();
        runCompiledInput();
        return;
    }

    // Only a complete statement that is wrong is shown and forgotten; a lack of memory keeps the lines for a retry.
    const std::string message = LuaHost::popErrorText(L);
    if (status == LUA_ERRSYNTAX && !message.ends_with(UnexpectedEnd)) {
        mPendingInput.clear();
        output("%s\n", message.c_str());
    }
}

/// Calls the chunk on top of the stack, and prints what it returns.
void Console::runCompiledInput()
{
    lua_State* L = getL();
    const ScriptContextScope context;
    LuaBase::setScriptContext(L, ScriptContext::Console);
    setEnvironment();

    // Placed now, because the results may leave no room on the stack.
    lua_getglobal(L, "print");
    // Moves print beneath the chunk. If the chunk was at index 3, print is now at 3 and the chunk
    // at 4, which makes printIndex 3.
    lua_insert(L, -2);
    const S32 printIndex = lua_gettop(L) - 1;

    try {
        // The charge lasts to the end of the block, so printing the results counts against the
        // script's budget too.
        const LuaLimits::ChargeTo charge(L, getBudget());
        if (LuaHost::protectedCall(L, 0, LUA_MULTRET) != 0)
            throw LuaException(LuaHost::popErrorText(L));

        // The results take the chunk's place above print: with print at 3 and two results the top
        // is 5, and 5 - 3 = 2. They are then already in position as its arguments. A chunk that
        // returns nothing does not call print, so no blank line appears.
        const S32 resultCount = lua_gettop(L) - printIndex;
        if (resultCount > 0 && LuaHost::protectedCall(L, resultCount, 0) != 0)
            throw LuaException("Error printing results.");
    } catch (const LuaException& exception) {
        output("%s\n", exception.what());
    }
    // Drops print and whatever is left above it, after success and failure alike, so the stack
    // ends just below where the chunk was.
    lua_settop(L, printIndex - 1);
}

}  // namespace Vorn
