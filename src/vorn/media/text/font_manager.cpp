#include "vorn/media/text/font_manager.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/glyph_atlas.h"
#include "vorn/media/text/stroke_font.h"
#include "vorn/media/text/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Vorn {

namespace {

/// A stroke font knows only ASCII; the letters past it are drawn in the outline font that stands in for it.
struct StrokeFontEntry
{
    FontId font;
    const StrokeFont* table;
    FontId standIn;
};

constexpr StrokeFontEntry StrokeFonts[] = {
    {FontRoman, &RomanFont, FontSans},
    {FontDisplayLight, &DisplayLightFont, FontSans},
    {FontDisplayMedium, &DisplayMediumFont, FontSansBold},
};

constexpr std::pair<FontId, const char*> OutlineFontFiles[] = {
    {FontMono, "mono.ttf"},          {FontIcons, "icons.ttf"},       {FontSans, "sans.ttf"},
    {FontSansBold, "sans-bold.ttf"}, {FontHeadline, "headline.ttf"},
};

constexpr S32 AtlasPageSize = 512;

/// The pixel height at which an outline font looks as large as a stroke font does at the design size.
constexpr F32 OutlineDesignHeight = 152.381f;
constexpr F32 OutlineSizeRatio = OutlineDesignHeight / FontManager::DesignSize;
/// Outline glyphs are rasterised this much finer than the window's pixels, and smoothed by shrinking.
constexpr F32 Oversampling = 2;

// Glyphs of a stand-in are made for the view's scale rounded to a step, and no larger than this.
constexpr F32 ViewScaleStepsPerOctave = 4;
constexpr F32 LargestStandInPixelSize = 256;

// Stroke text that is small on the screen gets thinner lines, so that its letters stay open.
constexpr F32 LineWidthPerPixelOfSize = 0.05f;
constexpr F32 ThinnestLineFraction = 0.5f;

std::array<std::optional<QbFont>, FontCount> gFonts;
std::unique_ptr<GlyphAtlas> gAtlas;
bool gUsingExternalFonts = true;
FontId gCurrentFont = FontRoman;
Vector<FontId> gContextStack;

std::optional<QbFont>& slotOf(FontId font)
{
    return gFonts[static_cast<size_t>(font)];
}

FontId getFontOf(FontContext context)
{
    switch (context) {
    case MenuContext:
    case TinyTextContext:
        return FontRoman;
    case TextEffectContext:
        return FontDisplayLight;
    case SpareStrokeContext:
        return FontDisplayMedium;
    case InputContext:
    case ChatMessageContext:
        return FontMono;
    case IconContext:
        return FontIcons;
    case LevelInfoContext:
    case FPSContext:
    case LoadoutIndicatorContext:
    case HelperMenuHeadlineContext:
    case ScoreboardHeadlineContext:
        return FontHeadline;
    case HelpItemContext:
    case LevelRatingContext:
    case MenuHeaderContext:
    case HelpContext:
    case MessageBoxContext:
    case KeyContext:
    case HelperMenuContext:
    case ScoreboardContext:
    case MotdContext:
    case ReleaseVersionContext:
    case TeamShuffleContext:
    case TimeLeftContext:
    case SpareContext:
        return FontSans;
    }
    QOR_FAIL("Unknown font context!");
}

bool isAsciiByte(char byte)
{
    return static_cast<U8>(byte) < StrokeFont::characterCount;
}

/// Walks text in the pieces that a stroke font draws: each ASCII byte alone, and each run of well-formed
/// characters past ASCII whole. A byte that starts no well-formed character is passed over.
template <typename OnByte, typename OnRun>
void splitForStrokeFont(std::string_view text, OnByte onByte, OnRun onRun)
{
    while (!text.empty()) {
        if (isAsciiByte(text.front())) {
            onByte(text.front());
            text.remove_prefix(1);
            continue;
        }

        const std::string_view start = text;
        while (!text.empty() && !isAsciiByte(text.front()) && decodeUtf8(text)) {
        }
        const std::string_view run = start.substr(0, start.size() - text.size());
        if (run.empty())
            text.remove_prefix(1);
        else
            onRun(run);
    }
}

/// The loaded outline font that draws what the stroke font lacks, or null without one.
const QbFont* getStandInFor(const StrokeFont* table)
{
    const auto entry = std::ranges::find(StrokeFonts, table, &StrokeFontEntry::table);
    if (!gAtlas || entry == std::end(StrokeFonts) || !slotOf(entry->standIn))
        return nullptr;
    const QbFont& standIn = *slotOf(entry->standIn);
    return standIn.isStrokeFont() ? nullptr : &standIn;
}

/// How far a run drawn in the stand-in moves the pen, in the stroke font's units.
F32 getStandInAdvance(const QbFont& standIn, std::string_view run)
{
    return gAtlas->getAdvance(standIn.getAtlasFontId(), OutlineDesignHeight, run);
}

F32 getPixelRatio()
{
    return DisplayManager::getScreenInfo()->getPixelRatio();
}

std::array<F32, 16> getModelView()
{
    std::array<F32, 16> modelView{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    return modelView;
}

F32 getStrokeLineWidth(F32 size)
{
    const F32 fraction = size * getPixelRatio() * getModelView()[0] * LineWidthPerPixelOfSize;
    return LineWidth::standard() * std::clamp(fraction, ThinnestLineFraction, 1.0f);
}

/// The texels of a stand-in glyph to a unit of the stroke font at this size, under a matrix that already scales
/// to that size: for the size that the text has on the screen, so that text in a zoomed-out view keeps its fine
/// strokes. The view's scale is taken in steps, so that a zooming view does not make new glyphs in every frame.
F32 getStandInTexelsPerUnit(F32 size)
{
    if (!(size > 0))
        return 0;
    const std::array<F32, 16> modelView = getModelView();
    const F32 viewScale = std::hypot(modelView[0], modelView[1]) * FontManager::DesignSize / size;
    if (!(viewScale > 0))
        return 0;

    const F32 steppedScale =
        std::exp2(std::round(std::log2(viewScale) * ViewScaleStepsPerOctave) / ViewScaleStepsPerOctave);
    const F32 texelsPerUnit = Oversampling * getPixelRatio() * steppedScale * size / FontManager::DesignSize;
    return std::min(texelsPerUnit, LargestStandInPixelSize / OutlineDesignHeight);
}

}  // namespace

QbFont::QbFont(const StrokeFont* strokeFont) : mStrokeFont(strokeFont) {}

QbFont::QbFont(const char* fileName, GameSettings* settings)
{
    const std::string path = joinDir(settings->getFolderManager()->fontsDir, fileName);
    if (gAtlas)
        mAtlasFontId = gAtlas->addFont(path);

    if (mAtlasFontId == 0)
        Qor::logMessage(Qor::LogError, "%s Cannot load %s", gAtlas ? "Invalid font id!" : "Invalid glyph atlas!",
                        path.c_str());
}

void FontManager::initialize(GameSettings* settings, bool useExternalFonts)
{
    cleanup();
    gUsingExternalFonts = useExternalFonts;

    for (const auto& [font, table, standIn] : StrokeFonts)
        slotOf(font).emplace(table);
    if (!useExternalFonts)
        return;

    QOR_ASSERT(settings, "Settings can't be NULL if we are using external fonts!");
    gAtlas = GlyphAtlas::create(AtlasPageSize, AtlasPageSize);
    for (const auto& [font, fileName] : OutlineFontFiles)
        if (const QbFont loaded(fileName, settings); loaded.getAtlasFontId() != 0)
            slotOf(font) = loaded;

    setGLDefaultBlend();
}

void FontManager::reinitialize(GameSettings* settings)
{
    initialize(settings, gUsingExternalFonts);
}

void FontManager::cleanup()
{
    gFonts.fill(std::nullopt);
    gAtlas.reset();
}

void FontManager::setFont(FontId font)
{
    gCurrentFont = font;
}

void FontManager::setFontContext(FontContext context)
{
    setFont(getFontOf(context));
}

void FontManager::enterContext(FontContext context)
{
    gContextStack.push_back(gCurrentFont);
    setFontContext(context);
}

void FontManager::leaveContext()
{
    QOR_ASSERT(!gContextStack.empty(), "No items on context stack!");
    setFont(gContextStack.back());
    gContextStack.pop_back();
}

const QbFont* FontManager::getFont(FontId font)
{
    const std::optional<QbFont>& available = slotOf(font) ? slotOf(font) : slotOf(FontRoman);
    QOR_ASSERT(available.has_value(), "Font is NULL... Did the FontManager get initialized?");
    return &*available;
}

GlyphAtlas* FontManager::getAtlas()
{
    return gAtlas.get();
}

S32 FontManager::getStringLength(std::string_view text)
{
    const QbFont* font = getFont(gCurrentFont);
    return font->isStrokeFont() ? getStrokeStringLength(font->getStrokeFont(), text) : getTTFStringLength(font, text);
}

S32 FontManager::getStrokeStringLength(const StrokeFont* font, std::string_view text)
{
    F32 line = 0;
    F32 longestLine = 0;
    for (const char character : text) {
        if (character == '\n')
            line = 0;
        else if (const StrokeChar* glyph = font->find(character))
            line += glyph->right;
        else if (!isAsciiByte(character))
            return getStrokeStringLengthWithStandIn(font, text);
        longestLine = std::max(longestLine, line);
    }
    return static_cast<S32>(longestLine + 0.5f);
}

S32 FontManager::getStrokeStringLengthWithStandIn(const StrokeFont* font, std::string_view text)
{
    const QbFont* standIn = getStandInFor(font);
    F32 line = 0;
    F32 longestLine = 0;
    const auto addByte = [&](char character) {
        if (character == '\n')
            line = 0;
        else if (const StrokeChar* glyph = font->find(character))
            line += glyph->right;
        longestLine = std::max(longestLine, line);
    };
    const auto addRun = [&](std::string_view run) {
        if (standIn)
            line += getStandInAdvance(*standIn, run);
        longestLine = std::max(longestLine, line);
    };

    splitForStrokeFont(text, addByte, addRun);
    return static_cast<S32>(longestLine + 0.5f);
}

S32 FontManager::getTTFStringLength(const QbFont* font, std::string_view text)
{
    const GlyphAtlas::TextBounds bounds = gAtlas->measureText(font->getAtlasFontId(), OutlineDesignHeight, text);
    return static_cast<S32>(bounds.maxX - bounds.minX);
}

void FontManager::renderString(F32 size, std::string_view text)
{
    const QbFont* font = getFont(gCurrentFont);
    if (font->isStrokeFont()) {
        drawStrokeString(font->getStrokeFont(), text, size);
        return;
    }

    const F32 texelsPerUnit = Oversampling * getPixelRatio();
    setGLScale(1 / texelsPerUnit, -1 / texelsPerUnit);
    drawTTFString(font, text, size * texelsPerUnit * OutlineSizeRatio);
}

void FontManager::drawStrokeString(const StrokeFont* font, std::string_view text, F32 size)
{
    LineWidthScope lineWidth(getStrokeLineWidth(size));

    // A font's y axis points up, and the canvas's down.
    setGLScale(size / DesignSize, -size / DesignSize);
    for (size_t i = 0; i < text.size(); i++) {
        if (!isAsciiByte(text[i])) {
            drawStrokeStringWithStandIn(font, text.substr(i), size);
            return;
        }
        drawStrokeCharacter(font, text[i]);
    }
}

void FontManager::drawStrokeStringWithStandIn(const StrokeFont* font, std::string_view text, F32 size)
{
    const QbFont* standIn = getStandInFor(font);
    const F32 texelsPerUnit = getStandInTexelsPerUnit(size);
    splitForStrokeFont(
        text, [font](char character) { drawStrokeCharacter(font, character); },
        [&](std::string_view run) {
            if (standIn)
                drawStandInRun(*standIn, run, texelsPerUnit);
        });
}

void FontManager::drawStandInRun(const QbFont& standIn, std::string_view run, F32 texelsPerUnit)
{
    // The stroke font's units already point up, as the atlas's do; only their scale differs.
    if (texelsPerUnit > 0) {
        const MatrixScope matrix;
        setGLScale(1 / texelsPerUnit);
        drawTTFString(&standIn, run, OutlineDesignHeight * texelsPerUnit);
    }
    setGLTranslate(getStandInAdvance(standIn, run), 0);
}

void FontManager::drawStrokeCharacter(const StrokeFont* font, char character)
{
    const StrokeChar* glyph = font->find(character);
    if (!glyph)
        return;

    for (const StrokeStrip& strip : glyph->strips)
        renderVertexArray(&strip.vertices.front().x, std::ssize(strip.vertices), DrawMode::LineStrip);
    setGLTranslate(glyph->right, 0);
}

void FontManager::drawTTFString(const QbFont* font, std::string_view text, F32 pixelSize)
{
    gAtlas->beginDraw();
    gAtlas->drawText(font->getAtlasFontId(), pixelSize, 0, 0, text);
    gAtlas->endDraw();
}

}  // namespace Vorn
