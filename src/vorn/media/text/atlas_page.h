#pragma once

#include "vorn/media/text/shelf_packer.h"

#include <array>
#include <memory>
#include <span>

namespace Vorn {

/// One glyph ready to draw: its corners (y upwards) and their texture coordinates.
struct AtlasQuad
{
    F32 x0, y0, s0, t0;
    F32 x1, y1, s1, t1;
};

/// One texture of the glyph atlas, with the quads that are waiting to be drawn from it.
class AtlasPage
{
public:
    /// Makes a transparent alpha texture; null when OpenGL provides none.
    static std::unique_ptr<AtlasPage> create(S32 width, S32 height);

    /// Takes over a texture made by the caller.
    AtlasPage(U32 textureId, S32 width, S32 height) : mTextureId(textureId), mPacker(width, height) {}
    ~AtlasPage();

    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    U32 getTextureId() const { return mTextureId; }

    /// Copies a coverage bitmap into a free place, if there is one.
    std::optional<ShelfPacker::Position> store(S32 width, S32 height, std::span<const U8> pixels);

    bool isBatchFull() const { return mVertexCount + VerticesPerQuad >= mVertices.size(); }
    void addQuad(const AtlasQuad& quad);

    /// Draws the waiting quads in the current colour, leaving texturing and the arrays switched off.
    void flush();

private:
    struct Vertex
    {
        F32 x, y, s, t;
    };

    static constexpr size_t VerticesPerQuad = 6;

    U32 mTextureId;
    ShelfPacker mPacker;
    std::array<Vertex, 128 * VerticesPerQuad> mVertices{};
    size_t mVertexCount = 0;
};

}  // namespace Vorn
