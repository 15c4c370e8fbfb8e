/*
 * Fills, hit-tests and draws a strip that holds either prototype objects or a list of plugins,
 * with one flag choosing which. The objects are built from a fixed table of slots and placed in
 * canvas units, so they stay where they are until the dock is populated again. Plugin rows have no
 * stored positions: drawing and hit testing both derive them from the same row constants and the
 * scroll offset. The strip's width depends on the mode, and its bounds, frame and mouse test all
 * rest on that width.
 */
#include "vorn/editor/editor_dock.h"

#include "vorn/core/geometry/intersections.h"
#include "vorn/editor/edit_operations.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/items/pickup_item.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/nexus_zone.h"
#include "vorn/game/modes/soccer_ball_item.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/terrain/loadout_zone.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/terrain/text_item.h"
#include "vorn/game/weapons/mine.h"
#include "vorn/game/weapons/spy_bug.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

#include <ranges>

namespace Vorn {
namespace {

constexpr S32 Margin = 15;
constexpr S32 ItemDockWidth = 50;
constexpr F32 CornerInset = 8;
constexpr F32 BackgroundAlpha = 0.7f;
constexpr S32 LabelSize = 9;
constexpr Point LabelBaseline(0, 5);
// Half the side of the square around an item's position that counts as a hit. Items sharing a row
// stand 20 apart, so their squares, 18 wide, do not meet.
constexpr F32 ItemHitRadius = 9;

constexpr F32 PluginRowsTop = 22.5f;
constexpr S32 PluginRowHeight = 20;
constexpr S32 PluginColumnGap = 30;

using Prototype = std::unique_ptr<QbObject>;

// Ignores the mode; it takes one only so that its instances fit the same function pointer in the
// slot table as the two makers below, which do choose by mode.
template <typename T>
Prototype make(GameTypeId)
{
    return std::make_unique<T>();
}

// A mode that is neither of the two named here gets a flag, so the slot is filled whatever the
// game.
Prototype makeObjective(GameTypeId mode)
{
    if (mode == GameTypeId::Soccer)
        return make<SoccerBallItem>(mode);
    return mode == GameTypeId::Core ? make<CoreItem>(mode) : make<FlagItem>(mode);
}

Prototype makeGoal(GameTypeId mode)
{
    return mode == GameTypeId::Nexus ? make<NexusZone>(mode) : make<GoalZone>(mode);
}

struct DockSlot
{
    Point pos;  ///< x from the middle of the dock
    Prototype (*create)(GameTypeId);
};

constexpr DockSlot DockSlots[] = {
    {{0, 35}, make<RepairItem>},      {{0, 70}, make<Spawn>},       {{0, 105}, make<ForceFieldProjector>},
    {{0, 140}, make<Turret>},         {{0, 175}, make<Teleporter>}, {{0, 210}, make<SpeedZone>},
    {{0, 245}, make<TextItem>},       {{0, 280}, makeObjective},    {{0, 315}, make<FlagSpawn>},
    {{-10, 350}, make<Mine>},         {{10, 350}, make<SpyBug>},    {{-10, 385}, make<Asteroid>},
    {{10, 385}, make<AsteroidSpawn>}, {{-10, 420}, make<TestItem>}, {{10, 420}, make<ResourceItem>},
    {{0, 445}, make<LoadoutZone>},    {{0, 470}, makeGoal},         {{0, 495}, make<PolyWall>},
    {{0, 530}, make<Zone>},
};

}  // namespace

EditorDock::EditorDock() : mDockWidth(ItemDockWidth) {}

// Defined here because the header only declares QbObject, and destroying the prototypes needs the
// complete type.
EditorDock::~EditorDock() = default;

void EditorDock::populateDock(Game* game, S32 team)
{
    clearItems();

    // On a canvas 800 wide the middle is 800 - 15 - 25 = 760, so a slot at -10 lands on 750.
    const Point middle(getCanvasWidth() - Margin - ItemDockWidth / 2, 0);
    for (const DockSlot& slot : DockSlots) {
        Prototype item = slot.create(game->getGameType()->getGameTypeId());
        // An item without any team also fails acceptsTeam, hence the test of hasTeam first. Only
        // an item that has a team but may not have this one falls back to team 0.
        const bool needsRealTeam = item->hasTeam() && !acceptsTeam(*item, team);
        item->prepareForDock(game, middle + slot.pos, needsRealTeam ? 0 : team);
        mDockPrototypes.push_back(std::move(item));
    }
}

void EditorDock::clearItems()
{
    // The dock owns the prototypes, so pointers handed out by getItems or the find methods dangle
    // from here on.
    mDockPrototypes.clear();
}

Vector<QbObject*> EditorDock::getItems() const
{
    Vector<QbObject*> items;
    for (const Prototype& item : mDockPrototypes)
        items.push_back(item.get());
    return items;
}

QbObject* EditorDock::findItemOfType(U8 typeNumber) const
{
    for (const Prototype& item : mDockPrototypes)
        if (item->getObjectTypeNumber() == typeNumber)
            return item.get();
    return nullptr;
}

void EditorDock::setTeam(S32 team)
{
    for (const Prototype& item : mDockPrototypes)
        if (acceptsTeam(*item, team))
            item->setTeam(team);
}

void EditorDock::setPlugins(Vector<PluginInfo> plugins)
{
    mPluginList = std::move(plugins);
    // The old offset could lie beyond the end of a shorter list.
    mPluginScrollOffset = 0;
    if (mShowsPlugins)
        mDockWidth = getPluginListWidth();
}

void EditorDock::toggleMode()
{
    mShowsPlugins = !mShowsPlugins;
    mDockWidth = mShowsPlugins ? getPluginListWidth() : ItemDockWidth;
}

void EditorDock::scrollPlugins(S32 rows)
{
    // The upper limit is negative when all plugins fit, so the bound of 0 has to be applied last.
    // With 30 plugins and 28 visible rows the offset stays within 0 to 2.
    mPluginScrollOffset = std::max(0, std::min(mPluginScrollOffset + rows, mPluginList.size() - countVisiblePlugins()));
}

Rect EditorDock::getBounds() const
{
    // The right edge is fixed and a wider dock grows to the left.
    return {Point(getCanvasWidth() - mDockWidth - Margin, Margin),
            Point(getCanvasWidth() - Margin, getCanvasHeight() - Margin)};
}

S32 EditorDock::getPluginListWidth() const
{
    S32 titleWidth = 0;
    S32 keyWidth = 0;
    for (const PluginInfo& plugin : mPluginList) {
        titleWidth = std::max(titleWidth, getStringWidth(LabelSize, plugin.title));
        keyWidth = std::max(keyWidth, getStringWidth(LabelSize, plugin.key));
    }
    // The gap includes the text inset of 8 at either side, which leaves 14 between the longest
    // title and the longest key.
    return titleWidth + keyWidth + PluginColumnGap;
}

S32 EditorDock::countVisiblePlugins() const
{
    // Whole rows only: a canvas 600 high gives 570 / 20 = 28.
    return (getCanvasHeight() - 2 * Margin) / PluginRowHeight;
}

QbObject* EditorDock::findDockItemUnderMouse(const Point& mouse) const
{
    if (mShowsPlugins)
        return nullptr;

    // Later items are drawn over earlier ones, so the search runs backwards to find the topmost.
    for (const Prototype& item : std::views::reverse(mDockPrototypes)) {
        const Point distance = mouse - item->getPos();
        if (std::abs(distance.x) < ItemHitRadius && std::abs(distance.y) < ItemHitRadius)
            return item.get();
    }

    // Outlines come second, so that an item near the mouse wins over a polygon that spreads
    // beneath it.
    for (const Prototype& item : mDockPrototypes)
        if (item->getGeomType() == GeomPolygon && polygonContainsPoint(*item->getOutline(), mouse))
            return item.get();
    return nullptr;
}

const PluginInfo* EditorDock::findPluginUnderMouse(const Point& mouse) const
{
    // Just above the first row the difference below would be negative and truncate to row 0, so
    // that strip is ruled out here.
    if (!mShowsPlugins || !contains(mouse) || mouse.y <= PluginRowsTop)
        return nullptr;

    // At y = 65 this is 42 / 20 = 2, the third visible row.
    const S32 row = static_cast<S32>(mouse.y - PluginRowsTop) / PluginRowHeight;
    const S32 index = mPluginScrollOffset + row;
    return row < countVisiblePlugins() && index < mPluginList.size() ? &mPluginList[index] : nullptr;
}

void EditorDock::renderDock(const Point& mouse, const QbObject* hoverItem) const
{
    const Rect box = getBounds();
    drawFilledFancyBox(box.min.x, box.min.y, box.max.x, box.max.y, CornerInset,
                       mShowsPlugins ? Colors::Blue40 : Colors::Red30, BackgroundAlpha,
                       contains(mouse) ? Colors::Yellow : Colors::White);

    if (mShowsPlugins)
        renderDockPlugins(findPluginUnderMouse(mouse));
    else
        renderDockItems(hoverItem);
}

void EditorDock::renderDockItems(const QbObject* hoverItem) const
{
    for (const Prototype& item : mDockPrototypes) {
        // Set for each item anew, since the label of the one before leaves the colour white.
        setGLColor(Colors::Gray75);
        item->renderDock();

        setGLColor(Colors::White);
        drawStringc(item->getDockLabelPos() + LabelBaseline, LabelSize, item->getOnDockName());
        if (item.get() == hoverItem)
            item->highlightDockItem();
    }
}

void EditorDock::renderDockPlugins(const PluginInfo* hovered) const
{
    constexpr F32 FrameInset = 5;
    constexpr F32 TextInset = 8;
    constexpr F32 TextDrop = 6;

    const Rect box = getBounds();
    // Fewer rows than fit are drawn when the list ends first.
    const S32 rows = std::min(countVisiblePlugins(), mPluginList.size() - mPluginScrollOffset);

    setGLColor(Colors::White);
    for (S32 row = 0; row < rows; ++row) {
        const PluginInfo& plugin = mPluginList[mPluginScrollOffset + row];
        const F32 top = PluginRowsTop + static_cast<F32>(row * PluginRowHeight);

        // Compares addresses, which works because the hovered plugin is a pointer into this same
        // list.
        if (&plugin == hovered)
            drawHollowRect(box.min.x + FrameInset, top, box.max.x - FrameInset, top + PluginRowHeight);
        drawString(box.min.x + TextInset, top + TextDrop, LabelSize, plugin.title);
        drawString(box.max.x - TextInset - getStringWidth(F32{LabelSize}, plugin.key), top + TextDrop, LabelSize,
                   plugin.key);
    }
}

}  // namespace Vorn
