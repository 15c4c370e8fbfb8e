#pragma once

#include "vorn/game/modes/flag_game_type.h"
#include "vorn/game/world/whole_state_flows.h"

namespace Vorn {

class NexusZone;

/// Nexus: a destroyed ship drops the flags it carried and one of its own. Players collect them and hand them in while
/// the Nexus is open, and the more they bring at once, the more each is worth.
///
/// Clients run the cycle of openings and closings themselves, on the game's clock. The server tells them its state
/// only when they join and when a script changes it. Times are in milliseconds.
class NexusGameType : public FlagGameType
{
public:
    QOR_DECLARE_CLASS(NexusGameType);

    /// The numbers travel in `s2cNexusMessage`. This server sends only the first two.
    enum Message : U32
    {
        FlagsReturned,
        YardSale,
        PlayerWon,
        GameTied,
    };

    /// Where a ship died with a great many flags.
    struct YardSaleWaypoint
    {
        Timer timer;
        Point pos;
    };

    NexusGameType();
    ~NexusGameType() override;

    GameTypeId getGameTypeId() const override { return GameTypeId::Nexus; }
    const char* getShortName() const override { return "Nex"; }
    Instructions getInstructionString() const override { return {"Collect flags and deliver", "them to the Nexus!"}; }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::NexusStart; }
    bool loadoutChangesOnRespawn() const override { return true; }

    // What the level's designer sets (nexus_game_type_cycle.cpp)

    /// The words are the game's minutes, the closed time in minutes, the open time in seconds and the winning score.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    Vector<GameParameter> getGameParameters() const override;
    bool saveGameParameter(const GameParameter& parameter) override;

    // Opening and closing (nexus_game_type_cycle.cpp)

    void idle(IdleCallPath path, U32 timeDelta) override;
    void onGhostAvailable(GhostConnection* connection) override;

    bool isNexusOpen() const { return mIsOpen; }
    /// Until the next change, or 0 when there will be none.
    S32 getNexusTimeLeft() const;

    // For scripts, on the server. A new time for the present state makes that state start afresh. Each client has at
    // most one of each call below on its way, and then is sent the latest (`WholeStateFlows`).
    void setNexusState(bool open);
    void setNewOpenTime(S32 ms);
    void setNewClosedTime(S32 ms);

    QOR_DECLARE_RPC(s2cSetNexusTimer, (S32 changeTime, bool isOpen));
    QOR_DECLARE_RPC(s2cSendNexusTimes, (S32 closedTime, S32 openTime));

    // Flags (nexus_game_type.cpp)

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    bool spawnShip(ClientInfo* clientInfo) override;
    /// An empty bundle does not count.
    bool isCarryingItems(const Ship* ship) const override;
    void shipTouchFlag(Ship* ship, FlagItem* flag) override;
    QbObject* releaseFlag(const Point& pos, const Point& vel, S32 count) override;
    void onShipKilled(ClientInfo* killed, Ship* killedShip, QbObject* damager) override;

    void addNexus(NexusZone* zone);
    void returnFlagsToNexus(Ship& ship, NexusZone& zone);
    const Vector<YardSaleWaypoint>& getYardSaleWaypoints() const { return mYardSaleWaypoints; }

    QOR_DECLARE_RPC(s2cAddYardSaleWaypoint, (F32 x, F32 y));
    QOR_DECLARE_RPC(s2cNexusMessage, (U32 message, StringTableEntry playerName, U32 flagCount, U32 score));

    // Drawing (nexus_game_type_render.cpp)

    void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const override;
    S32 renderTimeLeftSpecial(S32 right, S32 bottom, bool render) const override;

private:
    static constexpr S32 DefaultClosedMs = 60000;
    static constexpr S32 DefaultOpenMs = 15000;

    bool nexusShouldChange() const;
    void enterState(bool open, S32 startTime);
    void openNexus(S32 startTime);
    void closeNexus(S32 startTime);
    void idleClientCycle(U32 timeDelta);
    void sendTimer();
    void sendTimes();
    RefPtr<Qor::NetEvent> makeTimerCall();
    RefPtr<Qor::NetEvent> makeTimesCall();

    void onFlagDropped(Ship& ship, FlagItem& flag) override;
    void returnFlagsIfInNexus(Ship& ship);

    /// What stands in for the countdown when there is nothing to wait for, or null.
    const char* getFinalStateText() const;

    S32 mClosedTime = DefaultClosedMs;  ///< 0: once closed, it never opens.
    S32 mOpenTime = DefaultOpenMs;      ///< 0: once open, it never closes.
    S32 mChangeTime = 0;                ///< The elapsed game time of the next change, or 0 for never.
    bool mIsOpen = false;
    bool mIsTellingOfAReturn = false;  ///< While scripts hear of flags returned, an empty-handed return is not told.
    WholeStateFlows mTimerFlows;
    WholeStateFlows mTimesFlows;
    Vector<YardSaleWaypoint> mYardSaleWaypoints;  ///< On a client.
    Vector<SafePtr<NexusZone>> mNexusZones;       ///< Entries may have gone null.
};

}  // namespace Vorn
