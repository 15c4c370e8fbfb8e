/*
 * Keeps the texts and key actions of a message box, draws it over the previous screen if asked to,
 * and on a key press closes it or runs the action registered for that key.
 */
#include "vorn/client/screens/error_message_screen.h"

#include "vorn/client/screens/ui_manager.h"

namespace Vorn {
namespace {

constexpr S32 MaxLines = 9;

}  // namespace

// Clears the key actions along with the texts, so that those of an earlier message cannot run for
// the next one.
void AbstractMessageUserInterface::reset()
{
    mBox = {};
    mTitle.clear();
    mMessage.clear();
    mInstruction.clear();
    mKeyRegistrations.clear();
    mDrawScreenBelow = true;
}

void AbstractMessageUserInterface::setTitle(const std::string& title)
{
    mTitle = title;
    mBox.setTitle(title, getInputCodeManager());
}

void AbstractMessageUserInterface::setInstr(const std::string& instruction)
{
    mInstruction = instruction;
    mBox.setInstruction(instruction, getInputCodeManager());
}

void AbstractMessageUserInterface::setMessage(const std::string& message)
{
    mMessage = message;
    mBox.setMessage(message, getInputCodeManager(), MaxLines);
}

void AbstractMessageUserInterface::registerKeyDown(InputCode code, std::function<void()> action)
{
    // A second action for the same key replaces the first.
    mKeyRegistrations[code] = std::move(action);
}

void AbstractMessageUserInterface::quit()
{
    getUIManager()->reactivatePrevUI();
}

void AbstractMessageUserInterface::render()
{
    if (mDrawScreenBelow)
        getUIManager()->renderPrevUI(this);
    mBox.render();
}

bool AbstractMessageUserInterface::onKeyDown(InputCode code)
{
    // The base class and then Escape come before the registered keys, so an action for a key that
    // either of them takes is not reached.
    if (UserInterface::onKeyDown(code))
        return true;

    if (code == InputCode::Escape) {
        quit();
        return true;
    }

    const auto registered = mKeyRegistrations.find(code);
    if (registered == mKeyRegistrations.end())
        return false;

    // A copy runs, because the action may fill this screen anew.
    std::function<void()>(registered->second)();
    return true;
}

}  // namespace Vorn
