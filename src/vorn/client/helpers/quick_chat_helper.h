#pragma once

#include "vorn/client/helpers/helper_menu.h"

namespace Vorn {

struct QuickChatNode;

/// Sends a canned message, or runs a canned command, with a few key presses. It walks `gQuickChatTree`: picking a
/// group lists its messages.
class QuickChatHelper : public HelperMenu
{
public:
    using HelperMenu::HelperMenu;

    HelperType getType() const override { return QuickChatHelperType; }
    void onActivated() override;
    void render() override;
    bool processInputCode(InputCode code) override;

    /// Top first.
    const OverlayMenuItems& getMenuItems() const { return mMenuItems; }

private:
    OverlayMenuItem makeMenuItem(const QuickChatNode& node) const;
    /// Lists the children of that node.
    void updateChatMenuItems(S32 nodeIndex);
    void send(const QuickChatNode& message) const;

    S32 mCurrentNode = 0;
    OverlayMenuItems mMenuItems;
    OverlayMenuItems mPrevMenuItems;
};

}  // namespace Vorn
