/*
 * Draws the logo from a table of closed contours, choosing letters by mask bits. All the public
 * functions end in renderLogoLetters and differ in how they set the matrix and colour around it.
 */
#include "vorn/media/art/logo_art.h"

#include "vorn/core/catalog/version.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {

namespace {

constexpr F32 LogoWidth = 3609;
constexpr F32 LogoHeight = 594;
constexpr F32 CanvasUnitsPerLogoUnit = 0.15f;

/// One closed contour: a run of LogoVertices.
struct LogoLoop
{
    /// Counted from the left.
    S32 letter;
    // Counted in points. The vertex array is flat x, y pairs, so renderLogoLetters doubles this
    // for its index.
    S32 firstVertex;
    S32 vertexCount;
};

// LogoVertices and LogoLoops, from tools/logo
#include "logo_outlines.inc"

/// The mask bit of each letter. They are shuffled so that the splash screen's letters arrive in no obvious order.
constexpr U32 LetterBits[] = {8, 0, 3, 6, 1, 2, 4, 5, 7, 9};

void renderLogoCenteredOn(const Point& center, F32 scale, U32 mask)
{
    const MatrixScope matrix(center, scale * CanvasUnitsPerLogoUnit);
    // This follows the scale, so the shift is in logo units and puts the logo's middle on
    // `center`.
    setGLTranslate(-LogoWidth / 2, -LogoHeight / 2);
    renderLogoLetters(mask);
}

}  // namespace

void renderLogoLetters(U32 mask)
{
    // Contours of one letter share its bit. Letter 0 has bit 8, which is why LogoFirstLetter is 1
    // << 8.
    for (const LogoLoop& loop : LogoLoops)
        if (mask & (1u << LetterBits[loop.letter]))
            renderVertexArray(&LogoVertices[2 * loop.firstVertex], loop.vertexCount, DrawMode::LineLoop);
}

void renderLogo(S32 y, F32 scale, U32 mask)
{
    renderLogoCenteredOn({F32(getCanvasWidth()) / 2, y}, scale, mask);
}

void renderLogoAt(const Point& pos, F32 scale, U32 mask)
{
    constexpr F32 UnitScale = 0.0013f;

    const MatrixScope matrix(pos, scale * UnitScale);
    renderLogoLetters(mask);
}

void renderLogoAsText(const Point& pos, F32 size, F32 angle)
{
    constexpr F32 NaturalTextSize = 129;
    // At scale 0.15 the logo is about 541 by 89, so this centre starts it some 10 units after
    // `pos` and rests its bottom edge on the baseline.
    constexpr Point CenterFromBaselineStart(281, -45);

    const MatrixScope matrix(pos, size / NaturalTextSize, angle);
    setGLColor(Colors::Green);
    renderLogoCenteredOn(CenterFromBaselineStart, 1, LogoAllLetters);
}

void renderLogoAndVersion()
{
    constexpr S32 VersionY = 120;
    constexpr S32 VersionSize = 10;

    setGLColor(Colors::Green);
    renderLogo(MenuLogoY, 1);

    const FontContextScope font(ReleaseVersionContext);
    drawCenteredStringf(VersionY, VersionSize, "Release %s", ReleaseName);
}

}  // namespace Vorn
