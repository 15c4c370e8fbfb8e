/*
 * Lays out the names of a loadout's weapons and modules as a row of boxes and draws it, coloured
 * by use. layOut settles the horizontal positions alone; getWidth takes the strip's extent from
 * them, and renderLoadout adds the height that the scroller gives. newLoadoutHasArrived keeps the
 * replaced loadout, which render scrolls out while the current one comes in.
 */
#include "vorn/client/helpers/loadout_indicator.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn::UI {

namespace {

constexpr U32 ScrollMs = 200;

constexpr S32 StripLeft = 10;
constexpr S32 StripTop = 10;
constexpr S32 BoxHeight = 22;
constexpr S32 BoxCorner = 3;
constexpr S32 BoxGap = 5;
constexpr S32 GapBeforeModules = 20;

constexpr S32 FontSize = 15;
constexpr S32 TextPadding = 5;
constexpr S32 TextTop = 2;

constexpr Color InUseColor = Colors::Red80;
constexpr Color IdleColor = Colors::Green80;

struct Box
{
    std::string label;
    Color color;
    S32 left;
    S32 right;
};

// The order of the tests ranks the states: an active secondary shows even on a module that is
// always on, and an always-on module is yellow whether or not its primary is active.
Color getModuleColor(const LoadoutTracker& loadout, ShipModule module)
{
    const ModuleInfo& info = ModuleInfo::getModuleInfo(module);
    if (info.hasSecondary && loadout.isModuleSecondaryActive(module))
        return Colors::Orange67;
    if (info.primaryUseType == ModuleUseType::AlwaysOn)
        return Colors::Yellow;
    return loadout.isModulePrimaryActive(module) ? InUseColor : IdleColor;
}

/// The numbers come from the server, so a slot may hold one that means nothing. It gets no box.
Vector<Box> layOut(const LoadoutTracker& loadout)
{
    Vector<Box> boxes;
    if (!loadout.isValid())
        return boxes;

    S32 x = StripLeft;
    const auto addBox = [&](const char* name, const Color& color) {
        const std::string label = toLowerCase(name);
        // Measured in the font context that renderLoadout draws with, and after the change to
        // lower case. A label 40 wide makes a box of 40 + 2 * 5 = 50, from 10 to 60, and the next
        // box starts at 65.
        const S32 width = getStringWidthInContext(LoadoutIndicatorContext, FontSize, label) + 2 * TextPadding;
        boxes.push_back({label, color, x, x + width});
        x += width + BoxGap;
    };

    for (U32 slot = 0; slot < ShipWeaponCount; slot++)
        if (const WeaponType weapon = loadout.getWeapon(slot); weapon >= 0 && weapon < WeaponCount)
            addBox(WeaponInfo::getWeaponInfo(weapon).name, loadout.isWeaponActive(slot) ? InUseColor : IdleColor);

    // The last weapon box has already added BoxGap, so the two groups stand 5 + 20 = 25 apart.
    x += GapBeforeModules;

    for (U32 slot = 0; slot < ShipModuleCount; slot++)
        if (const ShipModule module = loadout.getModule(slot); module >= 0 && module < ModuleCount)
            addBox(ModuleInfo::getModuleInfo(module).name, getModuleColor(loadout, module));

    return boxes;
}

void renderLoadout(const LoadoutTracker& loadout, S32 top)
{
    FontContextScope font(LoadoutIndicatorContext);
    for (const Box& box : layOut(loadout)) {
        setGLColor(box.color);
        drawString(box.left + TextPadding, top + TextTop, FontSize, box.label);
        drawHollowFancyBox(box.left, top, box.right, top + BoxHeight, BoxCorner);
    }
}

}  // namespace

LoadoutIndicator::LoadoutIndicator() : AToBScroller(ScrollMs) {}

void LoadoutIndicator::reset()
{
    // Both are cleared, so the old loadout does not scroll out after a reset.
    mCurrLoadout.resetLoadout();
    mPrevLoadout.resetLoadout();
    resetScrollTimer();
}

bool LoadoutIndicator::newLoadoutHasArrived(const LoadoutTracker& loadout)
{
    // Copied first, as update changes mCurrLoadout. If no weapon or module differs, mPrevLoadout
    // and a scroll under way are left alone.
    const LoadoutTracker shown = mCurrLoadout;
    if (!mCurrLoadout.update(loadout))
        return false;

    mPrevLoadout = shown;
    resetScrollTimer();
    return true;
}

S32 LoadoutIndicator::getWidth() const
{
    const Vector<Box> boxes = layOut(mCurrLoadout);
    // The gap after the last box is not part of the width: a last box from 65 to 115 gives 105.
    return boxes.empty() ? 0 : boxes.back().right - StripLeft;
}

void LoadoutIndicator::render(const ClientGame* game, S32 drop, const CanvasBand& covered)
{
    const S32 stripTop = StripTop + drop;
    // With no drop the band tested runs from 9 to 32, which takes in one row above the boxes.
    if (covered.overlaps({stripTop - 1, stripTop + BoxHeight}))
        return;

    const auto mode = game->getSettings()->getIniSettings()->settings.getValue<DisplayMode>("WindowMode");

    if (const auto top = prepareToRenderFromDisplay(mode, stripTop - 1, BoxHeight, BoxHeight)) {
        renderLoadout(mPrevLoadout, *top);
        doneRendering();
    }

    renderLoadout(mCurrLoadout, prepareToRenderToDisplay(mode, stripTop, BoxHeight - 1, BoxHeight - 1));
    doneRendering();
}

}  // namespace Vorn::UI
