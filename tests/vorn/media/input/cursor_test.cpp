#include "vorn/media/input/cursor.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(CursorTest, APictureBecomesTheBitmapsThatSDLExpects)
{
    constexpr std::string_view Picture[] = {"X. X"};
    Cursor cursor(0, 0, 8, 1, Picture);
    EXPECT_EQ(cursor.data[5], 0b0000'1001);
    EXPECT_EQ(cursor.mask[5], 0b0000'1011);

    cursor.reverseBits();
    EXPECT_EQ(cursor.data[5], 0b1001'0000);
    EXPECT_EQ(cursor.mask[5], 0b1101'0000);
    EXPECT_EQ(std::ranges::count(cursor.mask, 0), 127);
}

TEST(CursorTest, ASecondWindowGetsPointersOfItsOwn)
{
    for (S32 window = 0; window < 2; window++) {
        Cursor::init();  // a fatal check unless the pointers of the window before are gone
        Cursor::cleanup();
        EXPECT_EQ(Cursor::getDefault(), nullptr);
    }
}

}  // namespace
}  // namespace Vorn
