#include "vorn/editor/editor_instructions_screen.h"

#include "support/client/editor_fixture.h"

namespace Vorn::Test {
namespace {

/// The top of the first key below the column titles, between two x positions.
S32 findFirstKeyTop(const Picture& picture, S32 fromX, S32 toX)
{
    constexpr S32 BelowTitles = 70;
    for (S32 y = BelowTitles; y < picture.height(); ++y)
        for (S32 x = fromX; x < toX; ++x)
            if (looksLike(picture.at(x, y), Colors::White, 0.2f))
                return y;
    return -1;
}

TEST_F(EditorTest, TheRightTableOfCommandsStandsALittleAboveTheLeft)
{
    edit("");
    press(keyFor(BindingName::Help));
    ASSERT_TRUE(isCurrent<EditorInstructionsUserInterface>());
    const Picture picture = screenshot("editor_instructions_commands");

    // The outlines of the keys W on the left and T on the right.
    const S32 left = findFirstKeyTop(picture, 200, 400);
    const S32 right = findFirstKeyTop(picture, 620, 800);
    ASSERT_GT(left, 0);
    EXPECT_EQ(left - right, 3);
}

}  // namespace
}  // namespace Vorn::Test
