#pragma once

#include "vorn/client/screens/user_interface.h"

namespace Vorn {

/// Shows what the client is running with, on three pages: input and connection, folders, and hosting. It changes
/// nothing, and never shows a password.
class DiagnosticUserInterface : public UserInterface
{
public:
    using UserInterface::UserInterface;

    S32 getPage() const { return mPage; }

    void render() override;
    void onActivate() override { mPage = 0; }
    bool onKeyDown(InputCode code) override;

private:
    void turnPage();
    void quit() const;

    S32 mPage = 0;
};

}  // namespace Vorn
