#pragma once

namespace Vorn::Test {

/// Loads the installation's outline fonts, so that text looks as it does to a player. Needs a window.
void loadShippedFonts();

}  // namespace Vorn::Test
