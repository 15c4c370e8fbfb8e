/*
 * Stacks the block upwards from the lower right corner: each part is given the bottom edge left by
 * the one beneath it, and reports how much it takes. Measuring and drawing share the same
 * calculations, so that the reported size agrees with the picture. The font context set in render
 * covers all the parts, and a width measured outside it could differ from what is drawn.
 */
#include "vorn/client/hud/time_left_renderer.h"

#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr S32 Margin = 7;

constexpr S32 ClockSize = 30;
constexpr const char* UnlimitedText = "Unlim.";
/// On each side of the rule between the labels and the clock.
constexpr S32 LabelGap = 4;
constexpr S32 ModeNameSize = 12;
constexpr S32 ModeNameOffset = 6;
constexpr S32 WinningScoreSize = 13;
constexpr S32 WinningScoreOffset = 17;
constexpr S32 GapAboveClock = 6;

constexpr S32 TeamScoreSize = 28;
constexpr S32 TeamScoreGap = 5;
constexpr S32 OrnamentOffset = 18;

constexpr S32 StandingSize = 12;
constexpr S32 StandingGap = 4;
constexpr S32 NameGap = 5;

/// The narrow digit 1 would look out of line at the very edge.
S32 getRightIndent(S32 score)
{
    return score % 10 == 1 ? 2 : 0;
}

}  // namespace

// The corner is taken from the canvas at this moment, so a renderer must not be kept across a
// change of the canvas size. Nor may it outlive the game or its rules, to which it holds
// references.
TimeLeftRenderer::TimeLeftRenderer(const GameClient& game)
    : mGame(game), mGameType(*game.getGameType()), mRight(getCanvasWidth() - Margin),
      mBottom(getCanvasHeight() - Margin)
{}

Point TimeLeftRenderer::render(bool scoreboardVisible, bool draw) const
{
    const FontContextScope font(TimeLeftContext);

    const Point corner = renderClock(draw);
    S32 top = S32(corner.y);
    top -= mGameType.renderTimeLeftSpecial(mRight, top, draw);

    if (!scoreboardVisible) {
        // A single team has nobody to be compared with, so its score is left out.
        if (mGameType.isTeamGame() && mGame.getTeamCount() > 1)
            top -= renderTeamScores(top, draw);
        else if (!mGameType.isTeamGame() && mGame.getTeamCount() > 0)
            top -= renderIndividualScores(top, draw);
    }
    // The width is that of the clock's row alone, and the margin to the edge of the canvas is not
    // included in either direction.
    return {F32(mRight) - corner.x, mBottom - top};
}

/// The last digit and a leading zero count as "0", so that the block does not twitch every second.
S32 TimeLeftRenderer::getClockWidth() const
{
    if (mGameType.isTimeUnlimited())
        return getStringWidth(ClockSize, UnlimitedText);

    const U32 seconds = mGameType.getRemainingGameTime();
    const U32 minutes = seconds / 60;
    // Minutes below 10 count a leading zero as well. 12:34 is measured as 12:30 and 5:07 as 05:00,
    // so the width can change only when the tens of seconds do.
    const S32 zeroCount = minutes < 10 ? 2 : 1;
    return getStringWidthf(ClockSize, "%u:%u", minutes, seconds % 60 / 10) + zeroCount * getStringWidth(ClockSize, "0");
}

Point TimeLeftRenderer::renderClock(bool draw) const
{
    const std::string winningScore = std::to_string(mGameType.getWinningScore());
    const S32 labelWidth = std::max(getStringWidth(ModeNameSize, mGameType.getShortName()),
                                    getStringWidth(WinningScoreSize, winningScore));

    // Worked out from right to left: with the right edge at 793, a clock 80 wide starts at 713,
    // the rule stands at 709, and labels 30 wide end at 705, so the row begins at 671.
    const S32 top = mBottom - ClockSize;
    const S32 clockLeft = mRight - getClockWidth();
    const S32 labelRight = clockLeft - 2 * LabelGap;
    const S32 left = labelRight - labelWidth - LabelGap;

    if (draw) {
        setGLColor(Colors::Cyan);
        drawStringr(labelRight, top + ModeNameOffset, ModeNameSize, mGameType.getShortName());
        setGLColor(Colors::Red);
        drawStringr(labelRight, top + WinningScoreOffset, WinningScoreSize, winningScore);

        setGLColor(Colors::White);
        // The remaining time is capped before the cast, as more than S32Max milliseconds would not
        // fit in the signed type.
        if (mGameType.isTimeUnlimited())
            drawString(F32(clockLeft), F32(top), ClockSize, UnlimitedText);
        else
            drawTime(clockLeft, top, ClockSize, S32(std::min(mGameType.getRemainingGameTimeInMs(), U32(S32Max))));

        setGLColor(Colors::Gray40);
        drawHorizLine(F32(left), F32(mRight), F32(top + 1));
        drawVertLine(F32(clockLeft - LabelGap), F32(top + ModeNameOffset), F32(mBottom));
    }
    return {left, top - S32(LineWidth::standard()) - GapAboveClock};
}

