/*
 * Scrolls the credits up under a fixed logo and closes the screen when they are done.
 * `CreditsScroller` keeps the position of each section, and `advance` moves them and reports the
 * end after a final hold. The screen starts the splash on top of itself when activated, and
 * `onReactivate` closes it at once if the splash was skipped. Otherwise `idle` drives the scroller
 * until it finishes or a key ends it.
 */
#include "vorn/client/screens/credits_screen.h"

#include "vorn/client/screens/splash_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/catalog/version.h"
#include "vorn/media/art/logo_art.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr S32 TextSize = 25;
constexpr S32 LineStep = 45;
constexpr S32 SectionGap = 100;
constexpr F32 LogoBandHeight = 150;
// A step of 16 ms moves the text by 2 units, so it rises 125 units a second.
constexpr F32 MsPerUnit = 8;
constexpr S32 HoldMs = 4000;

constexpr const char* Contributors = "The Quarkblitz contributors";

const std::initializer_list<const char*> creditsText[] = {
    {"Developed by:", Contributors},
    {"Small ships, bright lines, fast friends"},
    {"Mac support:", Contributors},
    {"Linux support:", Contributors},
    {"Level contributions:", Contributors},
    {"Bot development:", Contributors},
    {"Web development:", Contributors},
    {"Testing and ideas:", Contributors},
    {"Built with:", "SDL and OpenGL", "OpenAL, ALURE, Ogg Vorbis and Speex", "Lua", "LibTomCrypt and LibTomMath",
     "Clipper, CGAL and Boost", "SQLite", "libpng, stb_truetype and FreeType", "The Hershey fonts",
     "The fonts Play, Jura and Noto Mono", "Font Awesome", "The X11 font Fixed"},
    {"Music:", "Composed and synthesised for Quarkblitz"},
    {"Join us", "at", GameWebAddress},
};

}  // namespace

CreditsScroller::CreditsScroller() : mHoldTime(HoldMs)
{
    for (const auto& section : creditsText)
        mCredits.push_back({.lines = {section.begin(), section.end()}});
    resetPosition();
}

void CreditsScroller::resetPosition()
{
    // The first section starts at the foot of the canvas. At a height of 600, a first section of
    // two lines puts the second at 600 + 2 * 45 + 100 = 790.
    S32 y = getCanvasHeight();
    for (CreditsInfo& section : mCredits) {
        section.pos = F32(y);
        y += LineStep * section.lines.size() + SectionGap;
    }
}

bool CreditsScroller::advance(U32 timeDelta, bool isMusicPlaying)
{
    // The scroll ends when all but the last section have gone under the logo.
    const CreditsInfo& lastToLeave = mCredits[mCredits.size() - 2];
    // The last section then stands one gap below the logo, at about 150 + 100 = 250, and stays
    // there during the hold. Looking at the last section but one requires at least two sections.
    if (lastToLeave.pos + F32(LineStep * lastToLeave.lines.size()) <= LogoBandHeight)
        return hold(timeDelta, isMusicPlaying);

    for (CreditsInfo& section : mCredits)
        section.pos -= F32(timeDelta) / MsPerUnit;
    // Music heard before this section comes into view makes the hold last until the music stops.
    if (isMusicPlaying && lastToLeave.pos > F32(getCanvasHeight()))
        mWaitForMusic = true;
    return false;
}

bool CreditsScroller::hold(U32 timeDelta, bool isMusicPlaying)
{
    mHoldTime -= static_cast<S32>(timeDelta);
    // When waiting for music, the hold time does not count: if the music has already ended, the
    // first call finishes. Otherwise the hold ends once more than 4000 ms have passed.
    if (mWaitForMusic ? isMusicPlaying : mHoldTime >= 0)
        return false;

    mWaitForMusic = false;
    mHoldTime = HoldMs;
    return true;
}

void CreditsScroller::render() const
{
    setGLColor(Colors::White);
    for (const CreditsInfo& section : mCredits)
        for (S32 i = 0; i < section.lines.size(); ++i)
            drawCenteredString(static_cast<S32>(section.pos) + LineStep * i, TextSize, section.lines[i]);

    // The black band must come after the text and before the logo, so that lines vanish beneath
    // it.
    drawFilledRect(0, 0, F32(getCanvasWidth()), LogoBandHeight, Colors::Black);
    renderLogoAndVersion();
}

void CreditsUserInterface::onActivate()
{
    mScroller.resetPosition();
    getUIManager()->activate<SplashUserInterface>();
}

void CreditsUserInterface::onReactivate()
{
    if (getUIManager()->getUI<SplashUserInterface>()->wasSkipped())
        quit();
}

void CreditsUserInterface::idle(U32 timeDelta)
{
    if (mScroller.advance(timeDelta, SoundSystem::isMusicPlaying()))
        quit();
}

bool CreditsUserInterface::onKeyDown(InputCode code)
{
    if (UserInterface::onKeyDown(code))
        return true;

    quit();
    return false;
}

void CreditsUserInterface::quit()
{
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
