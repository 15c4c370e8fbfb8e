#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/client/widgets/message_box.h"

#include <functional>
#include <map>

namespace Vorn {

/// A message box over the screen that it was opened from. Esc closes it. Whoever uses it resets it, fills it and
/// activates it; `UIManager::displayMessageBox` does all three.
class AbstractMessageUserInterface : public UserInterface
{
public:
    using UserInterface::UserInterface;

    void reset();
    void setTitle(const std::string& title);
    void setInstr(const std::string& instruction);
    /// What does not fit in nine lines is cut off.
    void setMessage(const std::string& message);
    /// The action decides for itself whether to close the box.
    void registerKeyDown(InputCode code, std::function<void()> action);
    void setDrawScreenBelow(bool draw) { mDrawScreenBelow = draw; }

    /// The texts as they were given.
    const std::string& getTitle() const { return mTitle; }
    const std::string& getMessage() const { return mMessage; }
    const std::string& getInstr() const { return mInstruction; }

    void quit();

    void render() override;
    bool onKeyDown(InputCode code) override;

private:
    UI::MessageBox mBox;
    std::string mTitle;
    std::string mMessage;
    std::string mInstruction;
    std::map<InputCode, std::function<void()>> mKeyRegistrations;
    bool mDrawScreenBelow = true;
};

/// The one box in which the client shows errors and notices. It leaves the window as it finds it.
class ErrorMessageUserInterface : public AbstractMessageUserInterface
{
public:
    using AbstractMessageUserInterface::AbstractMessageUserInterface;

    bool inheritsScreenMode() const override { return true; }
};

}  // namespace Vorn
