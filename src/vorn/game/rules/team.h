#pragma once

#include "qor/base/object.h"
#include "qor/base/string_table.h"
#include "vorn/core/base/color.h"
#include "vorn/core/lua/lua_object.h"
#include "vorn/game/rules/team_constants.h"

#include <string>

namespace Vorn {

/// What a team in play and a team in the editor share: a name, a colour and a level line.
class AbstractTeam : public Qor::RefPtrData
{
public:
    virtual StringTableEntry getName() const = 0;
    virtual void setName(const char* name) = 0;

    const Color& getColor() const { return mColor; }
    virtual void setColor(const Color& color) { mColor = color; }
    /// Each adds to one component, within 0..1.
    void alterRed(F32 amount) { alter(&Color::r, amount); }
    void alterGreen(F32 amount) { alter(&Color::g, amount); }
    void alterBlue(F32 amount) { alter(&Color::b, amount); }

    /// The position in its manager, or -1 for a team that has none.
    S32 getTeamIndex() const { return mTeamIndex; }
    void setTeamIndex(S32 index) { mTeamIndex = index; }

    // As of the last `Game::countTeamPlayers`.
    virtual S32 getPlayerCount() const = 0;
    virtual S32 getBotCount() const = 0;
    S32 getPlayerBotCount() const { return getPlayerCount() + getBotCount(); }

    /// Reads "Team name r g b", of which it does not look at the first word. False when words are missing.
    bool readLevelLine(S32 argc, const char** argv);
    std::string toLevelCode() const;

private:
    void alter(F32 Color::*component, F32 amount);

    Color mColor;
    S32 mTeamIndex = -1;
};

/// A team of a running game.
class Team : public AbstractTeam, public LuaBound<Team>
{
public:
    StringTableEntry getName() const override { return mName; }
    void setName(const char* name) override { mName = name; }
    void setName(const StringTableEntry& name) { mName = name; }

    S32 getScore() const { return mScore; }
    void setScore(S32 score) { mScore = score; }
    void addScore(S32 points);

    S32 getPlayerCount() const override { return mPlayerCount; }
    S32 getBotCount() const override { return mBotCount; }
    F32 getRatingSum() const { return mRatingSum; }
    void incrementPlayerCount() { ++mPlayerCount; }
    void incrementBotCount() { ++mBotCount; }
    void addToRatingSum(F32 rating) { mRatingSum += rating; }
    /// Forgets the members, but not the score.
    void clearStats();

private:
    StringTableEntry mName;
    S32 mPlayerCount = 0;
    S32 mBotCount = 0;
    S32 mScore = 0;
    F32 mRatingSum = 0;
};

/// The teams of a game or of the level in the editor. Each team knows its position here.
class TeamManager
{
public:
    S32 getTeamCount() const { return mTeams.size(); }
    AbstractTeam* getTeam(S32 index) const { return mTeams[index].team; }
    /// Also for the neutral and the hostile team. Any other index outside the list shows up as magenta.
    const Color& getTeamColor(S32 index) const;
    S32 getBotCount() const;

    void addTeam(AbstractTeam* team) { addTeam(team, getTeamCount()); }
    void addTeam(AbstractTeam* team, S32 index);
    void replaceTeam(AbstractTeam* team, S32 index);
    void removeTeam(S32 index);
    void clearTeams() { mTeams.clear(); }

    /// Whether a member carries a flag. A carrier may be on no real team, and then counts for none.
    bool getTeamHasFlag(S32 index) const { return mTeams.isValidIndex(index) && mTeams[index].hasFlag; }
    void setTeamHasFlag(S32 index, bool hasFlag);
    void clearTeamHasFlagList();

private:
    struct Entry
    {
        RefPtr<AbstractTeam> team;
        bool hasFlag = false;
    };

    void renumber();

    Vector<Entry> mTeams;
};

}  // namespace Vorn
