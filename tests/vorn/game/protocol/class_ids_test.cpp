// The catalogue of the classes that peers create by id: a class's id is its place among the names of its kind, sorted
// by class version and then by name. Adding, removing or renaming a class or a remote call changes the ids, and with
// them the protocol and the format of recordings, so every peer and every recorded game would have to change with it.
// One of a later version comes after all those of earlier versions, which keep their ids, and a peer that knows fewer
// agrees on the earlier ones.

#include "qor/base/class_registry.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

// One row of the catalogue. Rows are kept in id order, so the place of a row in its vector is the
// id and no id is stored.
struct Expected
{
    const char* name;
    S32 version;
};

// The names stand in byte order, where capitals come before small letters: CTFGameType is ahead of
// CoreGameType because T sorts before o. All are of version 0, so the index here is the class id,
// from 0 for Asteroid to 37 for ZoneControlGameType. A new name of version 0 has to go in at its
// sorted place, and each name after it then moves up by one.
const std::vector<const char*> GhostClasses = {
    "Asteroid",
    "AsteroidSpawn",
    "Burst",
    "CTFGameType",
    "CoreGameType",
    "CoreItem",
    "EnergyItem",
    "FlagItem",
    "ForceField",
    "ForceFieldProjector",
    "GameType",
    "GoalZone",
    "HTFGameType",
    "LineItem",
    "LoadoutZone",
    "Mine",
    "NexusFlagItem",
    "NexusGameType",
    "NexusZone",
    "PolyWall",
    "Projectile",
    "RabbitGameType",
    "RepairItem",
    "ResourceItem",
    "RetrieveGameType",
    "Robot",
    "Seeker",
    "Ship",
    "SlipZone",
    "SoccerBallItem",
    "SoccerGameType",
    "SpeedZone",
    "SpyBug",
    "Teleporter",
    "TestItem",
    "TextItem",
    "Turret",
    "ZoneControlGameType",
};

