// What a mover's sweep and a shot's look-ahead test on their way: only what can stop or notice them.

#include "support/game/game_fixture.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/items/pickup_item.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/weapons/mine.h"
#include "vorn/game/weapons/spy_bug.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

/// An object of the class that counts the tests of its circle, which whatever finds it in its way makes.
template <typename Base>
class Counted : public Base
{
public:
    bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const override
    {
        ++tests;
        return Base::getCollisionCircle(stateIndex, centre, radius);
    }
    mutable S32 tests = 0;
};

class ContactSearchTest : public Test::GameTest
{
protected:
    /// A crowd of 16 of the class about the spot, 1 unit apart, as a level may lay them.
    template <typename T>
    void crowd(const Point& spot)
    {
        for (S32 i = 0; i < 16; ++i) {
            auto* object = new Counted<T>();
            object->setPos(spot + Point(static_cast<F32>(i % 4), static_cast<F32>(i / 4)));
            object->addToGame(&server(), server().getGameObjDatabase());
            mCounted.push_back([object] { return object->tests; });
        }
    }

    S32 crowdTests() const
    {
        S32 tests = 0;
        for (const auto& count : mCounted)
            tests += count();
        return tests;
    }

private:
    Vector<std::function<S32()>> mCounted;
};

TEST_F(ContactSearchTest, AShotsRayTestsNoFlagOnItsWay)
{
    host(Vorn::Test::OpenArena + std::string("TestItem 450 0\n"));
    HeadlessClient& ann = join("Ann");
    place(ann, {-100, 0});
    crowd<FlagItem>({150, 0});
    crowd<FlagItem>({300, 0});

    fireAt(ann, {1000, 0});
    step(1000);

    EXPECT_GT(object<TestItem>().getActualPos().x, 450) << "the shots went through the flags and hit the item";
    EXPECT_EQ(crowdTests(), 0);
}

TEST_F(ContactSearchTest, AShipsSweepTestsNoMineOrSpyBugButMeetsAPickup)
{
    host(Vorn::Test::OpenArena + std::string("RepairItem 140 0 0\n"));
    HeadlessClient& ann = join("Ann");
    place(ann, {40, 0});
    ship(ann).setHealth(0.5f);
    // Near her from the start, so that the mines stay unarmed while she crosses them.
    crowd<Mine>({100, 0});
    crowd<SpyBug>({100, 0});

    ann.controls.set(1, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return ship(ann).getPos().x > 160; })) << ship(ann).getPos().toString();

    EXPECT_FALSE(object<RepairItem>().isVisible()) << "she took it on the way";
    EXPECT_EQ(crowdTests(), 0);
}

TEST_F(ContactSearchTest, ALooseItemsSweepTestsNoFlagPickupOrSpyBug)
{
    host(Vorn::Test::OpenArena + std::string("TestItem 150 -300\nTestItem 150 300\n"));
    join("Ann");  // a game without players stands still
    crowd<FlagItem>({150, -150});
    crowd<RepairItem>({150, -50});
    crowd<EnergyItem>({150, 50});
    crowd<SpyBug>({150, 150});

    object<TestItem>(0).setActualVel({0, 600});
    step(1000);

    EXPECT_GT(object<TestItem>(1).getActualVel().y, 0) << "the item went through the crowds and pushed the other";
    EXPECT_EQ(crowdTests(), 0);
}

}  // namespace
}  // namespace Vorn
