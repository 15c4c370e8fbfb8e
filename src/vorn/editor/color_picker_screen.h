#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/point.h"

namespace Vorn {

/// Chooses a colour from a hexagon of hues and bars for brightness, red, green and blue. It works on a copy, which the
/// screen that opened it receives through `onColorPicked`, unless the user cancels.
class UIColorPicker : public UserInterface
{
public:
    using UserInterface::UserInterface;

    const Color& getColor() const { return mColor; }
    void setColor(const Color& color);

    void onActivate() override;
    void onReactivate() override { onActivate(); }
    void render() override;

    bool onKeyDown(InputCode code) override;
    void onKeyUp(InputCode code) override;
    void onMouseMoved() override;

private:
    enum class Drag
    {
        Nothing,
        Hexagon,
        BrightnessBar,
        RedBar,
        GreenBar,
        BlueBar,
    };

    void pressAt(const Point& position);
    void accept();

    Color mColor = Colors::White;
    Drag mDrag = Drag::Nothing;
};

}  // namespace Vorn