/// Version 0, then the game type's announcements of version 1, then the recorded games' calls of version 2.
const std::vector<const char*> EventClassesOfVersion[] = {
    {
        "RPCEV_AsteroidSpawn_s2cSetTimeUntilSpawn",
        "RPCEV_GameType_c2sAddBot",
        "RPCEV_GameType_c2sAddBots",
        "RPCEV_GameType_c2sAddTime",
        "RPCEV_GameType_c2sBanIp",
        "RPCEV_GameType_c2sBanPlayer",
        "RPCEV_GameType_c2sChangeTeams",
        "RPCEV_GameType_c2sChooseNextWeapon",
        "RPCEV_GameType_c2sChoosePrevWeapon",
        "RPCEV_GameType_c2sClearScriptCache",
        "RPCEV_GameType_c2sDropItem",
        "RPCEV_GameType_c2sGlobalMutePlayer",
        "RPCEV_GameType_c2sKickBot",
        "RPCEV_GameType_c2sKickBots",
        "RPCEV_GameType_c2sKickPlayer",
        "RPCEV_GameType_c2sRenamePlayer",
        "RPCEV_GameType_c2sRequestScoreboardUpdates",
        "RPCEV_GameType_c2sResendItemStatus",
        "RPCEV_GameType_c2sResetScore",
        "RPCEV_GameType_c2sSelectWeapon",
        "RPCEV_GameType_c2sSendChat",
        "RPCEV_GameType_c2sSendChatPM",
        "RPCEV_GameType_c2sSendChatSTE",
        "RPCEV_GameType_c2sSendCommand",
        "RPCEV_GameType_c2sSetMaxBots",
        "RPCEV_GameType_c2sSetTime",
        "RPCEV_GameType_c2sSetWinningScore",
        "RPCEV_GameType_c2sShowBots",
        "RPCEV_GameType_c2sSyncMessagesComplete",
        "RPCEV_GameType_c2sTriggerTeamChange",
        "RPCEV_GameType_c2sVoiceChat",
        "RPCEV_GameType_s2cAchievementMessage",
        "RPCEV_GameType_s2cAddClient",
        "RPCEV_GameType_s2cAddTeam",
        "RPCEV_GameType_s2cAddWalls",
        "RPCEV_GameType_s2cCanSwitchTeams",
        "RPCEV_GameType_s2cChangeScoreToWin",
        "RPCEV_GameType_s2cClientChangedRoles",
        "RPCEV_GameType_s2cClientJoinedTeam",
        "RPCEV_GameType_s2cDisplayChatMessage",
        "RPCEV_GameType_s2cDisplayChatPM",
        "RPCEV_GameType_s2cKillMessage",
        "RPCEV_GameType_s2cRemoveClient",
        "RPCEV_GameType_s2cRenameClient",
        "RPCEV_GameType_s2cScoreboardUpdate",
        "RPCEV_GameType_s2cSendFlagPossessionStatus",
        "RPCEV_GameType_s2cSetGameOver",
        "RPCEV_GameType_s2cSetIsSpawnDelayed",
        "RPCEV_GameType_s2cSetLevelInfo",
        "RPCEV_GameType_s2cSetNewTimeRemaining",
        "RPCEV_GameType_s2cSetPlayerEngineeringTeleporter",
        "RPCEV_GameType_s2cSetPlayerScore",
        "RPCEV_GameType_s2cSetTeamScore",
        "RPCEV_GameType_s2cSyncMessagesComplete",
        "RPCEV_GameType_s2cVoiceChat",
        "RPCEV_LineItem_s2cSetGeom",
        "RPCEV_NexusGameType_s2cAddYardSaleWaypoint",
        "RPCEV_NexusGameType_s2cNexusMessage",
        "RPCEV_NexusGameType_s2cSendNexusTimes",
        "RPCEV_NexusGameType_s2cSetNexusTimer",
        "RPCEV_NexusZone_s2cFlagsReturned",
        "RPCEV_RabbitGameType_s2cRabbitMessage",
        "RPCEV_SoccerGameType_s2cSoccerScoreMessage",
        "RPCEV_Teleporter_s2cAddDestination",
        "RPCEV_Teleporter_s2cClearDestinations",
        "RPC_DataConnection_c2sSendOrRequestFile",
        "RPC_DataConnection_s2cOkToSend",
        "RPC_DataConnection_s2rCommandComplete",
        "RPC_DataConnection_s2rSendLine",
        "RPC_EventConnection_s2rQorSendDataParts",
        "RPC_GameConnection_c2sEngineerDeployObject",
        "RPC_GameConnection_c2sEngineerInterrupted",
        "RPC_GameConnection_c2sPlayerRequestSpawnDelayed",
        "RPC_GameConnection_c2sPlayerSpawnUndelayed",
        "RPC_GameConnection_c2sReleaseCommanderMap",
        "RPC_GameConnection_c2sRenameClient",
        "RPC_GameConnection_c2sRequestCancelShutdown",
        "RPC_GameConnection_c2sRequestCommanderMap",
        "RPC_GameConnection_c2sRequestCurrentLevel",
        "RPC_GameConnection_c2sRequestLevelChange",
        "RPC_GameConnection_c2sRequestLoadout",
        "RPC_GameConnection_c2sRequestShutdown",
        "RPC_GameConnection_c2sSetAuthenticated",
        "RPC_GameConnection_c2sSetIsBusy",
        "RPC_GameConnection_c2sSetParam",
        "RPC_GameConnection_c2sSetServerAlertVolume",
        "RPC_GameConnection_c2sShowNextLevel",
        "RPC_GameConnection_c2sSubmitPassword",
        "RPC_GameConnection_s2cAddLevel",
        "RPC_GameConnection_s2cCancelShutdown",
        "RPC_GameConnection_s2cCreditEnergy",
        "RPC_GameConnection_s2cDisableWeaponsAndModules",
        "RPC_GameConnection_s2cDisplayErrorMessage",
        "RPC_GameConnection_s2cDisplayMessage",
        "RPC_GameConnection_s2cDisplayMessageBox",
        "RPC_GameConnection_s2cDisplayMessageE",
        "RPC_GameConnection_s2cDisplayMessageESI",
        "RPC_GameConnection_s2cDisplaySuccessMessage",
        "RPC_GameConnection_s2cEngineerResponseEvent",
        "RPC_GameConnection_s2cInitiateShutdown",
        "RPC_GameConnection_s2cPlayerSpawnDelayed",
        "RPC_GameConnection_s2cPlayerSpawnUndelayed",
        "RPC_GameConnection_s2cRemoveLevel",
        "RPC_GameConnection_s2cSetAuthenticated",
        "RPC_GameConnection_s2cSetFastRechargeTime",
        "RPC_GameConnection_s2cSetIsBusy",
        "RPC_GameConnection_s2cSetRole",
        "RPC_GameConnection_s2cSetServerName",
        "RPC_GameConnection_s2cTouchdownScored",
        "RPC_GameConnection_s2cWrongPassword",
        "RPC_GameConnection_s2rSendDataParts",
        "RPC_GameConnection_s2rSendableFlags",
        "RPC_GameConnection_s2rSetSuspendGame",
        "RPC_GameConnection_s2rTransferFileSize",
        "RPC_GameConnection_s2rVoiceChatEnable",
        "RPC_GhostConnection_rpcEndGhosting",
        "RPC_GhostConnection_rpcReadyForNormalGhosts",
        "RPC_GhostConnection_rpcStartGhosting",
    },
    {
        "RPCEV_GameType_c2sSendAnnouncement",
        "RPCEV_GameType_s2cDisplayAnnouncement",
    },
    {
        "RPC_GameConnection_c2sRequestRecordedGameplay",
        "RPC_GameConnection_s2cListRecordedGameplays",
        "RPC_GameConnection_s2cSetFilename",
    },
};

