/*
 * Keeps one alpha texture into which glyph bitmaps are packed, and gathers quads so that many
 * glyphs are drawn in one call. store finds a place and uploads the bitmap, addQuad only appends
 * vertices in memory, and flush draws them and empties the batch. Apart from addQuad these steps
 * call OpenGL, as does the destructor, so a page must be destroyed while its context still exists.
 */
#include "vorn/media/text/atlas_page.h"

#include "vorn/media/gfx/opengl.h"

namespace Vorn {

std::unique_ptr<AtlasPage> AtlasPage::create(S32 width, S32 height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0)
        return nullptr;

    const std::vector<U8> emptyPixels(width * height);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, emptyPixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return std::make_unique<AtlasPage>(texture, width, height);
}

AtlasPage::~AtlasPage()
{
    glDeleteTextures(1, &mTextureId);
}

std::optional<ShelfPacker::Position> AtlasPage::store(S32 width, S32 height, std::span<const U8> pixels)
{
    const auto position = mPacker.place(width, height);
    // An empty bitmap still takes up its place but uploads nothing.
    if (position && !pixels.empty()) {
        glBindTexture(GL_TEXTURE_2D, mTextureId);
        // Rows are packed without padding. Under OpenGL's default alignment of 4, a glyph 5 pixels
        // wide would be read as 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, position->x, position->y, width, height, GL_ALPHA, GL_UNSIGNED_BYTE,
                        pixels.data());
    }
    return position;
}

// Does not check for room: the caller tests isBatchFull and flushes first.
void AtlasPage::addQuad(const AtlasQuad& quad)
{
    const Vertex topLeft{quad.x0, quad.y0, quad.s0, quad.t0};
    const Vertex topRight{quad.x1, quad.y0, quad.s1, quad.t0};
    const Vertex bottomRight{quad.x1, quad.y1, quad.s1, quad.t1};
    const Vertex bottomLeft{quad.x0, quad.y1, quad.s0, quad.t1};

    // Two triangles that share the diagonal from top left to bottom right, as GL_TRIANGLES reuses
    // no vertices.
    for (const Vertex& vertex : {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft})
        mVertices[mVertexCount++] = vertex;
}

void AtlasPage::flush()
{
    if (mVertexCount == 0)
        return;

    glBindTexture(GL_TEXTURE_2D, mTextureId);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &mVertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &mVertices[0].s);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mVertexCount));

    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    mVertexCount = 0;
}

}  // namespace Vorn
