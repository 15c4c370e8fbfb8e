#pragma once

#include "vorn/client/helpers/helper_type.h"
#include "vorn/core/config/input_code.h"

#include <memory>

namespace Vorn {

class ChatHelper;
class ClientGame;
class EngineerHelper;
class HelperMenu;
class LoadoutHelper;
class QuickChatHelper;
class Ship;
class TeamShuffleHelper;
class UIManager;

/// Owns the game screen's slide-out menus, and passes time, drawing and input on to those that are open.
///
/// The open helpers form a stack, whose top gets the input; none is in it twice. A helper that has been closed stays
/// "off deck", outside the stack, for as long as it is sliding out.
class HelperManager
{
public:
    explicit HelperManager(ClientGame* game);
    ~HelperManager();

    /// Drops all helpers without a slide.
    void reset();
    void idle(U32 timeDelta);
    void render();

    // Opening and closing

    /// A helper that is open already starts afresh where it stands.
    void openHelper(HelperType type, bool insertBelowTop = false);
    void activateChatHelper(ChatType chatType);
    /// Closes the top helper, if there is one.
    void exitHelper();
    /// Does nothing to a helper that is not open.
    void closeHelper(HelperMenu* helper);
    void closeTeamShuffleHelper();
    /// Without a slide, and also from beneath the chat line.
    void quitEngineerHelper();
    /// The helper that was off deck has slid out.
    void doneClosingHelper() { mOffDeckHelper = nullptr; }

    // The top helper

    bool isHelperActive() const { return !mHelperStack.empty(); }
    bool isHelperActive(HelperType type) const;
    /// Null when none is open.
    HelperMenu* getActiveHelper() const { return isHelperActive() ? mHelperStack.back() : nullptr; }
    /// Whether a helper other than the chat line is open, on top or beneath it.
    bool isMenuOpen() const;
    bool isChatLineOpen() const { return isOpen(ChatHelperType); }

    /// Returns whether the top helper used the key. Only while one is open.
    bool processInputCode(InputCode code);
    void onTextInput(char character);
    void activateHelp(UIManager* uiManager) const;

    bool isMovementDisabled() const;
    bool allowsGameKeys() const;
    /// From 1 while no helper shows to 0 once the top one is fully open.
    F32 getFraction() const;

    // News for particular helpers

    void setEngineerEnabled(bool enabled);
    /// Takes an `EngineerBuildObject`.
    void setSelectedEngineeredObject(U32 objectType);
    /// In world coordinates.
    void renderEngineeredItemDeploymentMarker(const Ship* ship) const;
    void onPlayerJoined() { redrawShuffle(); }
    void onPlayerQuit() { redrawShuffle(); }

private:
    HelperMenu* getHelper(HelperType type) const;
    bool isOpen(HelperType type) const { return mHelperStack.contains(getHelper(type)); }
    void dropOffDeckHelper();
    void redrawShuffle();

    ClientGame* mGame;
    Vector<HelperMenu*> mHelperStack;
    HelperMenu* mOffDeckHelper = nullptr;

    std::unique_ptr<ChatHelper> mChatHelper;
    std::unique_ptr<QuickChatHelper> mQuickChatHelper;
    std::unique_ptr<LoadoutHelper> mLoadoutHelper;
    std::unique_ptr<EngineerHelper> mEngineerHelper;
    std::unique_ptr<TeamShuffleHelper> mTeamShuffleHelper;
};

}  // namespace Vorn
