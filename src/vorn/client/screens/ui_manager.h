#pragma once

#include "qor/base/string_table.h"
#include "vorn/client/screens/user_interface.h"

#include <memory>
#include <typeindex>

namespace Vorn {

/// Owns the screens of one client, one of each class, and knows which is current and which lie below it to be
/// returned to. A screen can be in that stack more than once.
class UIManager
{
public:
    explicit UIManager(ClientGame* game) : mGame(game) {}
    ~UIManager();

    /// The screen of that class, which is made on first use.
    template <typename T>
    T* getUI()
    {
        if (!findUI(typeid(T))) {
            auto screen = std::make_unique<T>(mGame);
            mScreens.emplace_back(typeid(T), std::move(screen));
        }
        return static_cast<T*>(findUI(typeid(T)));
    }

    /// Null while that screen has not been needed.
    template <typename T>
    T* findUI() const
    {
        return static_cast<T*>(findUI(typeid(T)));
    }

    template <typename T>
    bool isCurrentUI() const
    {
        return mCurrentInterface && mCurrentInterface == findUI(typeid(T));
    }

    /// Whether that screen is anywhere in the stack.
    template <typename T>
    bool cameFrom() const
    {
        return mPrevUIs.contains(findUI(typeid(T)));
    }

    /// Null only before the first activation.
    UserInterface* getCurrentUI() const { return mCurrentInterface; }
    UserInterface* getPrevUI() const { return hasPrevUI() ? mPrevUIs.back() : nullptr; }
    bool hasPrevUI() const { return !mPrevUIs.empty(); }
    /// Bottom first.
    const Vector<UserInterface*>& getPrevUIs() const { return mPrevUIs; }

    /// Enters a screen. Without `saveCurrent` the screen that is left cannot be returned to.
    void activate(UserInterface* ui, bool saveCurrent = true);

    template <typename T>
    void activate(bool saveCurrent = true)
    {
        activate(getUI<T>(), saveCurrent);
    }

    void reactivatePrevUI();
    /// Returns to a screen of the stack, dropping those above it.
    void reactivate(const UserInterface* ui);

    /// Whether the current screen, or the one whose mode it inherits, is one of the editor's.
    bool isInEditorScreenMode() const;

    void idle(U32 timeDelta);
    void renderCurrentUI();
    /// Draws what lies below `ui`, for a screen that does not cover the canvas.
    void renderPrevUI(const UserInterface* ui);

    /// Shows the texts in a box over the current screen, until Esc is pressed.
    void displayMessageBox(const std::string& title, const std::string& instruction, const std::string& message);
    void displayMessageBox(const std::string& title, const std::string& instruction,
                           const Vector<StringTableEntry>& lines);

    // The game screen, for screens that need not know it

    void showGameScreen();
    void returnToGameScreen();
    /// The backdrop of a menu that is opened during a game.
    void renderGameScreenDimmed();
    /// The names of the levels that are being read for hosting.
    void renderLevelLoadList();

private:
    UserInterface* findUI(std::type_index key) const;
    void returnTo(S32 stackIndex);
    void recoverFromEmptyStack();
    void updateScreenMode(bool wasInEditorMode);
    void renderScreen(UserInterface* ui);
    MusicLocation getMusicLocation() const;

    ClientGame* mGame;
    Vector<std::pair<std::type_index, std::unique_ptr<UserInterface>>> mScreens;  ///< In the order they were made.
    Vector<UserInterface*> mPrevUIs;
    Vector<const UserInterface*> mScreensBeingDrawn;
    UserInterface* mCurrentInterface = nullptr;
};

/// The instruction of most message boxes.
inline constexpr const char* PressEscToContinue = "Press [[Esc]] to continue";

}  // namespace Vorn
