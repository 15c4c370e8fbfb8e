/*
 * Checks that a player's role decides which requests sent over the connection take effect, and how
 * passwords give and take away that role. A test sends through a client's end of the connection,
 * settles so that the messages arrive and are answered, then reads the server's state or what the
 * clients recorded. The table of calls pairs a request with the lowest role it needs and a test of
 * its effect, and one parameterized test runs it under four roles, with a new server for each. The
 * other tests go through several steps on one server, so their later expectations rest on the
 * earlier requests.
 */
#include "support/game/game_fixture.h"
#include "vorn/core/base/file_utils.h"

#include <filesystem>

namespace Vorn::Test {
namespace {

using enum ClientRole;

// The name Second matters beyond this level: uploads are stored under it and announcements quote
// it.
const std::string SecondLevel = "GameType 10 8\nLevelName Second\nTeam Blue 0 0 1\nSpawn 0 0 0\n";

/// A server with two levels and a password for each role, on which Ann and Bob play.
class LockedServer : public GameFixture
{
public:
    // The passwords are in place before anyone joins, so both players begin without a role.
    // OpenArena becomes level 0 and SecondLevel level 1.
    LockedServer()
    {
        settings().setLevelChangePassword("lever", true);
        settings().setAdminPassword("adder", true);
        settings().setOwnerPassword("owl", true);
        hostLevels({OpenArena, SecondLevel});
        ann = &join("Ann");
        bob = &join("Bob");
    }

    // Looked up on each call, because Ann gets a new connection when she leaves and connects
    // again.
    GameConnection& toServer() { return *ann->getConnectionToServer(); }

    void submit(HeadlessClient& player, const std::string& password)
    {
        player.submitServerPermissionsPassword(password);
        settle();
    }

    // Sends whatever Ann's role is, leaving the decision to the server, and returns once the
    // answer has had time to arrive.
    void change(ParamType type, const std::string& value)
    {
        toServer().changeParam(value, type);
        settle();
    }

