#pragma once

#include "vorn/core/base/types.h"
#include "vorn/media/text/font_context.h"

#include <string_view>

namespace Vorn {

class GameSettings;
class GlyphAtlas;
struct StrokeFont;

/// One font: either a built-in stroke table or an outline font held by the glyph atlas.
class QbFont
{
public:
    explicit QbFont(const StrokeFont* strokeFont);

    /// Loads a file of the fonts folder into the atlas. A failure is logged and leaves the id 0.
    QbFont(const char* fileName, GameSettings* settings);

    bool isStrokeFont() const { return mStrokeFont != nullptr; }
    const StrokeFont* getStrokeFont() const { return mStrokeFont; }
    S32 getAtlasFontId() const { return mAtlasFontId; }

private:
    const StrokeFont* mStrokeFont = nullptr;
    S32 mAtlasFontId = 0;
};

/// Owns the fonts, keeps one of them current, and draws and measures all of the program's text.
///
/// Sizes are nominal: text is measured once at DesignSize and callers scale the result. Outside any
/// context the current font is FontRoman, which also stands in for every outline font that is not
/// available (on a dedicated server, or when its file is missing). A stroke font has only ASCII, so
/// the letters past it are drawn and measured in an outline font of the same role, on the stroke
/// text's baseline and at its size; without outline fonts they are left out. Main thread only.
class FontManager
{
public:
    static constexpr S32 DesignSize = 120;

    /// Builds the fonts. Without external fonts neither settings nor a GL context is needed.
    static void initialize(GameSettings* settings, bool useExternalFonts);

    /// Rebuilds the fonts for a new GL context; the current font and the context stack survive.
    static void reinitialize(GameSettings* settings);

    /// Must run before the GL context is destroyed.
    static void cleanup();

    static void setFont(FontId font);
    static void setFontContext(FontContext context);

    /// Selects a context until the matching leaveContext. Prefer a FontContextScope.
    static void enterContext(FontContext context);
    static void leaveContext();

    static const QbFont* getFont(FontId font);
    static GlyphAtlas* getAtlas();

    /// The width of the text in the current font at DesignSize, in canvas units.
    static S32 getStringLength(std::string_view text);

    /// Draws the text with the start of its baseline at the origin. Leaves the model-view matrix
    /// changed, so the caller pushes and pops it.
    static void renderString(F32 size, std::string_view text);

private:
    static S32 getStrokeStringLength(const StrokeFont* font, std::string_view text);
    static S32 getStrokeStringLengthWithStandIn(const StrokeFont* font, std::string_view text);
    static S32 getTTFStringLength(const QbFont* font, std::string_view text);
    static void drawStrokeString(const StrokeFont* font, std::string_view text, F32 size);
    static void drawStrokeStringWithStandIn(const StrokeFont* font, std::string_view text, F32 size);
    static void drawStrokeCharacter(const StrokeFont* font, char character);
    static void drawStandInRun(const QbFont& standIn, std::string_view run, F32 texelsPerUnit);
    static void drawTTFString(const QbFont* font, std::string_view text, F32 pixelSize);
};

/// Keeps a font context entered for as long as it lives.
class FontContextScope
{
public:
    [[nodiscard]] explicit FontContextScope(FontContext context) { FontManager::enterContext(context); }
    ~FontContextScope() { FontManager::leaveContext(); }

    FontContextScope(const FontContextScope&) = delete;
    FontContextScope& operator=(const FontContextScope&) = delete;
};

}  // namespace Vorn
