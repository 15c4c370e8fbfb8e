/*
 * Draws the world as one player's client knows it, scaled to fit the whole level into the window.
 * A test calls revealWorld first if distant objects should show, because drawWorld takes only what
 * the client already has.
 */
#include "support/game/world_picture.h"

#include "vorn/game/terrain/barrier.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn::Test {
namespace {

constexpr Point WindowSize(1280, 960);
constexpr F32 Margin = 40;

}  // namespace

GamePictureTest::GamePictureTest() : CanvasTest(static_cast<S32>(WindowSize.x), static_cast<S32>(WindowSize.y))
{
    window.smoothLines();
}

void GamePictureTest::revealWorld(const HeadlessClient& player)
{
    for (QbObject* object : objects<QbObject>())
        if (object->isGhostable())
            connection(player).objectLocalScopeAlways(object);
    step(1000);
}

Picture GamePictureTest::drawWorld(HeadlessClient& player)
{
    Vector<QbObject*> visible = player.objects<QbObject>();
    // Stable, so objects with equal sort values keep their order.
    std::ranges::stable_sort(visible, {}, &QbObject::getRenderSortValue);
    Barrier::prepareRenderingGeometry(&player);

    return drawInWorld([&] {
        for (const S32 layer : {-1, 0, 1}) {
            for (QbObject* object : visible)
                object->renderLayer(layer);
            Barrier::renderEdges(layer, settings().getWallOutlineColor());
        }
    });
}

Picture GamePictureTest::drawInWorld(const std::function<void()>& drawing)
{
    Rect area = server().getWorldExtents();
    area.expand({Margin, Margin});
    // The tighter direction decides: an area of 2000 by 1000 gives 0.64 and 0.96, and 0.64 lets
    // both sides fit.
    const F32 scale = std::min(WindowSize.x / area.getWidth(), WindowSize.y / area.getHeight());

    return draw([&] {
        const MatrixScope view(WindowSize / 2 - area.getCenter() * scale, scale);
        drawing();
    });
}

}  // namespace Vorn::Test
