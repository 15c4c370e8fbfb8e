#pragma once

#include "qor/base/platform.h"

#include <SDL_messagebox.h>

#include <array>

namespace Vorn {

/// A modal alert as SDL shows it: the information icon, and OK, OK and Cancel, or Retry and Cancel. The first button
/// is the one that Enter chooses.
class AlertBox
{
public:
    AlertBox(Qor::AlertButtons kind, const char* title, const char* text);
    // The description points at the buttons within.
    AlertBox(const AlertBox&) = delete;
    AlertBox& operator=(const AlertBox&) = delete;

    const SDL_MessageBoxData& getData() const { return mData; }

    /// Shows the mouse pointer and the alert, and waits for it; true when the user chose the first button.
    bool show() const;

private:
    std::array<SDL_MessageBoxButtonData, 2> mButtons;
    SDL_MessageBoxData mData;
};

}  // namespace Vorn
