#pragma once

namespace Vorn {

/// The program's fonts: three built-in stroke fonts, then five outline fonts read from files.
enum class FontId
{
    FontRoman,
    FontDisplayLight,
    FontDisplayMedium,
    FontMono,
    FontIcons,
    FontSans,
    FontSansBold,
    FontHeadline,
};
using enum FontId;

constexpr int FontCount = static_cast<int>(FontHeadline) + 1;

/// What kind of text is being drawn. Screens name a context; FontManager picks the font for it.
enum class FontContext
{
    SpareStrokeContext,
    HelpItemContext,
    LevelRatingContext,
    LevelInfoContext,
    MenuContext,
    MenuHeaderContext,
    FPSContext,
    HelpContext,
    MessageBoxContext,
    KeyContext,
    LoadoutIndicatorContext,
    HelperMenuContext,
    HelperMenuHeadlineContext,
    TextEffectContext,
    ScoreboardContext,
    ScoreboardHeadlineContext,
    MotdContext,
    InputContext,
    ReleaseVersionContext,
    IconContext,
    TeamShuffleContext,
    ChatMessageContext,
    TinyTextContext,
    TimeLeftContext,
    SpareContext,
};
using enum FontContext;

}  // namespace Vorn
