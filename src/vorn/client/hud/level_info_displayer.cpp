/*
 * Builds both panels anew from the game's current level and rules on each call, and keeps only the
 * display timer and the slide of the base class. One slide offset moves both: render shifts the
 * top panel up and the side panel to the right by the same amount. updateWidth sets the length of
 * that slide from the side panel's width, so it has to be called again when the level's rules
 * change. Measuring and drawing both use LevelInfoContext, or the widths would not match the text.
 */
#include "vorn/client/hud/level_info_displayer.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn::UI {
namespace {

// The title's symbols take some of these colours by address. At namespace scope they outlive the
// function that builds the symbols.
constexpr Color FrameColor = Colors::Blue;
constexpr Color NameColor = Colors::White;
constexpr Color LabelColor = Colors::Cyan;
constexpr Color ValueColor = Colors::Red;

constexpr S32 TextSize = 20;
constexpr S32 LineHeight = 28;

// The top panel
constexpr S32 TopPanelMargin = 30;
constexpr S32 TopPanelHeight = 70;
constexpr S32 TitleSize = 30;
constexpr S32 TitleBaseline = 45;
constexpr S32 DetailsTop = 55;
constexpr S32 RatingSize = 12;
constexpr S32 RatingIconSize = 15;
constexpr S32 SpinnerSize = 18;
constexpr const char* RatingDivider = " / ";

// The lines that point at the two ratings
constexpr S32 CalloutSize = 10;
constexpr S32 CalloutFoot = 30;
constexpr S32 CalloutLength = 35;
constexpr S32 OwnCalloutY = 10;
constexpr S32 TotalCalloutY = 22;

// The side panel
constexpr S32 SidePanelTop = 275;
constexpr S32 SidePanelHeight = 105;
constexpr S32 SidePanelPadding = 15;
constexpr S32 InstructionSize = 13;
constexpr S32 InstructionLineHeight = 18;
constexpr const char* ScoreLabel = "Score to Win:";

// A star that can stand in a line of text. Symbols are placed by their baseline, so the star's
// centre is lifted by its radius of 7.5 to rest on that line.
class RatingStar : public SymbolShape
{
public:
    RatingStar() : SymbolShape(RatingIconSize, RatingIconSize, &Colors::Yellow) {}

