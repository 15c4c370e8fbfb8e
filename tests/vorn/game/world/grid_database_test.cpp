#include "vorn/game/world/grid_database.h"

#include "support/core/shapes.h"
#include "vorn/game/world/item.h"
#include "vorn/game/world/zone.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

/// A circle of any type number.
class Disc : public Item
{
public:
    Disc(U8 type, const Point& pos, F32 radius) : Item(radius)
    {
        mObjectTypeNumber = type;
        setPos(pos);
    }

    void markDeleted() { mObjectTypeNumber = DeletedTypeNumber; }
};

class GridDatabaseTest : public ::testing::Test
{
protected:
    Disc* add(const Point& pos, F32 radius = 10, U8 type = TestItemTypeNumber)
    {
        auto* disc = new Disc(type, pos, radius);
        disc->addToDatabase(&database);
        return disc;
    }

    Vector<Disc*> in(const Rect& area) const { return database.query<Disc>(isAnyObjectType, area); }

    GridDatabase database{false};
};

TEST_F(GridDatabaseTest, AreaQueryReturnsWhatOverlapsOnceEach)
{
    Disc* huge = add({0, 0}, 40000);
    Disc* near = add({256, 256});
    add({256 + 4096, 256});  // shares the buckets of `near`

    EXPECT_EQ(in({{256, 256}, 5}), (Vector<Disc*>{near, huge}));
    EXPECT_EQ(in({266, 250, 300, 260}), Vector<Disc*>{huge}) << "touching is not overlapping";
    EXPECT_EQ(in({{256, 256}, 0}).size(), 2);
    EXPECT_EQ(in({{0, 0}, 9000}).size(), 3);
}

TEST_F(GridDatabaseTest, SameQueryLeavesOutWhatWasAlreadyFound)
{
    add({0, 0});
    add({100, 0});

    GridDatabase::ObjectList found;
    database.findObjects(isAnyObjectType, found, Rect({0, 0}, 20));
    database.findObjects(isAnyObjectType, found, Rect({0, 0}, 200), true);

    EXPECT_EQ(found.size(), 2);
}

TEST_F(GridDatabaseTest, MovedObjectIsFoundOnlyAtItsNewPlace)
{
    Disc* disc = add({0, 0});

    for (const F32 x : {-300.0f, 3e38f, std::nanf(""), 700.0f})
        disc->setPos({x, 0});

    EXPECT_TRUE(in({{0, 0}, 400}).empty());
    EXPECT_EQ(in({{700, 0}, 1}), Vector<Disc*>{disc});
}

TEST_F(GridDatabaseTest, FlagMarkedDeletedStillLeavesTheFlagList)
{
    Disc* flag = add({0, 0}, 10, FlagTypeNumber);
    flag->markDeleted();
    EXPECT_TRUE(database.query(FlagTypeNumber).empty());

    flag->removeFromDatabase(true);

    EXPECT_EQ(database.getObjectCount(FlagTypeNumber), 0);
}

TEST_F(GridDatabaseTest, LineOfSightStopsAtTheNearestEnabledObject)
{
    auto* square = new Zone;
    square->setGeom(Vorn::Test::box(200, -50, 300, 50));
    square->onGeomChanged();
    square->addToDatabase(&database);
    Disc* disc = add({110, 0});

    F32 time = 0;
    Point normal;
    EXPECT_EQ(database.findObjectLOS(isAnyObjectType, ActualState, {0, 0}, {400, 0}, time, normal), disc);
    EXPECT_FLOAT_EQ(time, 0.25f);
    EXPECT_EQ(normal, Point(-1, 0));

    disc->disableCollision();
    EXPECT_EQ(database.findObjectLOS(isAnyObjectType, ActualState, {0, 0}, {400, 0}, time, normal), square);
    EXPECT_FLOAT_EQ(time, 0.5f);

    EXPECT_EQ(database.findObjectLOS(isAnyObjectType, ActualState, {0, 0}, {150, 0}, time, normal), nullptr);
    EXPECT_EQ(time, 1);
}

}  // namespace
}  // namespace Vorn
