/*
 * Keeps the open helpers in a stack of plain pointers, while the helpers themselves live as long
 * as the manager. openHelper puts one in and closeHelper takes it out and parks it off deck, where
 * it still gets time and drawing but no input. When its slide ends, HelperMenu::onWidgetClosed
 * calls back to empty that place. There is room for just one helper off deck, so another one that
 * closes pushes it out.
 */
#include "vorn/client/helpers/helper_manager.h"

#include "qor/base/assert.h"
#include "vorn/client/helpers/chat_helper.h"
#include "vorn/client/helpers/engineer_helper.h"
#include "vorn/client/helpers/loadout_helper.h"
#include "vorn/client/helpers/quick_chat_helper.h"
#include "vorn/client/helpers/team_shuffle_helper.h"
#include "vorn/client/session/client_game.h"

namespace Vorn {

namespace {

bool isModal(const HelperMenu* helper)
{
    return helper && helper->isModal();
}

}  // namespace

HelperManager::HelperManager(ClientGame* game)
    : mGame(game), mChatHelper(std::make_unique<ChatHelper>(game, this)),
      mQuickChatHelper(std::make_unique<QuickChatHelper>(game, this)),
      mLoadoutHelper(std::make_unique<LoadoutHelper>(game, this)),
      mEngineerHelper(std::make_unique<EngineerHelper>(game, this)),
      mTeamShuffleHelper(std::make_unique<TeamShuffleHelper>(game, this))
{}

// Must stand where the helper classes are complete, since the header only declares them and
// unique_ptr needs their destructors.
HelperManager::~HelperManager() = default;

HelperMenu* HelperManager::getHelper(HelperType type) const
{
    switch (type) {
    case ChatHelperType:
        return mChatHelper.get();
    case QuickChatHelperType:
        return mQuickChatHelper.get();
    case LoadoutHelperType:
        return mLoadoutHelper.get();
    case EngineerHelperType:
        return mEngineerHelper.get();
    case ShuffleTeamsHelperType:
        return mTeamShuffleHelper.get();
    }
    QOR_FAIL("Unknown helperType!");
}

void HelperManager::reset()
{
    // No onDeactivated and no undelaySpawn here, unlike in closeHelper.
    for (HelperMenu* helper : mHelperStack)
        helper->closeAtOnce();
    mHelperStack.clear();
    dropOffDeckHelper();
}

void HelperManager::idle(U32 timeDelta)
{
    for (HelperMenu* helper : mHelperStack)
        helper->idle(timeDelta);
    if (mOffDeckHelper)
        mOffDeckHelper->idle(timeDelta);
}

void HelperManager::render()
{
    for (HelperMenu* helper : mHelperStack)
        helper->render();
    if (mOffDeckHelper)
        mOffDeckHelper->render();
}

void HelperManager::openHelper(HelperType type, bool insertBelowTop)
{
    HelperMenu* helper = getHelper(type);
    // With two helpers open, insertBelowTop gives index 1, so the top one keeps the input; with
    // none open the index is 0 either way.
    if (!isOpen(type))
        mHelperStack.insert(mHelperStack.size() - (insertBelowTop && isHelperActive() ? 1 : 0), helper);
    // A helper reopened during its slide out would otherwise be both in the stack and off deck,
    // and get its time and drawing twice.
    if (mOffDeckHelper == helper)
        mOffDeckHelper = nullptr;

    helper->onActivated();
}

void HelperManager::activateChatHelper(ChatType chatType)
{
    // Opening comes first, because it runs onActivated, which starts the helper afresh; the chat
    // type is set after that.
    openHelper(ChatHelperType);
    mChatHelper->activate(chatType);
}

void HelperManager::exitHelper()
{
    // With no helper open this passes null, which is not in the stack, so closeHelper returns at
    // once.
    closeHelper(getActiveHelper());
}

void HelperManager::closeHelper(HelperMenu* helper)
{
    if (!mHelperStack.remove(helper))
        return;

    // The previous helper off deck must be finished before its place is taken, or it would be left
    // in the middle of its slide.
    dropOffDeckHelper();
    mOffDeckHelper = helper;
    helper->onDeactivated();

    // A player who is sitting out may chat without coming back.
    if (!isHelperActive() && helper->getType() != ChatHelperType)
        mGame->undelaySpawn();

    // Without a slide to wait for, the closing is completed here. onWidgetClosed empties the
    // off-deck place, so it has to come after the helper was put there.
    if (!helper->isClosing() || helper->getAnimationTime() == 0) {
        helper->closeAtOnce();
        helper->onWidgetClosed();
    }
}

void HelperManager::dropOffDeckHelper()
{
    if (mOffDeckHelper)
        mOffDeckHelper->closeAtOnce();
    mOffDeckHelper = nullptr;
}

void HelperManager::closeTeamShuffleHelper()
{
    closeHelper(mTeamShuffleHelper.get());
}

void HelperManager::quitEngineerHelper()
{
    // Bypasses closeHelper, so the helper does not go off deck and one that is sliding out there
    // is not disturbed.
    if (mHelperStack.remove(mEngineerHelper.get()))
        mEngineerHelper->closeAtOnce();
}

bool HelperManager::isHelperActive(HelperType type) const
{
    // Looks at the top only; isOpen also finds a helper that lies beneath another.
    return isHelperActive() && getActiveHelper()->getType() == type;
}

bool HelperManager::isMenuOpen() const
{
    return std::ranges::any_of(mHelperStack,
                               [](const HelperMenu* helper) { return helper->getType() != ChatHelperType; });
}

bool HelperManager::processInputCode(InputCode code)
{
    QOR_ASSERT(isHelperActive(), "Should be active!");
    return getActiveHelper()->processInputCode(code);
}

void HelperManager::onTextInput(char character)
{
    if (isHelperActive())
        getActiveHelper()->onTextInput(character);
}

void HelperManager::activateHelp(UIManager* uiManager) const
{
    if (isHelperActive())
        getActiveHelper()->activateHelp(uiManager);
}

bool HelperManager::isMovementDisabled() const
{
    return isHelperActive() && getActiveHelper()->isMovementDisabled();
}

bool HelperManager::allowsGameKeys() const
{
    // With no helper open the answer is yes, as isModal takes null for not modal.
    return !isModal(getActiveHelper());
}

F32 HelperManager::getFraction() const
{
    return isHelperActive() ? getActiveHelper()->getFraction() : 1;
}

void HelperManager::setEngineerEnabled(bool enabled)
{
    mLoadoutHelper->setEngineerEnabled(enabled);
}

void HelperManager::setSelectedEngineeredObject(U32 objectType)
{
    mEngineerHelper->setSelectedEngineeredObject(objectType);
}

void HelperManager::renderEngineeredItemDeploymentMarker(const Ship* ship) const
{
    if (ship && isOpen(EngineerHelperType))
        mEngineerHelper->renderEngineeredItemDeploymentMarker(*ship);
}

void HelperManager::redrawShuffle()
{
    // Players may come and go while the menu is closed, and then there is nothing to redraw.
    if (isOpen(ShuffleTeamsHelperType))
        mTeamShuffleHelper->shuffle();
}

}  // namespace Vorn
