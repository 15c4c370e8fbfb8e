#pragma once

#include "vorn/game/rules/game_type.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn {

/// The base of the modes in which ships carry flags.
class FlagGameType : public GameType
{
public:
    bool isFlagGame() const override { return true; }
    void itemDropped(Ship* ship, MountableItem* item, DismountMode dismountMode) override;

protected:
    using GameType::GameType;

    /// A player has let go of a flag, or lost it with his ship. Not called for one that the mode took from him.
    virtual void onFlagDropped(Ship& ship, FlagItem& flag) = 0;

    Vector<FlagItem*> getFlags() const;
    /// `setTeamHasFlag` in the modes whose scoreboard marks the teams that carry a flag.
    void recordFlagHolder(S32 team, bool hasFlag);
    /// Tells all players what has happened to a flag.
    void announce(SoundId sound, const char* format, const Vector<StringTableEntry>& arguments = {});

    /// The usual rule: a player carries one flag at a time, which is neutral or his own team's.
    static bool mayTake(const Ship& ship, const FlagItem& flag);
    static bool belongsTo(const FlagItem& flag, S32 team);
    static Vector<FlagItem*> getCarriedFlags(const Ship& ship);
    /// For a ship that has a player.
    static const StringTableEntry& getPlayerName(const Ship& ship);
};

/// The base of the flag modes that only teams can play. A player always sees the flags that lie where they belong,
/// and those that his team carries.
class TeamFlagGameType : public FlagGameType
{
public:
    bool isTeamGame() const override { return true; }
    bool canBeIndividualGame() const override { return false; }

    void addFlag(FlagItem* flag) override;
    void scopeObjectsForClient(QbObject* controlObject, ClientInfo* clientInfo) override;

protected:
    Vector<GoalZone*> getGoalZones() const;
    /// The format's %e0 is the name of the ship's team. A touchdown that has ended the game is shown without words.
    void announceTouchdown(const Ship& ship, SoundId sound, const char* format);
    /// Points at the flag, or at its carrier.
    void renderFlagArrow(const FlagItem& flag, S32 canvasWidth, S32 canvasHeight) const;
};

}  // namespace Vorn