    HeadlessClient* ann;
    HeadlessClient* bob;
};

// LockedServer is kept apart from ::testing::Test so that the table's test can make several of
// them in one run.
class RolesTest : public ::testing::Test, public LockedServer
{};

// Every privileged call against every role, from a client that ignores the rules

struct PrivilegedCall
{
    const char* name;
    // The lowest role for which the call works. Count stands above the four roles tried, so such a
    // call must work for none of them.
    ClientRole neededRole;
    // May first set up what the request needs, but that preparation must not make hadEffect true
    // by itself.
    std::function<void(LockedServer&)> send;
    // Must be false after a refused call, so it looks for a state that the server does not start
    // in.
    std::function<bool(LockedServer&)> hadEffect;
};

// Builds the entry for a setting that can be read back through one getter. The value "new" differs
// from the starting passwords, so finding it proves the change. The lambdas capture by copy
// because they outlive this call.
PrivilegedCall settingCall(const char* name, ClientRole role, ParamType type, std::string (GameSettings::*get)() const)
{
    return {name, role, [=](LockedServer& s) { s.change(type, "new"); },
            [=](LockedServer& s) { return (s.settings().*get)() == "new"; }};
}

const PrivilegedCall PrivilegedCalls[] = {
    {"ChangeLevel", LevelChanger, [](LockedServer& s) { s.toServer().c2sRequestLevelChange(1, false); },
     [](LockedServer& s) { return s.server().getCurrentLevelIndex() == 1; }},
    {"Pause", Admin, [](LockedServer& s) { s.toServer().s2rSetSuspendGame(true); },
     [](LockedServer& s) { return s.server().isSuspended(); }},
    {"Resume", Admin,
     [](LockedServer& s) {
         // The game is suspended on the server's side first; otherwise a refused resume would look
         // like one that worked.
         s.server().suspendOnRequest(&s.connection(*s.bob));
         s.toServer().s2rSetSuspendGame(false);
     },
     [](LockedServer& s) { return !s.server().isSuspended(); }},
    {"Upload", Admin,
     [](LockedServer& s) {
         s.toServer().s2rSendableFlags(GameConnection::LevelUploadAllowed);
         // The stored file is named after the LevelName inside it, giving upload_Second.level, not
         // after mine.level.
         s.toServer().sendLevelFile(s.folder().write("mine.level", SecondLevel));
     },
     [](LockedServer& s) { return fileExists(s.folder().path("levels/upload_Second.level")); }},
    {"ShutDown", Owner, [](LockedServer& s) { s.toServer().c2sRequestShutdown(1, "Bye"); },
     [](LockedServer& s) {
         std::string reason;
         // Passing 1000 uses up the delay of 1 asked for above, so the answer is true just when a
         // shutdown is under way.
         return s.server().isReadyToShutDown(1000, reason);
     }},
    {"CancelShutdown", Admin,
     [](LockedServer& s) {
         // A shutdown has to be pending before there is anything to cancel. If the cancelling is
         // refused it goes on, and the check below gives false.
         s.server().setShuttingDown(true, 1, &s.connection(*s.bob), "");
         s.toServer().c2sRequestCancelShutdown();
     },
     [](LockedServer& s) {
         std::string reason;
         return !s.server().isReadyToShutDown(1000, reason);
     }},
    settingCall("LevelChangePassword", Admin, ParamType::LevelChangePassword, &GameSettings::getLevelChangePassword),
    settingCall("AdminPassword", Owner, ParamType::AdminPassword, &GameSettings::getAdminPassword),
    settingCall("OwnerPassword", Owner, ParamType::OwnerPassword, &GameSettings::getOwnerPassword),
    settingCall("ServerPassword", Admin, ParamType::ServerPassword, &GameSettings::getServerPassword),
    settingCall("ServerName", Admin, ParamType::ServerName, &GameSettings::getHostName),
    settingCall("ServerDescription", Admin, ParamType::ServerDescription, &GameSettings::getHostDescr),
    {"LevelDir", Admin,
     [](LockedServer& s) {
         // The new folder needs a readable level in it, or even an admin would be refused.
         s.folder().write("other/a.level", SecondLevel);
         s.change(ParamType::LevelDir, s.folder().path("other"));
     },
     [](LockedServer& s) { return s.settings().getFolderManager()->levelDir.ends_with("other"); }},
    {"DeleteLevel", Admin, [](LockedServer& s) { s.change(ParamType::DeleteLevel, ""); },
     [](LockedServer& s) { return s.settings().isLevelOnSkipList("level0.level"); }},
    {"UndeleteLevel", Admin,
     [](LockedServer& s) {
         // The level is put on the skip list beforehand, so that its absence afterwards shows that
         // the call worked.
         s.settings().addLevelToSkipList("gone.level");
         s.change(ParamType::UndeleteLevel, "");
     },
     [](LockedServer& s) { return !s.settings().isLevelOnSkipList("gone.level"); }},
    {"NoSuchParam", Count, [](LockedServer& s) { s.change(ParamType::ParamTypeCount, "new"); },
     [](LockedServer& s) { return !s.ann->messages.empty(); }},
};

// The parameter is an index into PrivilegedCalls, which also gives the test its name.
class PrivilegedCallTest : public ::testing::TestWithParam<size_t>
{};

// Each role gets its own server, since a call that worked would leave its effect behind for the
// next role. For Pause, which needs Admin, the effect must be missing for Player and LevelChanger
// and present for Admin and Owner.
TEST_P(PrivilegedCallTest, WorksOnlyWithItsRole)
{
    const PrivilegedCall& call = PrivilegedCalls[GetParam()];
    for (const ClientRole role : {Player, LevelChanger, Admin, Owner}) {
        LockedServer locked;
        locked.info(*locked.ann).setRole(role);
        // Drops what Ann was told while joining, because NoSuchParam counts any message at all as
        // an effect.
        locked.ann->forget();

        call.send(locked);
        // Several entries send without settling, so their requests are delivered here.
        locked.settle();
        EXPECT_EQ(call.hadEffect(locked), role >= call.neededRole) << "role " << U32(role);
    }
}

// The range follows the size of the table, so a new entry is tested without further changes.
INSTANTIATE_TEST_SUITE_P(GameConnection, PrivilegedCallTest, ::testing::Range<size_t>(0, std::size(PrivilegedCalls)),
                         [](const auto& test) { return PrivilegedCalls[test.param].name; });

// Passwords

TEST_F(RolesTest, PasswordsRaiseTheRoleAndWorkAgainOnTheNextVisit)
{
    // The list of levels is withheld until Ann may change levels; further down it holds both.
    EXPECT_TRUE(toServer().getLevelInfos().empty());
    // Six tries give three roles and three refusals: "LEVER" fails on its case, the empty one
    // matches nothing, and the last "adder" gives an owner nothing new.
    for (const char* password : {"LEVER", "lever", "adder", "", "owl", "adder"})
        submit(*ann, password);

    EXPECT_EQ(ann->grantedRoles, (Vector<ClientRole>{LevelChanger, Admin, Owner}));
    EXPECT_EQ(ann->wrongPasswordCount, 3);
    EXPECT_EQ(toServer().getLevelInfos().size(), 2);
    EXPECT_TRUE(toServer().isOffered(GameConnection::LevelUploadAllowed));
    EXPECT_TRUE(bob->findClientInfo("Ann")->isOwner());

    // The same client object comes back with the passwords it saved, so Ann is an owner again
    // without submitting one.
    leave(*ann);
    ASSERT_TRUE(connect(*ann));
    settle();
    EXPECT_TRUE(info(*ann).isOwner());
    EXPECT_EQ(ann->grantedRoles.size(), 3) << "logging in again is silent";
}

// An empty admin or owner password means that nobody can get the role, so submitting an empty one
// must not count as a match.
TEST_F(RolesTest, RoleWithoutAPasswordIsClosed)
{
    settings().setAdminPassword("", false);
    settings().setOwnerPassword("", false);
    submit(*ann, "");

    EXPECT_EQ(info(*ann).getRole(), Player);
}

// The first round ends with the right password after 20 wrong ones, which starts the count afresh.
// Without that, the second round would break the connection during its own 20 guesses and fail the
// assertion before the last try.
TEST_F(RolesTest, TwentyFirstWrongPasswordInARowEndsTheConnection)
{
    for (const char* last : {"lever", ""}) {
        for (S32 i = 0; i < 20; i++)
            toServer().submitPassword("guess");
        settle();
        ASSERT_TRUE(ann->isConnectedToServer());
        submit(*ann, last);
    }

    ASSERT_TRUE(ann->termination);
    EXPECT_EQ(ann->termination->text, "Too many wrong password");
}

TEST_F(RolesTest, ChangedPasswordDemotesThoseWhoUsedIt)
{
    // Clients keep their saved passwords under the server's name, so it is the key for the lookups
    // below.
    const std::string serverName = toServer().getServerName();
    submit(*ann, "owl");
    submit(*bob, "adder");
    ASSERT_EQ(bob->getSettings()->getSavedAdminPassword(serverName), "adder");

    // Bob loses the role and also the saved password, which would be wrong on his next visit.
    change(ParamType::AdminPassword, "s3cret");
    EXPECT_EQ(info(*bob).getRole(), Player);
    EXPECT_TRUE(bob->wasTold("An owner has changed the admin password"));
    EXPECT_EQ(bob->getSettings()->getSavedAdminPassword(serverName), "");

    // A refused password must not be saved. Clearing the level change password then opens that
    // role to everyone, unlike the admin and owner roles, so Bob rises to LevelChanger without
    // one.
    submit(*bob, "refused");
    change(ParamType::LevelChangePassword, "");
    EXPECT_EQ(bob->getLocalClientInfo()->getRole(), LevelChanger);
    EXPECT_EQ(bob->getSettings()->getSavedLevelChangePassword(serverName), "");

    // Setting a password again takes the role from Bob, who never gave one, while Ann keeps hers
    // as an owner.
    change(ParamType::LevelChangePassword, "s3cret2");
    EXPECT_EQ(info(*bob).getRole(), Player);
    EXPECT_TRUE(info(*ann).isOwner());
    // Covers both new passwords, since "s3cret2" begins with "s3cret".
    EXPECT_FALSE(log().contains("s3cret"));
}

// Settings

TEST_F(RolesTest, NewServerNameIsSavedAndSpreadButCannotSmuggleInALine)
{
    submit(*ann, "adder");
    change(ParamType::ServerName, "Renamed");
    // Written to the settings file as it stands, this name would add a second line that sets the
    // owner password.
    change(ParamType::ServerName, "x\nOwnerPassword=mine");

    EXPECT_TRUE(ann->wasTold("!!! Invalid value"));
    EXPECT_EQ(bob->getConnectionToServer()->getServerName(), "Renamed");
    // Reading the file back shows that the accepted name was saved and the owner password is still
    // the old one.
    ASSERT_TRUE(settings().load());
    EXPECT_EQ(ini().serverName, "Renamed");
    EXPECT_EQ(ini().ownerPassword, "owl");
}

TEST_F(RolesTest, UnfitLevelFolderIsRefusedWithTheReason)
{
    submit(*ann, "adder");
    const std::string levelDir = settings().getFolderManager()->levelDir;
    // A file that opens and cannot be read, whoever reads it: this process's memory from address 0, which is never
    // mapped. A folder in its place is not listed.
    folder().makeFolder("hollow");
    std::filesystem::create_symlink("/proc/self/mem", folder().path("hollow/unreadable.level"));

    // Each case gets one check further than the one before: the folder in use, one that does not
    // exist, one without levels, and one whose only level cannot be read. The reasons differ, so a
    // message left from an earlier case cannot match a later one.
    const std::pair<std::string, const char*> cases[] = {
        {levelDir, "already the current level folder"},
        {folder().path("missing"), "Could not find specified folder"},
        {folder().makeFolder("bare"), "contains no levels"},
        {folder().path("hollow"), "contains no valid levels"},
    };
    for (const auto& [path, reason] : cases) {
        change(ParamType::LevelDir, path);
        EXPECT_TRUE(ann->wasTold(reason)) << ann->transcript();
        EXPECT_EQ(settings().getFolderManager()->levelDir, levelDir);
    }
}

// Levels and shutting down

TEST_F(RolesTest, LevelChangesAreAnnounced)
{
    submit(*ann, "lever");
    // Each row starts from the level the row before left, beginning at 0. An absolute 99 is held
    // to the last level, 1. S32Max steps on from level 1 make a sum that no longer fits an S32; it
    // is even, so among two levels it comes to 0.
    const std::tuple<S32, bool, S32, const char*> cases[] = {
        {NEXT_LEVEL, false, 1, "Ann changed the level to Second."},
        {REPLAY_LEVEL, false, 1, "Ann restarted the current level."},
        {99, false, 1, "Ann changed the level to Second."},
        // Two steps back from the second of two levels: itself, not the choice of the next level.
        {-2, true, 1, "Ann changed the level to Second."},
        {S32Max, true, 0, "Ann changed the level to Arena."},
    };
    for (const auto& [index, isRelative, level, announcement] : cases) {
        // The same announcement is expected more than once, so earlier ones must be forgotten.
        bob->forget();
        toServer().c2sRequestLevelChange(index, isRelative);
        // Each request waits for as long again as the load before it took, which a busy machine makes longer.
        EXPECT_TRUE(stepUntilInRealTime([&] { return bob->wasTold(announcement); })) << bob->transcript();
        EXPECT_EQ(server().getCurrentLevelIndex(), level);
    }

    // The last row left the server on level 0, so the next level is Second.
    bob->getConnectionToServer()->c2sShowNextLevel();
    settle();
    EXPECT_TRUE(bob->wasTold("Next level will be \"Second\""));
}

TEST_F(RolesTest, LevelChangesAskedForTogetherComeInTurn)
{
    // All three reach the server in one step. Ann's second request takes the place of her first.
    submit(*ann, "lever");
    submit(*bob, "lever");
    toServer().c2sRequestLevelChange(1, false);
    // Ann's first request must therefore leave no announcement.
    toServer().c2sRequestLevelChange(REPLAY_LEVEL, false);
    bob->getConnectionToServer()->c2sRequestLevelChange(1, false);
    // The requests have not been delivered yet, so the log will hold just the loads they cause.
    log().clear();
    // Each waits for as long again as the load before it took, which a busy machine makes longer: Bob's comes last.
    EXPECT_TRUE(stepUntilInRealTime([&] { return ann->wasTold("Bob changed the level to"); })) << ann->transcript();
    settle();

    EXPECT_EQ(server().getCurrentLevelIndex(), 1);
    EXPECT_TRUE(bob->wasTold("Ann restarted the current level.")) << bob->transcript();
    EXPECT_TRUE(ann->wasTold("Bob changed the level to Second.")) << ann->transcript();
    EXPECT_FALSE(bob->wasTold("Ann changed the level to")) << bob->transcript();
    const std::string& logged = log().text();
    S32 loads = 0;
    // Counts the loads: one for Ann's restart and one for Bob's change. A third would mean that
    // her replaced request was carried out too.
    for (std::size_t at = logged.find("Loading "); at != std::string::npos; at = logged.find("Loading ", at + 1))
        ++loads;
    EXPECT_EQ(loads, 2) << logged;
}

TEST_F(RolesTest, ShutdownNoticeTellsWhoAskedAndIsWithdrawn)
{
    submit(*ann, "owl");
    submit(*bob, "adder");
    // The delay of 30 leaves the shutdown pending while the notices are checked and Bob calls it
    // off.
    toServer().c2sRequestShutdown(30, "Bedtime");
    settle();

    ASSERT_TRUE(ann->shutdownNotice && bob->shutdownNotice);
    EXPECT_TRUE(ann->shutdownNotice->thisClientAsked);
    EXPECT_FALSE(bob->shutdownNotice->thisClientAsked);
    EXPECT_EQ(bob->shutdownNotice->requester, "Ann");
    EXPECT_EQ(bob->shutdownNotice->reason, "Bedtime");

    // An admin may cancel what an owner asked for, and the notice must then disappear for Ann as
    // well.
    bob->getConnectionToServer()->c2sRequestCancelShutdown();
    settle();
    EXPECT_FALSE(ann->shutdownNotice);
}

}  // namespace
}  // namespace Vorn::Test