// Compares the registry's classes of one type with the list, id by id. The types are numbered
// apart, so id 0 is Asteroid among the objects and RPCEV_AsteroidSpawn_s2cSetTimeUntilSpawn among
// the events. It returns void because ASSERT_EQ leaves with a plain return, which ends this helper
// but not the test that called it.
void expectCatalogue(U32 type, const std::vector<Expected>& expected)
{
    // Both tests come through here and may share one process, so a second call has to leave the
    // ids as they are.
    NetClassRep::initialize();
    // Stops when the counts differ, since the loop takes its ids from the list and could ask for
    // more classes than are registered. A new class that sorts last and is not in the list is
    // found by this line alone.
    ASSERT_EQ(NetClassRep::getNetClassCount(NetClassGroupGame, type), expected.size());
    for (U32 id = 0; id < expected.size(); ++id) {
        const NetClassRep* rep = NetClassRep::getClass(NetClassGroupGame, type, id);
        // Compares the text, not the pointers. A renamed class that sorts elsewhere shifts the
        // names between its old and its new place, and each of them is reported; the lowest id
        // shows where the two orders part.
        EXPECT_STREQ(rep->getClassName(), expected[id].name) << "class id " << id;
        // A class can change its version and keep its id: the first call of version 2 would still
        // be 120 in version 1, as it sorts after both names there. So the version needs a check of
        // its own.
        EXPECT_EQ(rep->getClassVersion(), expected[id].version) << expected[id].name;
    }
}

TEST(ClassIdsTest, GhostClassesAreTheCatalogue)
{
    std::vector<Expected> expected;
    for (const char* name : GhostClasses)
        expected.push_back({name, 0});
    // Pins the length of the list itself, so that a class added both to the game and to the list
    // still fails until this number is changed as well.
    ASSERT_EQ(expected.size(), 38u);
    expectCatalogue(NetClassTypeObject, expected);
}

// Lays the three lists end to end to get the ids: version 0 fills 0 to 117, version 1 has 118 and
// 119, version 2 has 120 to 122. Within a version the order is again by byte, which puts RPCEV_
// before RPC_, since E sorts before the underscore.
TEST(ClassIdsTest, EventClassesAreTheCatalogue)
{
    std::vector<Expected> expected;
    // The index of a list is the version of its names, so the list for a new version goes at the
    // end. The cast keeps both sides of the comparison signed.
    for (S32 version = 0; version < S32(std::size(EventClassesOfVersion)); ++version)
        for (const char* name : EventClassesOfVersion[version])
            expected.push_back({name, version});
    // 118 + 2 + 3 names. A shorter list ends the test here, before the fixed indices below could
    // run past its end.
    ASSERT_EQ(expected.size(), 123u);
    expectCatalogue(NetClassTypeEvent, expected);

    // The game connection's own calls, by the ids that peers know them by.
    EXPECT_STREQ(expected[70].name, "RPC_GameConnection_c2sEngineerDeployObject");
    // Ids 70 to 114 are the 45 calls of the game connection in version 0, and three of the ghost
    // connection follow. These checks read the list and not the registry, so they hold it in place
    // even if it is edited to match changed classes.
    EXPECT_STREQ(expected[114].name, "RPC_GameConnection_s2rVoiceChatEnable");
    // The first id of version 2, after 118 names of version 0 and 2 of version 1. One more name in
    // either of those would make it 121.
    EXPECT_STREQ(expected[120].name, "RPC_GameConnection_c2sRequestRecordedGameplay");
}

}  // namespace
}  // namespace Qor
