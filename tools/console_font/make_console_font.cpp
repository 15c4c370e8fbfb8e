// Turns a 6 x 13 bitmap font into the console's glyph table: for each printable ASCII character thirteen rows, top
// first, with the leftmost pixel in the highest bit.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Both sizes must match the font exactly, because writeGlyph refuses a bitmap of any other size.
constexpr unsigned GlyphWidth = 6;
constexpr unsigned GlyphHeight = 13;

bool writeGlyph(FT_Face face, char character, std::ostream& out)
{
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;

    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width != GlyphWidth || bitmap.rows != GlyphHeight)
        return false;

    out << '{';
    // A mono bitmap packs eight pixels into a byte, so six pixels fit in the first byte of each
    // row, and `pitch` steps from row to row. A row with only its leftmost pixel set prints as
    // 128.
    for (unsigned row = 0; row < GlyphHeight; ++row)
        out << static_cast<int>(bitmap.buffer[row * bitmap.pitch]) << ',';
    out << "},\n";
    return true;
}

int fail(const char* problem, const char* path)
{
    std::fprintf(stderr, "%s: %s\n", problem, path);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("Usage", "make_console_font <font file> <table file>");

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 || FT_Select_Size(face, 0) != 0)
        return fail("Cannot read the font", argv[1]);

    // The table is gathered in memory first, so a bad glyph ends the program before the output
    // file is opened.
    std::ostringstream table;
    // Entries start at '!' (33), so 'A' (65) is entry 32.
    for (char character = '!'; character <= '~'; ++character)
        if (!writeGlyph(face, character, table))
            return fail("Not a complete 6 x 13 font", argv[1]);
    FT_Done_FreeType(library);

    std::ofstream file(argv[2]);
    return file << table.str() << std::flush ? EXIT_SUCCESS : fail("Cannot write", argv[2]);
}
