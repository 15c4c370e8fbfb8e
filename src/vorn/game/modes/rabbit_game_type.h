#pragma once

#include "vorn/game/modes/flag_game_type.h"
#include "vorn/game/modes/point_rate.h"

namespace Vorn {

/// Rabbit: whoever carries a flag, the carrot, earns points while all the others hunt him. Without teams, the hunters
/// cannot hurt each other.
///
/// A flag's timer counts down to the next point while it is carried, and to its return while it lies in the open.
class RabbitGameType : public FlagGameType
{
public:
    QOR_DECLARE_CLASS(RabbitGameType);

    /// The numbers travel in `s2cRabbitMessage`. This server sends only the first four.
    enum Message : U32
    {
        CarrotGrabbed,
        RabbitMadeKill,
        RabbitWasKilled,
        CarrotDropped,
        CarrotReturned,
        TopRabbit,
        NoTopRabbit,
    };

    RabbitGameType();

    GameTypeId getGameTypeId() const override { return GameTypeId::Rabbit; }
    const char* getShortName() const override { return "Rab"; }
    Instructions getInstructionString() const override
    {
        return {"Grab the flag and hold it", "for as long as you can!"};
    }
    HelpItem getGameStartInlineHelpItem() const override;
    bool loadoutChangesOnRespawn() const override { return true; }

    bool teamHasFlag(S32 team) const override { return doTeamHasFlag(team); }
    void setTeamHasFlag(S32 team, bool hasFlag) override { recordFlagHolder(team, hasFlag); }

    /// The words are the minutes, the winning score, the flag return time in seconds and the point earn rate. With
    /// any other number of words, none is read.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    Vector<GameParameter> getGameParameters() const override;
    bool saveGameParameter(const GameParameter& parameter) override;

    /// In points per minute.
    S32 getPointEarnRate() const { return mPointRate.getPerMinute(); }
    void setPointEarnRate(S32 rate) { mPointRate.setPerMinute(rate); }

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    void addFlag(FlagItem* flag) override;
    void shipTouchFlag(Ship* ship, FlagItem* flag) override;
    void idle(IdleCallPath path, U32 timeDelta) override;
    bool objectCanDamageObject(QbObject* damager, QbObject* victim) const override;
    void onShipKilled(ClientInfo* killed, Ship* killedShip, QbObject* damager) override;
    Color getTeamColorOfObject(const QbObject* object) const override;

    static bool shipHasFlag(const Ship* ship);

    QOR_DECLARE_RPC(s2cRabbitMessage, (U32 message, StringTableEntry playerName));

private:
    static constexpr U32 DefaultFlagReturnMs = 30000;

    void onFlagDropped(Ship& ship, FlagItem& flag) override;
    void onFlagHeld(Ship& carrier, FlagItem& flag);
    void onRabbitKill(Ship& rabbit);
    void onRabbitKilled(Ship& killer);
    void sendMessage(Message message, const Ship& ship);

    S32 getFlagReturnSeconds() const { return static_cast<S32>(mFlagReturnTime / 1000); }
    void setFlagReturnSeconds(S32 seconds);

    U32 mFlagReturnTime = DefaultFlagReturnMs;
    PointRate mPointRate;
};

}  // namespace Vorn
