/*
 * Runs type predicates over the 256 values of a byte and compares the accepted numbers with fixed
 * lists, so that a type gained or lost by accident shows up.
 */
#include "vorn/core/catalog/object_types.h"

#include <gtest/gtest.h>

namespace Vorn::Test {

namespace {

Vector<S32> numbersAcceptedBy(TestFunc test)
{
    Vector<S32> numbers;
    // The counter is wider than a byte, because a U8 would wrap at 255 and the loop would never
    // end.
    for (S32 number = 0; number <= U8Max; ++number)
        if (test(static_cast<U8>(number)))
            numbers.push_back(number);
    return numbers;
}

}  // namespace

TEST(ObjectTypesTest, PredicatesAcceptTheirOwnTypesAndNoOtherByte)
{
    EXPECT_EQ(numbersAcceptedBy(isShipType), (Vector<S32>{1, 13}));
    EXPECT_EQ(numbersAcceptedBy(isProjectileCollideableType),
              (Vector<S32>{0, 1, 3, 6, 7, 8, 9, 10, 13, 14, 16, 19, 20, 21, 22, 24, 32, 33, 35}));
}

TEST(ObjectTypesTest, TheSensorRevealsShotsAndMinesButNotSpyBugs)
{
    Vector<S32> revealed = numbersAcceptedBy(isVisibleOnCmdrsMapWithSensorType);
    // What the map shows without a sensor is taken out, which leaves just what the sensor adds.
    revealed.eraseIf([](S32 number) { return isVisibleOnCmdrsMapType(static_cast<U8>(number)); });

    EXPECT_EQ(revealed, (Vector<S32>{BulletTypeNumber, BurstTypeNumber, MineTypeNumber, SeekerTypeNumber}));
}

}  // namespace Vorn::Test
