#pragma once

#include "vorn/core/base/types.h"

#include <string_view>

namespace Vorn::UI {

/// The console's fixed-width bitmap font, as a texture of the current OpenGL context.
class ConsoleFont
{
public:
    /// In pixels.
    static constexpr S32 GlyphWidth = 6;
    static constexpr S32 GlyphHeight = 13;

    ConsoleFont();
    ~ConsoleFont();
    ConsoleFont(const ConsoleFont&) = delete;
    ConsoleFont& operator=(const ConsoleFont&) = delete;

    void bind() const;
    /// Each character fills a unit square, with y growing upwards. What is not printable ASCII leaves its square empty.
    static void draw(S32 x, S32 y, std::string_view text);

private:
    U32 mTexture = 0;
};

}  // namespace Vorn::UI
