/*
 * Fills in SDL's message box description once, in the constructor, so that show() only has to
 * display it.
 */
#include "vorn/media/gfx/alert_box.h"

#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

constexpr int Accepted = 1;
constexpr int Cancelled = 0;

}  // namespace

// Only pointers to the title and text are kept, so both must outlive the box. An Ok alert passes a
// count of 1, which hides Cancel.
AlertBox::AlertBox(Qor::AlertButtons kind, const char* title, const char* text)
    : mButtons{{
          {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Accepted, kind == Qor::AlertButtons::RetryCancel ? "Retry" : "OK"},
          {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Cancelled, "Cancel"},
      }},
      mData{SDL_MESSAGEBOX_INFORMATION,
            nullptr,
            title,
            text,
            kind == Qor::AlertButtons::Ok ? 1 : 2,
            mButtons.data(),
            nullptr}
{}

bool AlertBox::show() const
{
    Cursor::enableCursor();
    int chosen = Cancelled;
    // An SDL failure counts as a refusal.
    return SDL_ShowMessageBox(&mData, &chosen) == 0 && chosen == Accepted;
}

}  // namespace Vorn
