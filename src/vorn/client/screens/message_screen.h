#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/timer.h"

#include <array>

namespace Vorn {

/// A few centred lines over the screen below, until a key is pressed or, given a display time, until they have faded.
/// Whoever uses it resets it, fills it and activates it.
class MessageUserInterface : public UserInterface
{
public:
    static constexpr S32 MaxLines = 9;

    explicit MessageUserInterface(ClientGame* game);

    void reset();
    /// Pale red lines with neither box nor title, which fade by themselves.
    void setNoticeStyle();
    /// Lines are counted from 1.
    void setMessage(S32 line, std::string text);
    void setTitle(std::string title) { mTitle = std::move(title); }
    void setSize(S32 width, S32 height);
    /// 0 keeps the message until a key is pressed.
    void setFadeTime(U32 timeMs) { mFadeTime = timeMs; }

    void quit();

    void render() override;
    void idle(U32 timeDelta) override;
    void onActivate() override;
    bool onKeyDown(InputCode code) override;

private:
    F32 getAlpha() const;

    std::string mTitle;
    std::array<std::string, MaxLines> mLines;
    S32 mWidth = 0;
    S32 mHeight = 0;
    U32 mFadeTime = 0;
    Timer mFadeTimer;
    bool mBox = true;
    Color mColor;
};

}  // namespace Vorn
