#pragma once

#include "vorn/core/base/point.h"

#include <functional>
#include <string>

namespace Vorn {

/// A label in a small box, which lights up under the pointer and can be clicked. It is measured in the current font.
class Button
{
public:
    Button(const Point& topLeft, std::string label, std::function<void()> action);

    /// Runs the action if the pointer is over the button.
    void click(const Point& pointer) const;
    void render(const Point& pointer) const;

private:
    Point getBottomRight() const;
    bool contains(const Point& point) const;

    Point mTopLeft;
    std::string mLabel;
    std::function<void()> mAction;
};

}  // namespace Vorn
