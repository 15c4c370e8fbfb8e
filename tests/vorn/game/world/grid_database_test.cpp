#include "vorn/game/world/grid_database.h"

#include "support/core/shapes.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/world/item.h"
#include "vorn/game/world/zone.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <set>

namespace Vorn {
namespace {

/// A circle of any type number.
class Disc : public Item
{
public:
    Disc(U8 type, const Point& pos, F32 radius) : Item(radius)
    {
        setObjectTypeNumber(type);
        setPos(pos);
    }

    void markDeleted() { setObjectTypeNumber(DeletedTypeNumber); }
    void setType(U8 type) { setObjectTypeNumber(type); }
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

    // A search for a type that the database lacks is a search of its own, after which everything counts again.
    found.clear();
    database.findObjects(isAnyObjectType, found, Rect({0, 0}, 20));
    EXPECT_TRUE(database.query(FlagTypeNumber, Rect({0, 0}, 20)).empty());
    database.findObjects(isAnyObjectType, found, Rect({0, 0}, 20), true);
    EXPECT_EQ(found.size(), 2);
}

TEST_F(GridDatabaseTest, QueryThatContinuesASearchKeepsItsNumberEvenForAbsentTypes)
{
    add({0, 0});

    GridDatabase::ObjectList found;
    database.findObjects(isAnyObjectType, found, Rect({0, 0}, 20));
    EXPECT_TRUE(database.query<Disc>(isShipType, Rect({0, 0}, 20), true).empty());
    database.findObjects(isAnyObjectType, found, Rect({0, 0}, 20), true);

    EXPECT_EQ(found.size(), 1) << "the continued search met the disc again";
}

TEST_F(GridDatabaseTest, ObjectThatChangesDatabaseIsFiledUnderItsExtentThere)
{
    GridDatabase other{false};
    Disc* disc = add({0, 0});
    disc->removeFromDatabase(false);
    disc->setPos({5000, 3000});  // out of any database: cells far from those it had
    disc->addToDatabase(&other);
    EXPECT_EQ(other.query<Disc>(isAnyObjectType, Rect({5000, 3000}, 1)), Vector<Disc*>{disc});
    EXPECT_TRUE(other.query<Disc>(isAnyObjectType, Rect({0, 0}, 20)).empty());

    disc->setType(FlagTypeNumber);
    disc->setPos({5004, 3000});  // within the same cells
    EXPECT_EQ(other.query<Disc>(FlagTypeNumber, Rect({5000, 3000}, 1)), Vector<Disc*>{disc});
    EXPECT_TRUE(other.query<Disc>(FlagTypeNumber, Rect({0, 0}, 20)).empty());
    EXPECT_TRUE(in(Rect({0, 0}, 20)).empty());

    disc->setPos({-700, 0});  // to other cells
    EXPECT_EQ(other.query<Disc>(isAnyObjectType, Rect({-700, 0}, 1)), Vector<Disc*>{disc});
    EXPECT_TRUE(other.query<Disc>(isAnyObjectType, Rect({5000, 3000}, 20)).empty());
    disc->removeFromDatabase(true);
    EXPECT_TRUE(other.query<Disc>(isAnyObjectType, Rect({0, 0}, 1e6f)).empty());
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

TEST_F(GridDatabaseTest, ExtentsAreTakenFromTheFirstObjectOnward)
{
    const auto addWithExtent = [&](const Rect& extent) {
        Disc* disc = add({});
        disc->setExtent(extent);
        return disc;
    };
    Disc* first = addWithExtent({10, 10, 20, 20});
    Rect noNumber(0, 0, 5, 5);
    noNumber.min.x = std::nanf("");
    addWithExtent(noNumber);  // a bound that is no number counts only when it comes first
    addWithExtent({0, 0, 100, 100});
    EXPECT_EQ(database.getExtents(), Rect(0, 0, 100, 100));

    first->removeFromDatabase(true);

    EXPECT_TRUE(std::isnan(database.getExtents().min.x));
}

/// The table of buckets kept the plain way, one list a bucket, each with its newest object last; a search walks
/// each list whole and tests every object it meets.
class PlainGrid
{
public:
    void add(DatabaseObject* object) { link(object, object->getExtent()); }
    void remove(DatabaseObject* object) { unlink(object, object->getExtent()); }

    /// To be called before the object takes its new extent.
    void move(DatabaseObject* object, const Rect& newExtent)
    {
        if (cells(object->getExtent()) == cells(newExtent))
            return;
        unlink(object, object->getExtent());
        link(object, newExtent);
    }

    template <typename Test>
    Vector<DatabaseObject*> find(Test test, const Rect& area, const Vector<DatabaseObject*>& alreadyFound = {}) const
    {
        Vector<DatabaseObject*> found;
        forEachBucket(area, [&](S32 bucket) {
            const Vector<DatabaseObject*>& objects = mBuckets[bucket];
            for (S32 i = objects.size() - 1; i >= 0; --i) {
                DatabaseObject* object = objects[i];
                if (!found.contains(object) && !alreadyFound.contains(object) && object->getExtent().intersects(area) &&
                    test(object->getObjectTypeNumber()))
                    found.push_back(object);
            }
        });
        return found;
    }

private:
    static std::array<S32, 4> cells(const Rect& r)
    {
        const auto cell = [](F32 coordinate) { return saturatingCast<S32>(coordinate) >> 8; };
        return {cell(r.min.x), cell(r.min.y), cell(r.max.x), cell(r.max.y)};
    }

    template <typename Visit>
    static void forEachBucket(const Rect& r, Visit visit)
    {
        const auto [minX, minY, maxX, maxY] = cells(r);
        const auto last = [](S32 min, S32 max) { return static_cast<U32>(max - min) >= 16 ? min + 15 : max; };
        for (S32 x = minX; x <= last(minX, maxX); ++x)
            for (S32 y = minY; y <= last(minY, maxY); ++y)
                visit((x & 15) * 16 + (y & 15));
    }

    void link(DatabaseObject* object, const Rect& extent)
    {
        forEachBucket(extent, [&](S32 bucket) { mBuckets[bucket].push_back(object); });
    }

    void unlink(DatabaseObject* object, const Rect& extent)
    {
        forEachBucket(extent, [&](S32 bucket) { mBuckets[bucket].remove(object); });
    }

    std::array<Vector<DatabaseObject*>, 256> mBuckets;
};

/// The union of all extents, taken in list order from the first.
Rect unionOfExtents(const GridDatabase& database)
{
    const GridDatabase::ObjectList& all = *database.findObjects_fast();
    Rect extents = all.empty() ? Rect() : all.front()->getExtent();
    for (const DatabaseObject* object : all)
        extents.unionRect(object->getExtent());
    return extents;
}

/// Equal to the bit, so that -0 differs from 0 and a bound that is not a number equals itself.
bool isSameRect(const Rect& a, const Rect& b)
{
    const auto bits = [](const Rect& r) {
        return std::array{std::bit_cast<U32>(r.min.x), std::bit_cast<U32>(r.min.y), std::bit_cast<U32>(r.max.x),
                          std::bit_cast<U32>(r.max.y)};
    };
    return bits(a) == bits(b);
}

bool isOddType(U8 type)
{
    return type % 2 == 1;
}

/// A world that changes at random, searched at random, against the plain table and the plain union.
TEST_F(GridDatabaseTest, SearchesAndExtentsMatchThePlainWayAsObjectsComeMoveAndGo)
{
    constexpr std::array<U8, 6> Types{TestItemTypeNumber, FlagTypeNumber,    ShipTypeNumber,
                                      BulletTypeNumber,   BarrierTypeNumber, SpyBugTypeNumber};
    constexpr std::array<TestFunc, 6> Tests{isAnyObjectType,  isShipType,        isWallType,
                                            isProjectileType, isCollideableType, isOddType};

    std::mt19937 random(7);
    const auto draw = [&](S32 low, S32 high) { return std::uniform_int_distribution(low, high)(random); };
    // Coarse coordinates make ties between bounds common, and now and then one is -0, not a number or beyond the
    // range of cells.
    const auto coordinate = [&] {
        const S32 roll = draw(0, 60);
        if (roll == 0)
            return -0.0f;
        if (roll == 1)
            return std::nanf("");
        if (roll == 2)
            return std::array{-INFINITY, -2147483648.0f, -3e9f, 2147483520.0f, 2147483648.0f, INFINITY}[draw(0, 5)];
        return static_cast<F32>(draw(-40, 40) * 128);
    };
    const auto rectangle = [&] {
        Rect r;
        r.min.set(coordinate(), coordinate());
        const S32 shape = draw(0, 20);
        const F32 width = shape == 0 ? 0.0f : static_cast<F32>(draw(0, shape < 3 ? 6000 : 400));
        const F32 height = shape == 1 ? 0.0f : static_cast<F32>(draw(0, shape < 3 ? 6000 : 400));
        r.max.set(r.min.x + width, r.min.y + height);
        if (shape == 2)  // inverted
            std::swap(r.min, r.max);
        return r;
    };

    PlainGrid plain;
    Vector<Disc*> discs;
    const auto addDisc = [&] {
        auto* disc = new Disc(Types[draw(0, Types.size() - 1)], {}, 1);
        disc->setExtent(rectangle());
        disc->addToDatabase(&database);
        plain.add(disc);
        discs.push_back(disc);
    };
    for (S32 i = 0; i < 120; ++i)
        addDisc();

    for (S32 step = 0; step < 3000; ++step) {
        const S32 action = draw(0, 11);
        Disc* disc = discs.empty() ? nullptr : discs[draw(0, discs.size() - 1)];
        if (action == 0 || !disc) {
            addDisc();
        } else if (action == 1) {
            plain.remove(disc);
            discs.remove(disc);
            disc->removeFromDatabase(true);
        } else if (action == 10) {  // out and back in, at once, as the newest
            plain.remove(disc);
            discs.remove(disc);
            disc->removeFromDatabase(false);
            disc->addToDatabase(&database);
            plain.add(disc);
            discs.push_back(disc);
        } else if (action == 11) {  // a blast that takes many at once, from anywhere in the list
            for (S32 n = draw(1, 12); n > 0 && !discs.empty(); --n) {
                Disc* victim = discs[draw(0, discs.size() - 1)];
                plain.remove(victim);
                discs.remove(victim);
                victim->removeFromDatabase(true);
            }
        } else if (action == 2) {
            disc->setType(draw(0, 3) == 0 ? U8{DeletedTypeNumber} : Types[draw(0, Types.size() - 1)]);
        } else {
            // Mostly small steps, which keep to their cells or the bounds, and now and then a jump.
            Rect moved = disc->getExtent();
            if (action < 8 && !std::isnan(moved.min.x) && !std::isnan(moved.min.y)) {
                const Point delta(static_cast<F32>(draw(-3, 3) * 32), static_cast<F32>(draw(-3, 3) * 32));
                moved.min += delta;
                moved.max += delta;
            } else {
                moved = rectangle();
            }
            plain.move(disc, moved);
            disc->setExtent(moved);
        }

        const Rect area = rectangle();
        const TestFunc test = Tests[draw(0, Tests.size() - 1)];
        const U8 type = Types[draw(0, Types.size() - 1)];
        const Vector<U8> types{type, Types[draw(0, Types.size() - 1)], DeletedTypeNumber};

        GridDatabase::ObjectList byTest, byType, byTypes, again;
        database.findObjects(test, byTest, area);
        database.findObjects(type, byType, area);
        database.findObjects(types, byTypes, area);
        database.findObjects(test, again, area);
        database.findObjects(isAnyObjectType, again, rectangle(), true);

        ASSERT_EQ(byTest, plain.find(test, area)) << "step " << step;
        ASSERT_EQ(byType, plain.find([&](U8 t) { return t == type; }, area)) << "step " << step;
        ASSERT_EQ(database.query<DatabaseObject>(type, area), byType) << "step " << step;
        ASSERT_EQ(database.query<DatabaseObject>(test, area), byTest) << "step " << step;
        ASSERT_EQ(byTypes, plain.find([&](U8 t) { return types.contains(t); }, area)) << "step " << step;
        ASSERT_TRUE(std::ranges::equal(std::span(again).first(byTest.size()), byTest)) << "step " << step;
        ASSERT_EQ(database.getObjectCount(), discs.size()) << "step " << step;
        if (step % 7 == 0) {  // now and then, so that vacant places pile up in between
            ASSERT_TRUE(std::ranges::equal(*database.findObjects_fast(), discs)) << "step " << step;
            // The whole level in list order; flags and spy bugs come from lists of their own.
            if (type != FlagTypeNumber && type != SpyBugTypeNumber) {
                GridDatabase::ObjectList ofType, expected;
                database.findObjects(type, ofType);
                for (Disc* each : discs)
                    if (each->getObjectTypeNumber() == type)
                        expected.push_back(each);
                ASSERT_EQ(ofType, expected) << "step " << step;
            }
            ASSERT_TRUE(isSameRect(database.getExtents(), unionOfExtents(database))) << "step " << step;
        }
    }
}

/// Crowds of areas of 600 a side laid a unit apart, beside cell borders and beyond the 4096 units after which the
/// buckets repeat, with odd ones among them: a search of them all finds what searches of each in turn find.
TEST_F(GridDatabaseTest, SearchOfManyAreasFindsWhatSearchesOfEachInTurnFind)
{
    constexpr std::array<U8, 4> Types{TestItemTypeNumber, ShipTypeNumber, BarrierTypeNumber, SpyBugTypeNumber};
    constexpr std::array<TestFunc, 3> Tests{isAnyObjectType, isWallType, isOddType};

    std::mt19937 random(13);
    const auto draw = [&](S32 low, S32 high) { return std::uniform_int_distribution(low, high)(random); };
    const auto nearBorder = [&] {
        return static_cast<F32>(draw(-20, 20) * 256) +
               std::array{
                   0.0f, -1.0f, -0.5f, 0.5f, 1.0f, 300.0f, -300.0f, static_cast<F32>(draw(-256, 256))}[draw(0, 7)];
    };
    const auto oddRect = [&] {
        const std::array<Rect, 5> odd{Rect(Point(100, 100), Point(-100, -100)), Rect(Point(std::nanf(""), 0), 50),
                                      Rect(Point(3e9f, 0), Point(INFINITY, 10)),
                                      Rect(Point(-5000, -5000), Point(5000, 5000)),
                                      Rect(Point(256, 0), Point(256, 900))};
        return odd[draw(0, odd.size() - 1)];
    };

    for (S32 i = 0; i < 1500; ++i) {
        auto* disc = new Disc(Types[draw(0, Types.size() - 1)], {}, 1);
        const Point corner(nearBorder(), nearBorder());
        const S32 shape = draw(0, 30);
        Rect extent(corner, corner + Point(static_cast<F32>(draw(0, shape < 3 ? 3000 : 60)),
                                           static_cast<F32>(draw(0, shape < 3 ? 3000 : 60))));
        if (shape == 3 || shape == 4)  // no width, or reversed
            extent.max.x = extent.min.x - static_cast<F32>(shape == 3 ? 0 : draw(1, 500));
        if (shape == 5)
            extent = oddRect();
        disc->setExtent(extent);
        disc->addToDatabase(&database);
    }

    for (S32 layout = 0; layout < 400; ++layout) {
        Vector<Rect> areas;
        for (S32 crowd = draw(0, 6); crowd > 0; --crowd) {
            const Point centre(nearBorder(), nearBorder());
            const S32 side = draw(1, 4);
            for (S32 i = 0; i < side * side; ++i)
                areas.push_back(Rect(centre + Point(static_cast<F32>(i % side), static_cast<F32>(i / side)), 300));
            if (draw(0, 3) == 0)
                areas.push_back(areas[draw(0, areas.size() - 1)]);
        }
        if (draw(0, 4) == 0)
            areas.insert(draw(0, areas.size()), oddRect());
        std::shuffle(areas.begin(), areas.end(), random);
        const TestFunc test = Tests[draw(0, Tests.size() - 1)];

        GridDatabase::ObjectList inTurn;
        for (S32 i = 0; i < areas.size(); ++i)
            database.findObjects(test, inTurn, areas[i], i > 0);
        GridDatabase::ObjectList atOnce;
        database.findObjectsInAny(test, areas, atOnce);

        ASSERT_EQ(atOnce.size(), std::set(atOnce.begin(), atOnce.end()).size()) << "layout " << layout;
        ASSERT_EQ(std::set(atOnce.begin(), atOnce.end()), std::set(inTurn.begin(), inTurn.end()))
            << "layout " << layout;
    }
}

/// A crowd of sixteen areas costs about what one of them costs, and no more than the cells that they cover hold.
TEST_F(GridDatabaseTest, SearchOfACrowdOfAreasPassesOverEachCellOnce)
{
    for (S32 i = 0; i < 2000; ++i)
        add(Point(static_cast<F32>(i % 50 * 40 - 1000), static_cast<F32>(i / 50 * 40 - 800)), 5);
    Vector<Rect> crowd;
    for (S32 i = 0; i < 16; ++i)
        crowd.push_back(Rect(Point(static_cast<F32>(i % 4 * 20), static_cast<F32>(i / 4 * 20)), 300));
    const auto searched = [&](const Vector<Rect>& areas) {
        const U64 before = GridBucket::getSearchedEntries();
        GridDatabase::ObjectList found;
        database.findObjectsInAny(isAnyObjectType, areas, found);
        return std::pair(GridBucket::getSearchedEntries() - before, found.size());
    };

    const auto [oneEntries, oneFound] = searched({crowd.front()});
    const auto [crowdEntries, crowdFound] = searched(crowd);

    EXPECT_GT(crowdFound, oneFound);
    EXPECT_GT(oneEntries, 0u);
    // The crowd reaches one cell more on each axis at most: at most 5 x 5 cells against the 4 x 4 of one area.
    EXPECT_LE(crowdEntries, oneEntries * 25 / 16);
}

/// Objects piled on one spot, as a level file can pile them: moving, retyping and removing each costs the
/// bookkeeping a few steps however many share its bucket and the list of all objects, and what is left is found in
/// the order in which it came.
TEST_F(GridDatabaseTest, PiledObjectsCostTheirBookkeepingAFewStepsEach)
{
    for (const S32 count : {50, 5000, 20000}) {
        SCOPED_TRACE(count);
        Vector<Disc*> discs;
        for (S32 i = 0; i < count; ++i)
            discs.push_back(add({100, 100}, 1));
        std::mt19937 random(3);
        Vector<Disc*> shuffled = discs;
        std::ranges::shuffle(shuffled, random);

        const U64 before = GridBucket::getBookkeepingSteps();
        for (S32 round = 0; round < 4; ++round)
            for (Disc* disc : discs)
                disc->setPos({100.0f + static_cast<F32>(round), 100});
        shuffled.front()->setType(ShipTypeNumber);
        for (S32 i = 0; i < count / 2; ++i) {
            discs.remove(shuffled[i]);
            shuffled[i]->removeFromDatabase(true);
        }
        EXPECT_EQ(database.getObjectCount(), count - count / 2);
        const U64 steps = GridBucket::getBookkeepingSteps() - before;
        EXPECT_LE(steps, static_cast<U64>(count) * 12);

        EXPECT_TRUE(std::ranges::equal(*database.findObjects_fast(), discs));
        Vector<Disc*> newestFirst = discs;
        std::ranges::reverse(newestFirst);
        EXPECT_EQ(in({{103, 100}, 2}), newestFirst);
        database.removeEverythingFromDatabase();
    }
}

/// Segments that run along cell borders, cross corners, have no length or lie far out, each with a corridor around
/// it, against a test of every object that the area search lists.
TEST_F(GridDatabaseTest, SearchesAlongASegmentFindWhatASearchOfItsWholeAreaFinds)
{
    constexpr std::array<U8, 4> Types{TestItemTypeNumber, ShipTypeNumber, BarrierTypeNumber, BulletTypeNumber};
    constexpr std::array<TestFunc, 3> Tests{isAnyObjectType, isWallType, isOddType};

    std::mt19937 random(11);
    const auto draw = [&](S32 low, S32 high) { return std::uniform_int_distribution(low, high)(random); };
    // On, just beside or a reach away from a cell border, or anywhere; now and then far out or not a number.
    F32 reach = 0;
    const auto coordinate = [&]() -> F32 {
        const S32 roll = draw(0, 40);
        if (roll == 0)
            return draw(0, 1) == 0 ? 2e6f : -3e7f;
        if (roll == 1)
            return std::nanf("");
        const F32 border = static_cast<F32>(draw(-24, 24) * 256);
        const std::array<F32, 9> offsets{
            0, -1, -0.5f, 1, reach, -reach, reach + 1, -reach - 1, static_cast<F32>(draw(-256, 256))};
        return border + offsets[draw(0, offsets.size() - 1)];
    };
    const auto point = [&] { return Point(coordinate(), coordinate()); };

    PlainGrid plain;
    Vector<Disc*> discs;
    for (S32 i = 0; i < 1000; ++i) {
        auto* disc = new Disc(Types[draw(0, Types.size() - 1)], {}, 1);
        const Point corner = point();
        const S32 shape = draw(0, 20);
        const S32 size = shape < 2 ? 5000 : shape < 6 ? 300 : 10;
        Rect extent(corner, corner + Point(static_cast<F32>(draw(0, size)), static_cast<F32>(draw(0, size))));
        if (shape > 15)  // small, with both corners on or beside borders
            extent =
                Rect(corner,
                     corner + Point(static_cast<F32>(draw(-1, 1) * 256) + std::array{0.0f, -1.0f, 0.5f}[draw(0, 2)],
                                    static_cast<F32>(draw(-1, 1) * 256) + std::array{0.0f, -1.0f, 0.5f}[draw(0, 2)]));
        if (shape == 2)  // inverted
            std::swap(extent.min, extent.max);
        disc->setExtent(extent);
        disc->addToDatabase(&database);
        plain.add(disc);
        discs.push_back(disc);
    }

    // Just within or beyond reach of a corner of some object.
    const auto nearMiss = [&] {
        const Rect& extent = discs[draw(0, discs.size() - 1)]->getExtent();
        const Point corner = draw(0, 1) == 0 ? extent.min : extent.max;
        const auto offset = [&] {
            return (reach + std::array{-0.5f, 0.0f, 0.5f, 1.0f}[draw(0, 3)]) * (draw(0, 1) * 2 - 1);
        };
        return corner + Point(offset(), offset());
    };

    for (S32 step = 0; step < 4000; ++step) {
        reach = std::array{0.0f, 1.0f, 24.0f, 100.0f, 300.0f}[draw(0, 4)];
        const Point start = draw(0, 2) == 0 ? nearMiss() : point();
        const S32 shape = draw(0, 9);
        Point end = shape == 0 ? start : point();
        if (shape == 1)
            end.x = start.x;
        else if (shape == 2)
            end.y = start.y;
        else if (shape < 8 && end.isFinite() && start.isFinite())
            end = start + Point(static_cast<F32>(draw(-600, 600)), static_cast<F32>(draw(-600, 600)));
        Rect area(start, end);
        area.expand(Point(reach, reach));
        const TestFunc test = Tests[draw(0, Tests.size() - 1)];

        // Whatever the segment passes within reach of may block, and only some of those do.
        const auto isNear = [&](const DatabaseObject& object) {
            Rect surroundings = object.getExtent();
            surroundings.expand(Point(reach, reach));
            return surroundings.intersects(start, end);
        };
        const S32 oneIn = draw(1, 8);
        const auto blocks = [&](const DatabaseObject& object) {
            return isNear(object) && object.getObjectTypeNumber() % oneIn == 0;
        };

        const Vector<DatabaseObject*> inArea = plain.find(test, area);
        const bool expected =
            std::ranges::any_of(inArea, [&](const DatabaseObject* object) { return blocks(*object); });
        ASSERT_EQ(database.anyNearSegment(test, area, start, end, reach, blocks), expected)
            << "step " << step << " from " << start.toString() << " to " << end.toString() << " reach " << reach;
    }
}

/// Two edges that the random tests seldom reach: a cell holds the coordinates down to just above one below its first
/// (truncation takes -0.5 to 0), and the last cell of the range holds everything beyond it.
TEST_F(GridDatabaseTest, SearchesReachTheEdgesOfCellsAndOfTheirRange)
{
    constexpr F32 Reach = 24;
    auto* grazed = new Disc(TestItemTypeNumber, {}, 1);
    grazed->setExtent(Rect(Point(-256.5f, 255.8f), Point(-256.5f, 255.8f)));
    grazed->addToDatabase(&database);
    const Point start(-300, 260.2f);
    const Point end(-100, 460.2f);
    const auto isNear = [&](const DatabaseObject& object) {
        Rect surroundings = object.getExtent();
        surroundings.expand(Point(Reach, Reach));
        return surroundings.intersects(start, end);
    };
    ASSERT_TRUE(isNear(*grazed));
    Rect area(start, end);
    area.expand(Point(Reach, Reach));
    EXPECT_TRUE(database.anyNearSegment(isAnyObjectType, area, start, end, Reach, isNear));

    auto* far = new Disc(TestItemTypeNumber, {}, 1);
    far->setExtent(Rect(2147483648.0f, 0, 2147483648.0f, 10));
    far->addToDatabase(&database);
    GridDatabase::ObjectList found;
    database.findObjects(isAnyObjectType, found, Rect(2147483520.0f, 0, INFINITY, 10));
    EXPECT_TRUE(found.contains(far));
}

/// Discs stacked on the points of a coarse lattice, so that a ray often meets several at the same time, against the
/// first of the area search's list that it meets soonest.
/// Lines and zones that lie over every bucket cost a search that wants neither nothing: they stand apart.
TEST_F(GridDatabaseTest, SearchesForOtherTypesPassOverNoLinesOrZones)
{
    const auto searchWalls = [](const GridDatabase& objects) {
        const U64 before = GridBucket::getSearchedEntries();
        S32 found = 0;
        for (S32 i = 0; i < 100000; ++i) {
            const Point at(static_cast<F32>(i % 4096), static_cast<F32>(i / 16 % 4096));
            found += objects.query(isWallType, Rect(at, 20)).size();
            F32 time = 0;
            Point normal;
            found += objects.findObjectLOS(isWallType, ActualState, at, at + Point(300, 0), time, normal) ? 1 : 0;
        }
        return std::pair(GridBucket::getSearchedEntries() - before, found);
    };
    add({100, 100}, 10, BarrierTypeNumber);
    const auto [plainEntries, plainFound] = searchWalls(database);

    for (S32 i = 0; i < 5000; ++i) {
        add({0, 0}, 5000, LineTypeNumber);
        add({0, 0}, 5000, ZoneTypeNumber);
    }
    const auto [crowdedEntries, crowdedFound] = searchWalls(database);

    EXPECT_EQ(crowdedFound, plainFound);
    EXPECT_EQ(database.query(isZoneType, Rect({2000, 2000}, 1)).size(), 5000);
    EXPECT_EQ(in(Rect({2000, 2000}, 1)).size(), 10000);
    EXPECT_GT(plainEntries, 0u);
    EXPECT_EQ(crowdedEntries, plainEntries);
}

TEST_F(GridDatabaseTest, RayStopsAtTheFirstListedOfThoseItMeetsSoonest)
{
    std::mt19937 random(5);
    const auto draw = [&](S32 low, S32 high) { return std::uniform_int_distribution(low, high)(random); };
    const auto latticePoint = [&] {
        return Point(static_cast<F32>(draw(-12, 12) * 128), static_cast<F32>(draw(-12, 12) * 128));
    };

    PlainGrid plain;
    for (S32 i = 0; i < 300; ++i) {
        Disc* disc = add(latticePoint(), static_cast<F32>(draw(1, 3) * 16),
                         draw(0, 1) == 0 ? TestItemTypeNumber : BarrierTypeNumber);
        if (draw(0, 5) == 0)
            disc->disableCollision();
        plain.add(disc);
    }

    for (S32 step = 0; step < 2000; ++step) {
        const Point start = latticePoint() + Point(static_cast<F32>(draw(-1, 1) * 48), 0);
        const Point end = draw(0, 3) == 0 ? start : latticePoint();
        const TestFunc test = draw(0, 1) == 0 ? isAnyObjectType : isWallType;

        DatabaseObject* expected = nullptr;
        F32 expectedTime = 1;
        Point expectedNormal;
        for (DatabaseObject* candidate : plain.find(test, Rect(start, end))) {
            Point centre;
            F32 radius = 0;
            F32 time = 0;
            if (candidate->isCollisionEnabled() && candidate->getCollisionCircle(ActualState, centre, radius) &&
                circleSegmentIntersect(centre, radius, start, end, time) && time < expectedTime) {
                expected = candidate;
                expectedTime = time;
                expectedNormal = start + (end - start) * time - centre;
            }
        }
        if (expected)
            expectedNormal.normalize();

        F32 time = 0;
        Point normal;
        ASSERT_EQ(database.findObjectLOS(test, ActualState, start, end, time, normal), expected) << "step " << step;
        ASSERT_EQ(time, expectedTime) << "step " << step;
        if (expected) {
            ASSERT_EQ(normal, expectedNormal) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace Vorn