S32 TimeLeftRenderer::renderTeamScores(S32 bottom, bool draw) const
{
    constexpr S32 Pitch = TeamScoreSize + TeamScoreGap;
    const S32 teamCount = mGame.getTeamCount();
    // The gap stands only between the lines: 3 teams take 3 * 33 - 5 = 94.
    const S32 height = teamCount * Pitch - TeamScoreGap;
    if (!draw)
        return height;

    const S32 top = bottom - height;
    S32 widest = 0;
    setGLColor(Colors::White);
    for (S32 team = 0; team < teamCount; ++team) {
        const S32 score = mGame.getPlayingTeam(team)->getScore();
        widest = std::max(widest, drawStringfr(mRight, top + team * Pitch, TeamScoreSize, "%d", score));
    }

    // A second pass, because the ornaments stand in one column left of the widest score, which is
    // known only once all scores are drawn.
    for (S32 team = 0; team < teamCount; ++team)
        mGameType.renderScoreboardOrnament(team, mRight - widest - OrnamentOffset, top + team * Pitch);
    return height;
}

Vector<TimeLeftRenderer::Standing> TimeLeftRenderer::getStandings() const
{
    // The rules may still be drawn after the list of players has been emptied.
    const auto findPlayer = [this](S32 index) {
        return mGame.getClientInfos().isValidIndex(index) ? mGame.getClientInfo(index) : nullptr;
    };

    const ClientInfo* local = mGame.getLocalRemoteClientInfo();
    const ClientInfo* leader = findPlayer(mGameType.getLeadingPlayer());
    // Unless both are found the list is empty, and takes no height.
    if (!local || !leader)
        return {};

    Vector<Standing> standings{{leader->getName().getString(), mGameType.getLeadingPlayerScore()}};
    // The local player is told from the leader by name. If he leads and there is no runner-up, his
    // line stands alone.
    if (leader->getName() != local->getName())
        standings.push_back({local->getName().getString(), local->getScore()});
    else if (const ClientInfo* runnerUp = findPlayer(mGameType.getSecondLeadingPlayer()))
        standings.push_back({runnerUp->getName().getString(), mGameType.getSecondLeadingPlayerScore()});
    return standings;
}

S32 TimeLeftRenderer::renderIndividualScores(S32 bottom, bool draw) const
{
    constexpr S32 Pitch = StandingSize + StandingGap;
    const Vector<Standing> standings = getStandings();
    // Two lines take 28 and one takes 12. An empty list would give -4, which is raised to 0 so
    // that the block does not shrink.
    const S32 height = std::max(standings.size() * Pitch - StandingGap, 0);
    if (!draw)
        return height;

    // The indent counts as part of a score's width, so that the names, which all end at the same
    // place, keep their gap from every score.
    S32 scoreWidth = 0;
    for (const Standing& standing : standings)
        scoreWidth =
            std::max(scoreWidth, getStringWidthf(StandingSize, "%d", standing.score) + getRightIndent(standing.score));

    S32 y = bottom - height;
    for (const Standing& standing : standings) {
        // The first line is always in the brighter red, and so is the second when its score is
        // level with the leader's.
        setGLColor(standing.score == standings.front().score ? Colors::Red : Colors::Red60);
        drawStringfr(mRight - getRightIndent(standing.score), y, StandingSize, "%d", standing.score);
        drawStringr(mRight - scoreWidth - NameGap, y, StandingSize, standing.name);
        y += Pitch;
    }
    return height;
}

}  // namespace Vorn
