/*
 * Proposes random teams on screen and moves players only once the proposal is accepted. shuffle
 * rebuilds mTeams, sets the limit per team and deals the players out, then calcPlacements works
 * out the panel sizes and margins that render reads. Space shuffles again, and Enter asks for a
 * change for those players whose team differs from the proposal.
 */
#include "vorn/client/helpers/team_shuffle_helper.h"

#include "qor/crypto/random.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn {

namespace {

constexpr S32 NameSize = 22;
constexpr F32 LineHeight = NameSize * 1.2f;

constexpr S32 MaxColumns = 3;
constexpr S32 RoomBesideNames = 100;  // of the canvas's width
constexpr S32 PanelGap = 10;
constexpr S32 PanelCornerRadius = 8;
constexpr F32 PanelBrightness = 0.2f;

// Within a panel
constexpr S32 SidePadding = 14;
constexpr S32 WidthBesideName = 3 * SidePadding;
constexpr S32 TopPadding = 10;
constexpr S32 UnderlineY = 35;
constexpr S32 PlayersOffset = 13;

constexpr S32 HintSize = 20;
constexpr S32 HintAboveBottom = 60;

S32 divideRoundingUp(S32 dividend, S32 divisor)
{
    // Meant for a dividend of 0 or more and a positive divisor: 7 over 3 gives 9 / 3 = 3, and 6
    // over 3 gives 8 / 3 = 2.
    return (dividend + divisor - 1) / divisor;
}

/// Four teams make a square.
S32 getColumnCount(S32 teamCount)
{
    return teamCount == 4 ? 2 : std::min(teamCount, MaxColumns);
}

/// Where a run of panels starts that is centred in the space.
S32 centerPanels(S32 space, S32 count, S32 panelSize)
{
    // The product counts a gap after each panel, so one gap is given back. Three panels of 200 in
    // a space of 800 give (800 - 630 + 10) / 2 = 90, which leaves 90 on the far side too.
    return (space - count * (panelSize + PanelGap) + PanelGap) / 2;
}

}  // namespace

void TeamShuffleHelper::onActivated()
{
    HelperMenu::onActivated();
    shuffle();
}

void TeamShuffleHelper::shuffle()
{
    const ClientGame* game = getGame();

    mTeams.clear();
    for (S32 team = 0; team < game->getTeamCount(); team++)
        mTeams.push_back({game->getTeamName(team).getString(), game->getTeamColor(team), {}});
    // Without teams the division below would be by zero, and there would be no team to pick.
    if (mTeams.empty())
        return;

    // Rounding up makes room for all: 7 players in 3 teams give a limit of 3. It is only an upper
    // limit, so sizes such as 3, 3 and 1 can come up.
    mPlayersPerTeam = divideRoundingUp(game->getClientCount(), mTeams.size());
    for (const auto& player : game->getClientInfos())
        pickTeamWithRoom().players.push_back(player->getName().getString());

    // Comes last, as the column width depends on the names just dealt out.
    calcPlacements();
}

TeamShuffleHelper::ProposedTeam& TeamShuffleHelper::pickTeamWithRoom()
{
    // Draws again until it hits a team below the limit, so at least one team must have room or the
    // loop would not end. The reference returned points into mTeams, which must not be resized
    // while it is in use.
    while (true) {
        ProposedTeam& team = mTeams[Qor::Random::readI(0, mTeams.size() - 1)];
        if (team.players.size() < mPlayersPerTeam)
            return team;
    }
}

bool TeamShuffleHelper::processInputCode(InputCode code)
{
    if (HelperMenu::processInputCode(code))
        return true;

    if (code == InputCode::Space) {
        shuffle();
    } else if (code == InputCode::Enter) {
        exitHelper();
        requestTeamChanges();
    }
    // Other keys count as handled too, so none is passed on from here.
    return true;
}

void TeamShuffleHelper::requestTeamChanges() const
{
    // The comparison uses the teams as they are on acceptance, not as they were at the shuffle, so
    // players already in place cause no request.
    for (S32 team = 0; team < mTeams.size(); team++)
        for (const std::string& player : mTeams[team].players)
            if (const StringTableEntry name(player); getGame()->getClientTeamIndex(name) != team)
                getGame()->changePlayerTeam(name, team);
}

S32 TeamShuffleHelper::getWidestName() const
{
    FontContextScope font(TeamShuffleContext);

    S32 widest = 0;
    for (const ProposedTeam& team : mTeams) {
        widest = std::max(widest, getStringWidth(NameSize, team.name));
        for (const std::string& player : team.players)
            widest = std::max(widest, getStringWidth(NameSize, player));
    }
    return widest;
}

void TeamShuffleHelper::calcPlacements()
{
    // Set first, as both the rows and the column width are divided by it.
    mColumns = getColumnCount(mTeams.size());
    const S32 rows = divideRoundingUp(mTeams.size(), mColumns);

    mColumnWidth = std::min(getWidestName(), (getCanvasWidth() - RoomBesideNames) / mColumns) + WidthBesideName;
    // One line for the team's name and one for each player up to the limit: a limit of 3 gives 4 *
    // 26.4, cut to 105, plus 20 = 125. Teams with fewer players get the same height.
    mRowHeight = S32(F32(mPlayersPerTeam + 1) * LineHeight) + 2 * TopPadding;
    mLeftMargin = centerPanels(getCanvasWidth(), mColumns, mColumnWidth);
    mTopMargin = centerPanels(getCanvasHeight(), rows, mRowHeight);
}

void TeamShuffleHelper::render()
{
    FontContextScope font(TeamShuffleContext);

    // Panels fill row by row: with 3 columns, index 4 lands in the second column of the second
    // row.
    for (S32 i = 0; i < mTeams.size(); i++)
        renderTeam(mTeams[i], mLeftMargin + (i % mColumns) * (mColumnWidth + PanelGap),
                   mTopMargin + (i / mColumns) * (mRowHeight + PanelGap));

    const UI::SymbolString hint("[[Enter]] to accept | [[Space]] to reshuffle | [[Esc]] to cancel", nullptr,
                                TeamShuffleContext, HintSize, false);
    setGLColor(Colors::Green);
    hint.render(getCanvasWidth() / 2, getCanvasHeight() - HintAboveBottom);
}

void TeamShuffleHelper::renderTeam(const ProposedTeam& team, S32 left, S32 top) const
{
    const Point center(left + mColumnWidth / 2, top + mRowHeight / 2);
    drawFilledRoundedRect(center, mColumnWidth, mRowHeight, team.color * PanelBrightness, team.color,
                          PanelCornerRadius);

    const S32 textLeft = left + SidePadding;
    setGLColor(team.color);
    drawString(textLeft, top + TopPadding, NameSize, team.name);
    drawHorizLine(textLeft, left + mColumnWidth - SidePadding, top + UnderlineY);

    setGLColor(Colors::White);
    // The cut to whole pixels comes after multiplying, so the error does not add up from line to
    // line. The first two names are placed 13 + 26 = 39 and 13 + 52 = 65 below the top, under the
    // line at 35.
    for (S32 i = 0; i < team.players.size(); i++)
        drawString(textLeft, top + PlayersOffset + S32(F32(i + 1) * LineHeight), NameSize, team.players[i]);
}

}  // namespace Vorn