    void render(const Point& baselineCenter) const override
    {
        constexpr F32 Radius = RatingIconSize / 2.0f;
        applyColor();
        drawStar(baselineCenter - Point(0, Radius), 5, Radius, Radius * 0.45f);
    }
};

// The name alone for a level that is not in the database; otherwise a star follows, and then the
// ratings, or a spinner while the total rating is unknown.
SymbolString makeTitle(const ClientGame& game)
{
    const std::string& name = game.getGameType()->getLevelName();
    SymbolList symbols{getSymbolText(name.empty() ? "Unnamed Level" : name, TitleSize, LevelInfoContext, &NameColor)};
    if (!game.isLevelInDatabase())
        return SymbolString(symbols);

    symbols.push_back(getSymbolBlank(10, 0));
    symbols.push_back(std::make_shared<RatingStar>());
    symbols.push_back(getSymbolBlank(8, 0));

    if (game.getTotalLevelRating() == UnknownRating) {
        symbols.push_back(getSymbolText("Loading Rating ", RatingSize, LevelRatingContext, &ValueColor));
        symbols.push_back(getSymbolSpinner(SpinnerSize, &ValueColor));
    } else {
        // drawRatingCallouts finds the two numbers by measuring back from the title's end, so it
        // depends on this order, on the divider and on the font and size used here.
        const std::string ratings =
            ratingToString(game.getPlayerLevelRating()) + RatingDivider + ratingToString(game.getTotalLevelRating());
        symbols.push_back(getSymbolText(ratings, RatingSize, LevelRatingContext, &ValueColor));
    }
    return SymbolString(symbols);
}

// Goes up from just above the ratings at `x` to height `y`, then right to the label. The label is
// raised by 0.6 of its size to centre it roughly on the line.
void drawCallout(F32 x, F32 y, F32 right, const char* label)
{
    renderPoints({{x, CalloutFoot}, {x, y}, {right, y}}, DrawMode::LineStrip);
    drawString(right + 4, y - CalloutSize * 0.6f, CalloutSize, label);
}

/// The ratings stand at the end of the title.
void drawRatingCallouts(const ClientGame& game, F32 titleRight)
{
    // Names the ratings' own context, since the font in force while the panel is drawn is that of
    // the other texts.
    const auto measure = [](std::string_view text) {
        return getStringWidthInContext(LevelRatingContext, static_cast<F32>(RatingSize), text);
    };
    const F32 totalWidth = measure(ratingToString(game.getTotalLevelRating()));
    const F32 ownWidth = measure(ratingToString(game.getPlayerLevelRating()));
    // With a title that ends at 500, a total 20 wide, a divider of 15 and an own rating of 30, the
    // centres are 490 and 500 - 20 - 15 - 15 = 450.
    const F32 totalCenter = titleRight - totalWidth / 2;
    const F32 ownCenter = titleRight - totalWidth - measure(RatingDivider) - ownWidth / 2;
    // A common right end lines the two labels up. It leaves at least 35 units for the own rating's
    // line and 10 for the total's; with centres 450 and 490 it is 500. The own rating's line is
    // the higher one, so it passes over the total's without crossing it.
    const F32 right = std::max(ownCenter + CalloutLength, totalCenter + CalloutSize);

    setGLColor(Colors::Gray70);
    drawCallout(ownCenter, OwnCalloutY, right, "Your rating");
    drawCallout(totalCenter, TotalCalloutY, right, "Total rating");
}

/// A line for the description and one for the credits, when the level has them.
S32 getTopPanelHeight(const GameType& gameType)
{
    // 70 with neither line, 98 with one and 126 with both. getTopPanelBottom uses the same sum, so
    // the texts lowered below the panel follow its real height.
    return TopPanelHeight + (gameType.getLevelDescription().empty() ? 0 : LineHeight) +
           (gameType.getLevelCredits().empty() ? 0 : LineHeight);
}

void renderTopPanel(const ClientGame& game)
{
    const std::string& description = game.getGameType()->getLevelDescription();
    const std::string credits = game.getGameType()->getLevelCredits();
    SlideOutWidget::renderFrame(TopPanelMargin, 0, getCanvasWidth() - 2 * TopPanelMargin,
                                getTopPanelHeight(*game.getGameType()), FrameColor);

    const SymbolString title = makeTitle(game);
    setGLColor(ValueColor);  // for the spinner
    title.render(getCanvasWidth() / 2, TitleBaseline);
    // The title is centred, so its right end is half the canvas plus half its width. The test
    // matches the one in makeTitle, because without ratings there is nothing to point at.
    if (game.isLevelInDatabase() && game.getTotalLevelRating() != UnknownRating)
        drawRatingCallouts(game, (getCanvasWidth() + title.getWidth()) / 2.0f);

    // Credits move up into the first line at 55 when there is no description, and otherwise stand
    // at 83.
    S32 y = DetailsTop;
    if (!description.empty()) {
        setGLColor(Colors::Magenta);
        drawCenteredString(y, TextSize, description);
        y += LineHeight;
    }
    if (!credits.empty())
        drawCenteredStringPair(y, TextSize, LabelColor, ValueColor, "Designed By:", credits);
}

/// What the side panel says about the rules.
struct RulesSummary
{
    explicit RulesSummary(const ClientGame& game);

    /// Of the panel, in the current font.
    S32 getWidth() const;
    void render() const;

