#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/timer.h"

#include <optional>
#include <span>

namespace Vorn {

/// An action that the player can bind.
struct KeyDefMenuItem
{
    const char* text;
    BindingName binding;
    const char* help = "";
};

/// Binds keys and buttons to the actions of the current input mode, which it lists in two columns. A binding takes
/// effect at once, and leaving writes the settings file.
class KeyDefMenuUserInterface : public UserInterface
{
public:
    using UserInterface::UserInterface;

    const KeyDefMenuItem& getSelectedItem() const { return mItems[mSelectedIndex]; }
    bool isCapturing() const { return mCapturingIndex.has_value(); }
    /// Whether another action of the list has the same key.
    bool isDuplicateBinding(S32 index) const;

    void render() override;
    void idle(U32 timeDelta) override;
    void onActivate() override;
    bool onKeyDown(InputCode code) override;
    void onMouseMoved() override;

private:
    void setColumns(std::span<const KeyDefMenuItem> left, std::span<const KeyDefMenuItem> right);
    bool isInLeftColumn(S32 index) const { return index < mFirstColumnItemCount; }
    S32 getRowCount() const { return std::max(mFirstColumnItemCount, mItems.size() - mFirstColumnItemCount); }

    void capture(InputCode code);
    void refuse(const char* message);
    bool navigate(InputCode code);
    void moveSelectionTo(S32 index);
    void chooseRowUnderPointer();
    bool isOnLeftSide(F32 x) const;
    S32 getIndexInOtherColumn() const;

    void renderHeader() const;
    void renderRow(S32 index) const;
    void renderHints() const;

    Vector<KeyDefMenuItem> mItems;  ///< The left column, then the right.
    S32 mFirstColumnItemCount = 0;
    S32 mSelectedIndex = 0;
    std::optional<S32> mCapturingIndex;  ///< The row that waits for its new key.
    bool mForJoystick = false;
    Timer mErrorMessageTimer;
    const char* mErrorMessage = "";
};

}  // namespace Vorn
