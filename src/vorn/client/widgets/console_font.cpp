/*
 * Packs the glyph bitmaps into one texture sheet at construction, and draws text as one textured
 * quad per visible character. Packing and drawing both find a glyph through Cell, so they agree on
 * its place. Drawing binds nothing itself: the caller binds the font first.
 */
#include "vorn/client/widgets/console_font.h"

#include "vorn/media/gfx/opengl.h"

#include <cstdio>

namespace Vorn::UI {
namespace {

constexpr S32 GlyphWidth = ConsoleFont::GlyphWidth;
constexpr S32 GlyphHeight = ConsoleFont::GlyphHeight;

constexpr char FirstGlyph = '!';
constexpr char LastGlyph = '~';

/// From tools/console_font.
constexpr U8 Glyphs[LastGlyph - FirstGlyph + 1][GlyphHeight] = {
#include "console_glyphs.inc"
};
constexpr U8 LeftmostPixel = 0x80;

constexpr S32 SheetWidth = 256;
constexpr S32 SheetHeight = 64;
// 42 cells, which leaves the last 4 texels of each row unused.
constexpr S32 CellsPerRow = SheetWidth / GlyphWidth;
constexpr S32 Channels = 3;
constexpr U8 LitTexel = 254;

/// The texel at which a glyph starts. The cells fill the sheet from its last rows backwards.
struct Cell
{
    // 'a' comes 65 places after the blank, which is column 23 of row 1: left 138, top 38.
    explicit Cell(char character)
        : left((character - ' ') % CellsPerRow * GlyphWidth),
          top(SheetHeight - ((character - ' ') / CellsPerRow + 1) * GlyphHeight)
    {}

    S32 left;
    S32 top;
};

std::vector<U8> makeSheet()
{
    std::vector<U8> sheet(SheetWidth * SheetHeight * Channels);
    for (char character = FirstGlyph; character <= LastGlyph; ++character) {
        const Cell cell(character);
        // The shift binds tighter than &, so x from 0 to 5 tests the bits 0x80 down to 0x04.
        for (S32 y = 0; y < GlyphHeight; ++y)
            for (S32 x = 0; x < GlyphWidth; ++x)
                if (Glyphs[character - FirstGlyph][y] & LeftmostPixel >> x)
                    std::fill_n(&sheet[((cell.top + y) * SheetWidth + cell.left + x) * Channels], Channels, LitTexel);
    }
    return sheet;
}

void reportGLError(const char* label)
{
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        std::printf("%s: %i\n", label, error);
}

void addVertex(S32 x, S32 y, S32 texelX, S32 texelY)
{
    glTexCoord2f(F32(texelX) / SheetWidth, F32(texelY) / SheetHeight);
    glVertex2i(x, y);
}

}  // namespace

ConsoleFont::ConsoleFont()
{
    // Takes up an error left by earlier GL calls, which would otherwise be blamed on
    // glGenTextures.
    reportGLError("GL ERROR");
    glGenTextures(1, &mTexture);
    reportGLError("glGenTextures() error");
    bind();
    reportGLError("glBindTexture() error");

    // The default minifying filter needs mipmaps, and only level 0 is uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, SheetWidth, SheetHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, makeSheet().data());
    reportGLError("glTexImage2D() error");
}

ConsoleFont::~ConsoleFont()
{
    glDeleteTextures(1, &mTexture);
}

void ConsoleFont::bind() const
{
    glBindTexture(GL_TEXTURE_2D, mTexture);
}

void ConsoleFont::draw(S32 x, S32 y, std::string_view text)
{
    glBegin(GL_QUADS);
    for (const char character : text) {
        if (character >= FirstGlyph && character <= LastGlyph) {
            const Cell cell(character);
            // A glyph's first row lies at cell.top, so the square's lower edge takes the far end
            // of the cell to keep the glyph upright.
            addVertex(x, y, cell.left, cell.top + GlyphHeight);
            addVertex(x + 1, y, cell.left + GlyphWidth, cell.top + GlyphHeight);
            addVertex(x + 1, y + 1, cell.left + GlyphWidth, cell.top);
            addVertex(x, y + 1, cell.left, cell.top);
        }
        ++x;
    }
    glEnd();
}

}  // namespace Vorn::UI
