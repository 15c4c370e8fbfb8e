/*
 * Draws one object of nearly every terrain kind and checks, cell by cell, which of them leave lit
 * pixels. The fixture hosts a level laid out on a canvas of four by three cells and joins one
 * player. One test then draws the client's objects as in play, the other the fixture's own objects
 * through their editor rendering. Both leave ships out and save the picture before checking it.
 */
#include "support/game/world_picture.h"
#include "support/media/shipped_fonts.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/wall_item.h"

namespace Vorn::Test {
namespace {

class TerrainRenderTest : public GamePictureTest
{
protected:
    /// Each object has a cell of its own on the canvas.
    static constexpr F32 CellSize = 200;

    void SetUp() override
    {
        host("GameType 10 8\nTeam Blue 0 0.4 1\nSpawn 0 700 500\n"
             "BarrierMaker 20 30 30 160 30 160 160\nPolyWall 100 20 130 20 130 120 40 160\n"
             "GoalZone 0 220 30 380 30 380 170 220 170\nLoadoutZone -1 420 30 580 30 580 170 420 170\n"
             "SlipZone 620 30 780 30 780 170 620 170\nTeleporter 100 300 170 380\nSpeedZone 250 330 350 270\n"
             "TextItem -1 420 330 580 280 20 Hello\nLineItem 0 2 620 220 780 300 620 380\n"
             "AsteroidSpawn 100 500 3\nFlagSpawn 0 300 500\nTextItem -2 420 500 580 500 20 Hidden\n");
        player = &join("Ann");
        settle();
        loadShippedFonts();
    }

    static S32 litInCell(const Picture& picture, S32 cell)
    {
        // Cells run along x first: cell 9 is column 9 % 4 = 1, row 9 / 4 = 2, so its corner is
        // (200, 400).
        const Point corner = Point(cell % 4, cell / 4) * CellSize;
        return picture.countLit(Rect(corner, corner + Point(CellSize - 1, CellSize - 1)));
    }

    // The level's one Spawn is at (700, 500), so a ship standing there would light cell 11, which
    // must stay dark in play.
    static Vector<QbObject*> withoutShips(Vector<QbObject*> objects)
    {
        objects.eraseIf([](const QbObject* object) { return isShipType(object->getObjectTypeNumber()); });
        return objects;
    }

    HeadlessClient* player = nullptr;
};

TEST_F(TerrainRenderTest, PlayerSeesAllButSpawnPointsAndOtherTeamsText)
{
    const Picture picture = draw([this] {
        for (const S32 layer : {-1, 0, 1}) {
            for (QbObject* object : withoutShips(player->objects<QbObject>()))
                object->renderLayer(layer);
            Barrier::renderEdges(layer, Colors::Blue);
        }
    });
    picture.save("terrain_in_play");

    for (S32 cell = 0; cell < 12; ++cell)
        EXPECT_EQ(litInCell(picture, cell) > 0, cell <= 8) << "cell " << cell;
}

TEST_F(TerrainRenderTest, EditorShowsEverything)
{
    const Picture picture = draw([this] {
        for (QbObject* object : withoutShips(objects<QbObject>()))
            if (!isWallType(object->getObjectTypeNumber()))
                object->renderEditor(1, false);

        // The loop above skips walls, so this item, with the points of the level's BarrierMaker,
        // is what lights cell 0.
        WallItem wall;
        wall.setGeom({{30, 30}, {160, 30}, {160, 160}});
        wall.renderEditor(1, false);
    });
    picture.save("terrain_in_editor");

    for (S32 cell = 0; cell < 12; ++cell)
        EXPECT_GT(litInCell(picture, cell), 0) << "cell " << cell;
}

}  // namespace
}  // namespace Vorn::Test
