#include "vorn/game/items/test_item.h"

#include "vorn/core/geometry/polygon.h"
#include "vorn/media/art/item_art.h"

namespace Vorn {
namespace {

constexpr F32 Radius = 60;
constexpr F32 Mass = 4;
constexpr S32 Corners = 7;
constexpr S32 DockSize = 8;

}  // namespace

QOR_IMPLEMENT_CLASS(TestItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

TestItem::TestItem() : MoveItem({}, true, Radius, Mass)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(TestItemTypeNumber);
    TestItem::updateOutline();
}

TestItem* TestItem::clone() const
{
    return new TestItem(*this);
}

void TestItem::updateOutline()
{
    mOutline.clear();
    makePointsOnCircle(getRenderPos(), Corners, getRadius(), 0, mOutline);
}

void TestItem::renderItem(const Point&)
{
    renderTestItem(mOutline);
}

void TestItem::renderDock()
{
    renderTestItemDock(getActualPos(), DockSize);
}

const char* TestItem::getEditorHelpString() const
{
    return "Bouncy object that floats around and gets in the way.";
}

}  // namespace Vorn
