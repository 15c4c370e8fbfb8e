/*
 * Pins down how lists are lent: two live borrowers never share storage, and a returned list loses
 * its elements but keeps its buffer.
 */
#include "vorn/game/world/borrowed_list.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(BorrowedListTest, NestedBorrowersGetListsOfTheirOwnAndReturnedListsComeBackEmpty)
{
    const S32* outerStorage = nullptr;
    {
        BorrowedList<S32> outer;
        outer->push_back(1);
        {
            BorrowedList<S32> inner;
            inner->push_back(2);
            EXPECT_NE(inner->data(), outer->data());
        }
        EXPECT_EQ(*outer, Vector<S32>{1});
        // Only the address outlives the scope; it is compared below, never dereferenced.
        outerStorage = outer->data();
    }

    // `inner` went back before `outer`, so the list returned last is expected here first.
    BorrowedList<S32> again;
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->data(), outerStorage) << "the storage is kept for the next borrower";
}

}  // namespace
}  // namespace Vorn