    std::string modeName;
    std::string shortName;
    Vector<std::string> instructions;
    std::string winningScore;
};

RulesSummary::RulesSummary(const ClientGame& game)
{
    const GameType& rules = *game.getGameType();
    // The prefix is for modes that can also be played singly, when there is more than one team.
    // Soccer never gets it.
    const bool isTeamVariant =
        rules.canBeIndividualGame() && rules.getGameTypeId() != GameTypeId::Soccer && game.getTeamCount() > 1;

    modeName = formatString("%s%s", isTeamVariant ? "Team " : "", rules.getGameTypeName());
    shortName = formatString("[%s]", rules.getShortName());
    winningScore = intToString(rules.getWinningScore());
    // Unused entries of the instructions are null and are skipped, so the panel's height counts
    // only real lines.
    for (const char* line : rules.getInstructionString())
        if (line)
            instructions.push_back(line);
}

// The widest line plus 15 on each side, so 200 gives 230. The caller must have set the font that
// render will use.
S32 RulesSummary::getWidth() const
{
    S32 width = std::max(getStringPairWidth(TextSize, modeName, shortName),
                         getStringPairWidth(TextSize, ScoreLabel, winningScore));
    for (const std::string& line : instructions)
        width = std::max(width, getStringWidth(InstructionSize, line));
    return width + 2 * SidePanelPadding;
}

void RulesSummary::render() const
{
    const S32 width = getWidth();
    // The base height already includes one instruction; each further one adds 18, so three give
    // 141.
    const S32 height = SidePanelHeight + (instructions.size() - 1) * InstructionLineHeight;
    // The panel touches the right edge. At a width of 230 on a canvas of 800 it starts at 570 and
    // its texts are centred on 685.
    const S32 center = getCanvasWidth() - width / 2;
    SlideOutWidget::renderFrame(getCanvasWidth() - width, SidePanelTop, width, height, FrameColor);

    S32 y = SidePanelTop + SidePanelPadding;
    drawCenteredStringPair(center, y, TextSize, NameColor, LabelColor, modeName, shortName);
    y += LineHeight;

    setGLColor(Colors::Yellow);
    for (const std::string& line : instructions) {
        drawStringcTop(center, y, InstructionSize, line);
        y += InstructionLineHeight;
    }
    drawCenteredStringPair(center, y + 3, TextSize, LabelColor, ValueColor, ScoreLabel, winningScore);
}

}  // namespace

// When the display time runs out, the panels close the same way as any slide-out widget that is
// deactivated.
void LevelInfoDisplayer::idle(U32 timeDelta)
{
    SlideOutWidget::idle(timeDelta);
    if (mDisplayTimer.update(timeDelta))
        onDeactivated();
}

bool LevelInfoDisplayer::isAnimating() const
{
    return SlideOutWidget::isAnimating() || isDisplayTimerActive();
}

// Without a game type the former width stays.
void LevelInfoDisplayer::updateWidth()
{
    const FontContextScope font(LevelInfoContext);
    if (mGame->getGameType())
        assignWidth(RulesSummary(*mGame).getWidth());
}

S32 LevelInfoDisplayer::getTopPanelBottom() const
{
    const GameType* gameType = mGame->getGameType();
    // The offset is 0 when the panel is fully out and negative as it slides away: a height of 98
    // at -40 ends at 58. The side panel's width may exceed this height, so the sum can fall below
    // 0 and is held there.
    return gameType ? std::max(0, getTopPanelHeight(*gameType) + S32(getSlideOffset())) : 0;
}

void LevelInfoDisplayer::render() const
{
    if (!mGame->getGameType())
        return;

    const FontContextScope font(LevelInfoContext);
    {
        // The inner block ends this shift before the next one begins; otherwise the side panel
        // would move up as well as right.
        const MatrixScope fromTheTop({0, getSlideOffset()});
        renderTopPanel(*mGame);
    }
    const MatrixScope fromTheRight({-getSlideOffset(), 0});
    RulesSummary(*mGame).render();
}

}  // namespace Vorn::UI
