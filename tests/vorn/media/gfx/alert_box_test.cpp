/*
 * Builds an alert of each of three button kinds and reads back the SDL message box description it
 * holds, without showing it. The title and message must come through unchanged, and the buttons
 * must keep their reading order.
 */
#include "vorn/media/gfx/alert_box.h"

#include "vorn/core/base/types.h"

#include <gtest/gtest.h>

#include <span>

namespace Vorn {
namespace {

using enum Qor::AlertButtons;

TEST(AlertBoxTest, EveryAlertShowsTheInformationIconAndEnterChoosesItsFirstButton)
{
    const std::pair<Qor::AlertButtons, Vector<std::string>> cases[] = {
        {Ok, {"OK"}},
        {OkCancel, {"OK", "Cancel"}},
        {RetryCancel, {"Retry", "Cancel"}},
    };
    for (const auto& [kind, labels] : cases) {
        const AlertBox box(kind, "Fatal: (ship.cpp: 120)", "Out of fuel");
        const SDL_MessageBoxData& data = box.getData();

        EXPECT_EQ(data.flags, SDL_MESSAGEBOX_INFORMATION) << labels[0];
        EXPECT_STREQ(data.title, "Fatal: (ship.cpp: 120)");
        EXPECT_STREQ(data.message, "Out of fuel");
        Vector<std::string> shown;
        for (const SDL_MessageBoxButtonData& button : std::span(data.buttons, data.numbuttons))
            shown.push_back(button.text);
        EXPECT_EQ(shown, labels);
        // Enter belongs to the first array entry whatever its label, so it means Retry in a
        // RetryCancel box.
        EXPECT_EQ(data.buttons[0].flags, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
    }
}

}  // namespace
}  // namespace Vorn
